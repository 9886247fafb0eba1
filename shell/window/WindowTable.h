// The window table: one record per managed window (a document window's record is the
// document), the lookups that find, allocate, count and check records, and the change
// count of the current document.
#pragma once

#include "shell/window/WindowControlBlock.h"
#include "platform/toolbox/MacWindows.h"

extern WindowControlBlock* gCurrentWindow;
extern Ref32<OpaqueWindowPtr> gFrontDocumentWindow;

// Adds 1 to the change count of the current document; nothing without one.
void BumpDocumentChangeCount();
// Empties the cached selection regions (called when a document becomes current).
void DiscardCachedSelectionRegions();
// Marks the window's content view for redisplay: the program's common redraw request.
void InvalidateWindowContent(Ref32<OpaqueWindowPtr> window);
void InvalidateWindowContent(WindowRef window);

struct MyFixedRect;
// Fits a circle text's Fixed bounds to the shape record's bounds.
void FixedScaleRect(const Rect* shapeBounds, MyFixedRect* bounds);

// Runs an alert as a modal dialog and returns the item hit (1 = OK). An alert that
// cannot be shown (its resource is missing) is reported and answers 2, the cancel item.
SInt16 RunModalAlertDialog(SInt16 alertID);
// Has the Cocoa layer show the alert after the current event.
void ShowAlertDelayed(SInt16 alertID, SInt32 unused);

namespace lv {
// Modal alerts answer this item without being shown (tests stand in for the user); 0,
// the program's setting, shows every alert and waits for the user.
void set_alert_answer(SInt16 item);
SInt16 last_alert_shown();
// Records an alert shown (or queued to be shown) by any route.
void note_alert_shown(SInt16 alertID);
}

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
