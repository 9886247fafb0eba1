/*
 * Runs the busy cursor's frames and timing from globals and knows nothing of windows. A start
 * shows frame 8, spins step the frame by the tick clock, and a stop clears the active flag before
 * it calls the adjustment hook, so the hook already finds the operation over.
 */
#include "foundation/BusyCursorState.h"

#include "platform/core/Memory.h"
#include "platform/core/Time.h"
#include "platform/toolbox/Cursors.h"

UInt8 gBusyCursorEnabled = 1;
UInt8 gBusyCursorActive = 0;
UInt8 gBusyCursorStyle = 1;
UInt32 gBusyCursorNextTick = 0;
UInt32 gBusyCursorStartTick = 0;
SInt16 gBusyCycleFrame = 0;
SInt16 gBusySwingFrame = 1;
SInt16 gBusySwingStep = 1;

lv::UpwardCall<void()> lv::adjust_cursor_at_mouse;

namespace {

void show_busy_frame(SInt16 id)
{
    CursHandle h = GetCursor(id);
    if (h) {
        HNoPurge(h);
        SetCursor(*h);
    }
}

}

void ShowCyclingBusyFrame(SInt16 frame)
{
    // Frame 3 gives 7032 + 3 - 1 = 7034; frame 0 or 9 falls to 8 and gives 7039.
    show_busy_frame(SInt16(kCyclingBusyCursorFirst + ((frame >= 1 && frame <= 7) ? frame : 8) - 1));
}

void ShowSwingingBusyFrame(SInt16 frame)
{
    show_busy_frame(SInt16(kSwingingBusyCursorFirst + ((frame >= 1 && frame <= 7) ? frame : 8) - 1));
}

void AdvanceCyclingBusyFrame()
{
    // The counter starts at 0, so the first step gives frame 1, and frame 8 wraps to 1.
    if (++gBusyCycleFrame >= 9)
        gBusyCycleFrame = 1;
}

void AdvanceSwingingBusyFrame()
{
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
    // Started at tick 100, both ticks are 104, so frame 8 stays until at least tick 105.
    gBusyCursorStartTick = gBusyCursorNextTick = TickCount() + 4;
    ShowCyclingBusyFrame(8);
}

void PrepareBusyCursor() { }

void SpinBusyCursor()
{
    UInt32 now = TickCount();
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
    lv::adjust_cursor_at_mouse();
}
