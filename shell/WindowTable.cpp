/*
 * Keeps the window records and finds them by window reference, falling back to the front
 * document's. A modal alert shows no dialog here: its ID is recorded and a preset answer returned,
 * while a delayed one goes to the Cocoa layer.
 */
#include "shell/WindowTable.h"
#include "cocoa/CocoaServices.h"
#include "model/CurrentObject.h"
#include "foundation/FixedPoint.h"

WindowControlBlock* gCurrentWindow;
Ref32<OpaqueWindowPtr> gFrontDocumentWindow;

void BumpDocumentChangeCount()
{
    if (gCurDocControlBlock)
        gCurDocControlBlock->wChangeCount += 1;
}

void DiscardCachedSelectionRegions() { }

void InvalidateWindowContent(Ref32<OpaqueWindowPtr>) { }

void FixedScaleRect(const Rect* shapeBounds, MyFixedRect* bounds) { RectToFixedRect(shapeBounds, bounds); }

namespace {
SInt16 g_alertAnswer = 1;
SInt16 g_lastAlert;
}

SInt16 RunModalAlertDialog(SInt16 alertID)
{
    g_lastAlert = alertID;
    return g_alertAnswer;
}

void ShowAlertDelayed(SInt16 alertID, SInt32) { ShowCocoaAlertDelayed(alertID, 0); }

namespace lv {
void set_alert_answer(SInt16 item) { g_alertAnswer = item; }
SInt16 last_alert_shown() { return g_lastAlert; }
void note_alert_shown(SInt16 alertID) { g_lastAlert = alertID; }
}

WindowControlBlock gWindowTable[kWindowTableSize];

namespace {
WindowControlBlock* block_of(UInt32 ref)
{
    // Free records hold reference 0 too, so without this test a null window would match the first
    // free one.
    if (!ref)
        return nullptr;
    for (auto& block : gWindowTable)
        if (block.wWindow.ref == ref)
            return &block;
    return nullptr;
}
}

WindowControlBlock* GetWindowControlBlock(WindowRef window)
{
    if (WindowControlBlock* block = block_of(lv::window_reference(window)))
        return block;
    // Still null when there is no front document window or it has no record.
    return block_of(gFrontDocumentWindow.ref);
}

void UpdateRulerMarkers(SInt16) { }
