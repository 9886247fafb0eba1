/*
 * Runs a modal dialog that tries out the text box drawing options on a sample sentence and returns
 * the chosen settings. The dialog's controls are the only store of the choices:
 * DemoTextBoxSettingsOf reads them afresh for each preview and once more at the end. The preview
 * is drawn from the control's draw event, from the modal filter on updates, and directly after
 * each item hit.
 */
#include "text/ui/ATSUIDemoTextBoxDialog.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"
#include "text/ATSUITextBoxes.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::u16string_view kTextBoxSample = u"This is a much longer text so that we can apply some styles!";
constexpr SInt16 kPreviewSize = 48;
constexpr SInt32 kJustificationScale = 10000;

// Null when the item has no control; the callers here skip such an item or treat it as off.
ControlRef item_control(DialogRef dialog, DialogItemIndex item)
{
    ControlRef c = nullptr;
    return GetDialogItemAsControl(dialog, item, &c) == noErr ? c : nullptr;
}

bool is_on(DialogRef dialog, DialogItemIndex item)
{
    ControlRef c = item_control(dialog, item);
    return c && GetControlValue(c) != 0;
}

// Turns on one radio button of a group and the others off.
void choose(DialogRef dialog, DialogItemIndex first, DialogItemIndex last, DialogItemIndex chosen)
{
    // The items of a group must be numbered without gaps, as every number from first to last is
    // set.
    for (DialogItemIndex item = first; item <= last; ++item)
        if (ControlRef c = item_control(dialog, item))
            SetControlValue(c, item == chosen);
}

// Answering noErr marks the draw event as handled, so the control's standard drawing does not
// follow. The dialog arrives as the handler's user data.
OSStatus draw_preview(EventHandlerCallRef, EventRef, void* dialog)
{
    DrawDemoTextBoxPreview(static_cast<DialogRef>(dialog));
    return noErr;
}

// The preview is redrawn with the dialog; the window system moves it by its title bar.
Boolean text_box_filter(DialogRef dialog, EventRecord* event, DialogItemIndex*)
{
    if (event->what == updateEvt && lv::window_from_event_message(event->message) == GetDialogWindow(dialog))
        DrawDemoTextBoxPreview(dialog);
    // False leaves the event to ModalDialog, which still handles it in the usual way.
    return false;
}

}

// The flush values are those of TextEdit: -2 for left, 1 for centre and -1 for right. A missing
// dialog gives left, unjustified and horizontal.
DemoTextBoxSettings DemoTextBoxSettingsOf(DialogRef dialog)
{
    DemoTextBoxSettings s { -2, 0, 0 };
    if (!dialog)
        return s;
    if (is_on(dialog, kTextBoxFlushCentre))
        s.flush = 1;
    else if (is_on(dialog, kTextBoxFlushRight))
        s.flush = -1;
    // A slider value of 5000 becomes the fraction 0.5; the clamp keeps the result between 0 and 1.
    if (ControlRef slider = item_control(dialog, kTextBoxJustification))
        s.justification = X2Frac(double(std::clamp<SInt32>(GetControlValue(slider), 0, kJustificationScale))
            / kJustificationScale);
    s.orientation = is_on(dialog, kTextBoxVertical) ? 1 : 0;
    return s;
}

void DrawDemoTextBoxPreview(DialogRef dialog)
{
    if (!dialog)
        return;
    CGrafPtr port = GetWindowPort(GetDialogWindow(dialog));
    StSaveGWorld saved(port);
    Rect box;
    GetDialogItemRectByNumber(dialog, kTextBoxPreview, &box);
    // The old sample has to be wiped, or the new one would be drawn on top of it.
    EraseRect(&box);
    const DemoTextBoxSettings s = DemoTextBoxSettingsOf(dialog);
    TextFont(gCurTextFont);
    TextSize(kPreviewSize);
    TextFace(0);
    // A sample the current font cannot draw falls back to one that can.
    (void)DrawUniTextInBox(reinterpret_cast<const UniChar*>(kTextBoxSample.data()), UniCharCount(kTextBoxSample.size()),
        &box, s.flush, s.justification, s.orientation, true);
    // Window drawing is buffered, so the flush puts the new preview on screen at once.
    QDFlushPortBuffer(port, nullptr);
}

// Returns only when Done is hit or ModalDialog reports no item. If the dialog cannot be made, the
// result equals the starting choices of its radio buttons, without justification.
DemoTextBoxSettings RunDemoTextBoxDialog()
{
    StSaveGWorld saved;
    // The window reference -1 asks for the dialog in front of all other windows.
    DialogRef dialog = GetNewDialog(kDemoTextBoxDialogID, nullptr, WindowRef(-1));
    if (!dialog)
        return { -2, 0, 0 };
    choose(dialog, kTextBoxFlushLeft, kTextBoxFlushRight, kTextBoxFlushLeft);
    choose(dialog, kTextBoxHorizontal, kTextBoxVertical, kTextBoxHorizontal);
    if (ControlRef preview = item_control(dialog, kTextBoxPreview)) {
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        (void)InstallControlEventHandler(preview, draw_preview, 1, &draw, dialog, nullptr); // drawn below anyway
    }
    (void)SetDialogDefaultItem(dialog, kTextBoxDone); // the dialog works without a default
    ShowWindow(GetDialogWindow(dialog));
    DrawDemoTextBoxPreview(dialog);
    ModalFilterUPP filter = NewModalFilterUPP(text_box_filter);
    DialogItemIndex hit = kNoItem;
    do {
        ModalDialog(filter, &hit);
        // ModalDialog only reports the hit; switching the radio buttons is left to this loop, and
        // must come before the redraw, which reads them.
        if (hit >= kTextBoxFlushLeft && hit <= kTextBoxFlushRight)
            choose(dialog, kTextBoxFlushLeft, kTextBoxFlushRight, hit);
        else if (hit == kTextBoxHorizontal || hit == kTextBoxVertical)
            choose(dialog, kTextBoxHorizontal, kTextBoxVertical, hit);
        if (hit != kNoItem && hit != kTextBoxDone)
            DrawDemoTextBoxPreview(dialog);
    } while (hit != kTextBoxDone && hit != kNoItem);
    DisposeModalFilterUPP(filter);
    // The settings live in the controls, so they are read before the dialog is disposed of.
    const DemoTextBoxSettings chosen = DemoTextBoxSettingsOf(dialog);
    DisposeDialog(dialog);
    return chosen;
}
