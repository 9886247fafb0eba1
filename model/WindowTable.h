// The window table: one record per managed window (a document window's record is the
// document), the lookups that find, allocate, count and check records, and the change
// count of the current document.
#pragma once

#include "foundation/UpwardCall.h"
#include "model/WindowControlBlock.h"
#include "platform/toolbox/MacWindows.h"

extern WindowControlBlock* gCurrentWindow;
extern Ref32<OpaqueWindowPtr> gFrontDocumentWindow;

// Adds 1 to the change count of the current document; nothing without one.
void BumpDocumentChangeCount();
// Empties the cached selection regions (called when a document becomes current).
void DiscardCachedSelectionRegions();
// Marks the window's content view for redisplay: the program's common redraw request.
// The window layer does it; without one nothing is redrawn.
void InvalidateWindowContent(Ref32<OpaqueWindowPtr> window);
void InvalidateWindowContent(WindowRef window);
namespace lv {
extern UpwardCall<void(WindowRef window)> invalidate_window_content;
}

struct MyFixedRect;
// Fits a circle text's Fixed bounds to the shape record's bounds.
void FixedScaleRect(const Rect* shapeBounds, MyFixedRect* bounds);

// The window table: one record per managed window; a record whose wWindow is 0 is free.
extern WindowControlBlock gWindowTable[kWindowTableSize];

// The record at hand: the one a creator just allocated or the one an event handler works on.
extern WindowControlBlock* gWorkControlBlock;

// The record of the window; for a null window or one not in the table, the record of
// the front document window (null when there is none).
WindowControlBlock* GetWindowControlBlock(WindowRef window);
// The record whose window is this one; null for a null window or one without a record.
WindowControlBlock* FindWindowControlBlock(WindowRef window);
// The first free slot, zeroed whole; null when all are in use.
WindowControlBlock* AllocateWindowControlBlock();
Boolean IsControlBlockInUse(const WindowControlBlock* block);
// A document with this name is open (letter case and diacritics ignored).
Boolean IsDocumentNameInUse(ConstStr255Param name);
Boolean AreAllTableWindowsValid();
SInt16 CountVisibleDocumentWindows();
void InvalidateVisibleDocumentWindows();
// The window of a record as a WindowRef (null for a free slot or a disposed window).
WindowRef WindowOfBlock(const WindowControlBlock* block);
void NoOpFileHook(SInt32, SInt32);
void NoOpPageOffsetHook(Point, Boolean);

namespace lv {
// Frees every slot and forgets the current and front documents (tests).
void reset_window_table();
}
