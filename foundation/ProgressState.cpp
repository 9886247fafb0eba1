/*
 * Turns step counts into bar values within the current range and polls for a cancel after each
 * step. Callers set the range first and stop when an update returns 0.
 */
#include "foundation/ProgressState.h"

#include "platform/core/SafeMath.h"
#include "platform/toolbox/Events.h"

UInt8 gProgressShown;
ProgressRange gProgressRange { 0, 10, 10 };
UInt8 gCancelCheckEnabled = 1;
UInt8 gCancelLatched;

lv::UpwardCall<void(SInt32)> lv::draw_progress_bar;
lv::UpwardCall<void(SInt16)> lv::set_progress_message;

void DrawProgressBar(SInt32 value, SInt32) { lv::draw_progress_bar(value); }

void SetProgressMessage(SInt16 messageIndex) { lv::set_progress_message(messageIndex); }

SInt16 UpdateProgressBarInSubrange(SInt32 step, SInt32 total, SInt32 from, SInt32 to, SInt32 scale)
{
    const SInt32 span = gProgressRange.span;
    const SInt32 partStart = lv::safe_div(span * from, scale);
    const SInt32 partSpan = lv::safe_div(span * (to - from), scale);
    // With start 20, span 50 and part 1 to 3 of 4, the part starts 12 in and is 25 wide; step 4 of
    // 10 adds 12, giving 44.
    DrawProgressBar(gProgressRange.start + partStart + lv::safe_div(partSpan * (step + 1), total), 0);
    return CheckForUserCancel(true) ? 0 : 1;
}

void SetProgressRange(SInt32 start, SInt32 end)
{
    // 90 to 120 becomes 70 to 100.
    if (end > 100) {
        start = SInt16(start - end + 100);
        end = 100;
    }
    gProgressRange = { start, end, end - start };
}

SInt16 UpdateProgressBar(SInt32 step, SInt32 total)
{
    // 32-bit products as the bar always had them, without the trap of a zero total.
    const SInt32 advanced = SInt32(UInt32(step + 1) * UInt32(gProgressRange.span));
    DrawProgressBar(SInt16(gProgressRange.start + lv::safe_div(advanced, total)), 0);
    return CheckForUserCancel(true) ? 0 : 1;
}

SInt16 CheckForUserCancel(Boolean latch)
{
    // The switch outranks the latch, and a latched cancel answers without polling, so the message
    // is set once.
    if (!gCancelCheckEnabled)
        return 0;
    if (gCancelLatched)
        return 1;
    if (!CheckEventQueueForUserCancel())
        return 0;
    if (latch) {
        gCancelLatched = 1;
        SetProgressMessage(kCancelledMessage);
    }
    return 1;
}

void SetUserCancelCheckEnabled(Boolean on) { gCancelCheckEnabled = on ? 1 : 0; }
