/*
 * Maps the steps of a phase onto a percentage bar and polls for the user's cancel.
 * SetProgressRange comes first, then UpdateProgressBar for each step; the latch and the bar value
 * persist until reset.
 */
#include "shell/ProgressDialog.h"

#include "platform/core/SafeMath.h"
#include "platform/toolbox/Events.h"

#include <algorithm>

UInt8 gProgressShown;
ProgressRange gProgressRange { 0, 10, 10 };
UInt8 gCancelCheckEnabled = 1;
UInt8 gCancelLatched;

namespace {
SInt16 g_barValue;

void draw_progress_bar(SInt32 value)
{
    if (!gProgressShown)
        return;
    // The bar never moves back: a phase that restarts lower creeps forward instead.
    if (value < g_barValue)
        value = g_barValue + 1;
    g_barValue = SInt16(std::clamp<SInt32>(value, 0, 100));
}
}

void SetProgressRange(SInt32 start, SInt32 end)
{
    if (end > 100) {
        // A range of 90 to 120 becomes 70 to 100, still 30 wide.
        start = SInt16(start - end + 100);
        end = 100;
    }
    gProgressRange = { start, end, end - start };
}

SInt16 UpdateProgressBar(SInt32 step, SInt32 total)
{
    // 32-bit products as the bar always had them, without the trap of a zero total.
    const SInt32 advanced = SInt32(UInt32(step + 1) * UInt32(gProgressRange.span));
    draw_progress_bar(SInt16(gProgressRange.start + lv::safe_div(advanced, total)));
    return CheckForUserCancel(true) ? 0 : 1;
}

SInt16 CheckForUserCancel(Boolean latch)
{
    // Tested before the latch, so switching checks off hides even a latched cancel.
    if (!gCancelCheckEnabled)
        return 0;
    if (gCancelLatched)
        return 1;
    if (!CheckEventQueueForUserCancel())
        return 0;
    if (latch)
        gCancelLatched = 1;
    return 1;
}

void SetUserCancelCheckEnabled(Boolean on) { gCancelCheckEnabled = on ? 1 : 0; }

SInt16 lv::progress_bar_value() { return g_barValue; }

void lv::reset_progress()
{
    gProgressShown = 0;
    gProgressRange = { 0, 10, 10 };
    gCancelCheckEnabled = 1;
    gCancelLatched = 0;
    g_barValue = 0;
}
