/*
 * Keeps one progress dialog and repaints it at once when its value or message changes. Opening
 * loads the dialog, attaches a draw handler to the bar item and zeroes the value; later updates
 * change the shared state and redraw the whole dialog, and the handler paints the bar from that
 * state. Updates arrive through the two hooks installed below and are ignored unless the dialog
 * has been opened.
 */
#include "shell/window/ProgressDialog.h"

#include "foundation/ResetRegistry.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/window/DialogPlacement.h"

#include <algorithm>
#include <chrono>

DialogRef gProgressDialog;

namespace {
SInt16 g_barValue;
// Read from the bar item when the dialog opens and emptied on close. Only its width and height
// matter, since the handler draws from the view's own origin.
Rect g_barFrame;

CGrafPtr dialog_port() { return GetWindowPort(GetDialogWindow(gProgressDialog)); }

// The bar, drawn by its view whenever the dialog is drawn: a grey frame with the done
// share filled blue and the rest white.
OSStatus draw_bar(EventHandlerCallRef, EventRef event, void*)
{
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
            != noErr
        || !context)
        return eventNotHandledErr;
    const CGFloat width = g_barFrame.right - g_barFrame.left, height = g_barFrame.bottom - g_barFrame.top;
    CGContextSetRGBFillColor(context, 0.25, 0.25, 0.25, 1);
    CGContextFillRect(context, CGRectMake(0, 0, width, height));
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, CGRectMake(1, 1, width - 2, height - 2));
    CGContextSetRGBFillColor(context, 0.12, 0.36, 0.72, 1);
    // The fill is a share of the width inside the one-pixel frame: a bar 202 wide at value 25 gets
    // 200 * 25 / 100 = 50.
    CGContextFillRect(context, CGRectMake(1, 1, (width - 2) * g_barValue / 100, height - 2));
    return noErr;
}

void redraw()
{
    StSaveGWorld saved;
    SetGWorld(dialog_port(), nullptr);
    DrawDialog(gProgressDialog);
    // Flushed at once because a long operation may not return soon to the event loop, which would
    // otherwise bring the buffer to the screen.
    QDFlushPortBuffer(dialog_port(), nullptr);
}
}

void OpenProgressDialog(ConstStr255Param title, SInt32, Boolean alternate)
{
    if (gProgressDialog || gProgressShown)
        return;
    StSaveGWorld saved;
    const UInt8 empty[1] = { 0 };
    ParamText(title ? title : empty, empty, empty, empty);
    gProgressDialog = GetNewDialog(alternate ? kAlternateProgressDialogID : kProgressDialogID, nullptr, WindowRef(-1));
    if (!gProgressDialog)
        return;
    CenterWindowOnScreen(dialog_port());
    InitCursor();
    ShowWindow(GetDialogWindow(gProgressDialog));
    // Set only once the dialog exists, so after a failed load updates stay ignored and a later
    // open can try again.
    gProgressShown = 1;
    DialogItemType type;
    Handle item;
    GetDialogItem(gProgressDialog, kProgressBarItem, &type, &item, &g_barFrame);
    ControlRef bar = nullptr;
    static const EventTypeSpec kDraw[] = { { kEventClassControl, kEventControlDraw } };
    // Without its view the dialog still shows and counts; only the bar is missing.
    if (GetDialogItemAsControl(gProgressDialog, kProgressBarItem, &bar) == noErr && bar)
        (void)InstallControlEventHandler(bar, draw_bar, 1, kDraw, nullptr, nullptr);
    gProgressRange = { 0, 10, 10 };
    g_barValue = 0;
    redraw();
}

void CloseProgressDialog()
{
    if (gProgressDialog && gProgressShown) {
        DisposeDialog(gProgressDialog);
        gProgressDialog = nullptr;
    }
    g_barFrame = {};
    gProgressShown = 0;
}

namespace {

void draw_progress_bar(SInt32 value)
{
    if (!gProgressShown)
        return;
    // The bar never moves back: a phase that restarts lower creeps forward instead.
    if (value < g_barValue)
        value = g_barValue + 1;
    // With the bar at 60, a call with 10 gives 61 and a second one 62; at 100 the step to 101 is
    // clamped back to 100.
    g_barValue = SInt16(std::clamp<SInt32>(value, 0, 100));
    if (gProgressDialog)
        redraw();
}

void set_progress_message(SInt16 messageIndex)
{
    if (!gProgressShown || !gProgressDialog)
        return;
    // The text comes back in gMessageString, so this has to run before the item is set from it.
    GetMessageString(messageIndex);
    DialogItemType type;
    Handle item;
    Rect box;
    GetDialogItem(gProgressDialog, kProgressMessageItem, &type, &item, &box);
    if (item)
        SetDialogItemText(item, gMessageString);
    redraw();
}

}

const lv::InstallUpwardCall g_install_draw_progress_bar(lv::draw_progress_bar, draw_progress_bar);
const lv::InstallUpwardCall g_install_set_progress_message(lv::set_progress_message, set_progress_message);

void NoOpProgressHook(SInt32, SInt32) { }

void WaitSeconds(double seconds)
{
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
    }
}

SInt16 lv::progress_bar_value() { return g_barValue; }

void lv::reset_progress()
{
    // Closed while gProgressShown still holds: with the flag cleared first, the dialog would not
    // be disposed.
    CloseProgressDialog();
    gProgressShown = 0;
    gProgressRange = { 0, 10, 10 };
    gCancelCheckEnabled = 1;
    gCancelLatched = 0;
    g_barValue = 0;
}
const lv::RegisterReset g_reset_progress("progress", 130, lv::reset_progress);
