/*
 * Animates a busy cursor through global state shared by its start, spin and stop calls, and picks
 * the cursor for the window under the mouse. Starting arms the state and shows frame 8; a spin
 * asks the tick clock whether the next frame is due, steps the frame of the current style and
 * shows it. Spinning does not test the active flag, so code that may run while idle calls
 * IdleBusyCursor instead. Stopping clears the flag before it adjusts the cursor, since the
 * adjustment leaves a running busy cursor alone.
 */
#include "foundation/BusyCursor.h"

#include "platform/core/Time.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Events.h"

UInt8 gBusyCursorEnabled = 1;
UInt8 gBusyCursorActive = 0;
UInt8 gBusyCursorStyle = 1;
UInt32 gBusyCursorNextTick = 0;
UInt32 gBusyCursorStartTick = 0;
SInt16 gBusyCycleFrame = 0;
SInt16 gBusySwingFrame = 1;
SInt16 gBusySwingStep = 1;
UInt8 gCursorHeld = 0;
UInt8 gDropCursorShown = 0;
UInt8 gWatchCursorShown = 0;
SInt8 gTemporaryHandKey = -1;

namespace {

void show_cursor_resource(SInt16 id)
{
    CursHandle h = GetCursor(id);
    if (h) {
        // A purgeable resource could be dropped from memory between frames. A missing one leaves
        // the cursor unchanged.
        HNoPurge(h);
        SetCursor(*h);
    }
}

}

void ShowCyclingBusyFrame(SInt16 frame)
{
    show_cursor_resource(SInt16(kCyclingBusyCursorFirst + ((frame >= 1 && frame <= 7) ? frame : 8) - 1));
}

void ShowSwingingBusyFrame(SInt16 frame)
{
    show_cursor_resource(SInt16(kSwingingBusyCursorFirst + ((frame >= 1 && frame <= 7) ? frame : 8) - 1));
}

void AdvanceCyclingBusyFrame()
{
    if (++gBusyCycleFrame >= 9)
        gBusyCycleFrame = 1;
}

void AdvanceSwingingBusyFrame()
{
    // The end frames show twice: after 7 and 8, the 9 is pulled back to 8 and the step turns
    // negative. The unsigned cast catches negative frames too.
    gBusySwingFrame = SInt16(gBusySwingFrame + gBusySwingStep);
    if (UInt16(gBusySwingFrame) > 8) {
        gBusySwingFrame = 8;
        gBusySwingStep = SInt16(-gBusySwingStep);
    } else if (gBusySwingFrame == 0) {
        gBusySwingFrame = 1;
        gBusySwingStep = SInt16(-gBusySwingStep);
    }
}

void StartBusyCursor()
{
    if (!gBusyCursorEnabled || gBusyCursorActive)
        return;
    gBusyCursorActive = 1;
    gBusyCursorStyle = 0;
    gBusyCursorStartTick = gBusyCursorNextTick = TickCount() + 4;
    ShowCyclingBusyFrame(8);
}

void PrepareBusyCursor() { }

void SpinBusyCursor()
{
    UInt32 now = TickCount();
    // After a step at tick 100 the deadline is 104, and the next step comes at 105 or later.
    if (!(now > gBusyCursorNextTick))
        return;
    gBusyCursorNextTick = now + 4;
    if (gBusyCursorStyle == 0) {
        AdvanceCyclingBusyFrame();
        ShowCyclingBusyFrame(gBusyCycleFrame);
    } else {
        AdvanceSwingingBusyFrame();
        ShowSwingingBusyFrame(gBusySwingFrame);
    }
}

void IdleBusyCursor()
{
    if (!gBusyCursorActive)
        InitCursor();
    else
        SpinBusyCursor();
}

void StopBusyCursor()
{
    if (!gBusyCursorActive)
        return;
    gBusyCursorActive = 0;
    AdjustCursorAtMouse();
}

void AdjustCursorAtMouse()
{
    Point mouse;
    GetGlobalMouse(&mouse);
    WindowRef window = nullptr;
    SInt16 part = FindWindow(mouse, &window);
    AdjustCursorForWindow(mouse, window, part);
}

// FIXME: the document windows' tool cursors (the window records, canvas tools and
// palettes that choose them) are not built yet; every window shows the arrow, and a
// running busy cursor is left alone.
void AdjustCursorForWindow(Point, WindowRef window, SInt16)
{
    // The drop cursor still shows in the call that sees the button up; the next call goes on to
    // the usual choice.
    if (gDropCursorShown) {
        if (!StillDown())
            gDropCursorShown = 0;
        show_cursor_resource(kDropCursor);
        return;
    }
    if (gCursorHeld || !window)
        return;
    if (gWatchCursorShown) {
        show_cursor_resource(watchCursor);
        return;
    }
    if (!gBusyCursorActive)
        InitCursor();
}

void SetDropCursor(bool) { show_cursor_resource(kDropCursor); }

void FocusWindowPort(WindowRef window, bool keep)
{
    CGrafPtr saved = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&saved, &device);
    SetGWorld(GetWindowPort(window), nullptr);
    if (!keep)
        SetPort(saved);
}

void DrawActivityMark(bool on)
{
    Rect r { 5, 5, 50, 50 };
    if (on) {
        PaintRect(&r);
    } else {
        // Erasing inside the outline clears a mark painted before.
        FrameRect(&r);
        InsetRect(&r, 1, 1);
        EraseRect(&r);
    }
}
