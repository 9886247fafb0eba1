// The window records and the change count of the current document, as the object model
// reaches them.
//
// LV_STANDIN("shell") FIXME: the least the object model needs; the application shell completes the window
// table, invalidation and the document window's views.
#pragma once

#include "shell/WindowControlBlock.h"
#include "platform/toolbox/MacWindows.h"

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

// Runs an alert as a modal dialog and returns the item hit (1 = OK).
SInt16 RunModalAlertDialog(SInt16 alertID);
// Has the Cocoa layer show the alert after the current event.
void ShowAlertDelayed(SInt16 alertID, SInt32 unused);

namespace lv {
// The item the next alerts answer with (tests stand in for the user); 1 at start.
void set_alert_answer(SInt16 item);
SInt16 last_alert_shown();
// Records an alert shown (or queued to be shown) by any route.
void note_alert_shown(SInt16 alertID);
}

// The window table: one record per managed window; a record whose wWindow is 0 is free.
extern WindowControlBlock gWindowTable[kWindowTableSize];

// The record of the window; for a null window or one not in the table, the record of
// the front document window (null when there is none).
WindowControlBlock* GetWindowControlBlock(WindowRef window);
// Draws the mouse-position markers on the current document's rulers.
//
// FIXME: no rulers are drawn yet; nothing happens.
void UpdateRulerMarkers(SInt16 flag);
