// The window records and the change count of the current document, as the object model
// reaches them.
//
// FIXME: the least the object model needs; the application shell completes the window
// table, invalidation and the document window's views.
#pragma once

#include "shell/WindowControlBlock.h"

extern WindowControlBlock* gCurrentWindow;
extern Ref32<OpaqueWindowPtr> gFrontDocumentWindow;

// Adds 1 to the change count of the current document; nothing without one.
void BumpDocumentChangeCount();
// Empties the cached selection regions (called when a document becomes current).
void DiscardCachedSelectionRegions();
// Marks the window's content view for redisplay.
void InvalidateWindowContent(Ref32<OpaqueWindowPtr> window);

struct MyFixedRect;
// Fits a circle text's Fixed bounds to the shape record's bounds.
void FixedScaleRect(const Rect* shapeBounds, MyFixedRect* bounds);
