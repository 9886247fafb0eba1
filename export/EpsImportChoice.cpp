/*
 * Asks in a modal dialog whether an EPS import becomes a picture or paths, and hands the answer
 * back through the caller's flag. The open dialog and the frame's rectangle sit in file statics,
 * where set_value and the frame's draw handler read them while ModalDialog runs. The flag supplies
 * the starting choice and is written only after OK.
 */
#include "export/EpsImportChoice.h"

#include "foundation/DialogAndControlUtilities.h"
#include "foundation/QDStateSavers.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

namespace {

constexpr SInt16 kDialogID = 146;
enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kPictureRadio = 3,
    kPathsRadio = 4,
    kGroupFrame = 6,
};

Rect s_groupRect {};
DialogRef s_dialog = nullptr;

void set_value(DialogItemIndex item, bool on)
{
    ControlRef c = nullptr;
    if (GetDialogItemAsControl(s_dialog, item, &c) == noErr && c)
        SetControlValue(c, on ? 1 : 0);
}

// Runs on the frame control's draw event and draws in the dialog window's port; the port that was
// current comes back when saved leaves its scope.
OSStatus frame_group(EventHandlerCallRef, EventRef, void*)
{
    if (s_dialog) {
        StSaveGWorld saved;
        SetPort(GetWindowPort(GetDialogWindow(s_dialog)));
        FrameRect(&s_groupRect);
    }
    return noErr;
}

Boolean choice_filter(DialogRef, EventRecord*, DialogItemIndex*)
{
    InitCursor();
    return false;
}

}

Boolean RunEPSImportChoiceDialog(Boolean* convertToPaths)
{
    // A second call while the dialog is open is refused, as both would share the statics.
    if (!convertToPaths || s_dialog)
        return false;
    StSaveGWorld saved;
    s_dialog = GetNewDialog(kDialogID, nullptr, WindowRef(-1));
    if (!s_dialog)
        return false;
    WindowRef window = GetDialogWindow(s_dialog);
    SetPort(GetWindowPort(window));
    GetDialogItemRectByNumber(s_dialog, kGroupFrame, &s_groupRect);
    ControlRef pane = nullptr;
    if (GetDialogItemAsControl(s_dialog, kGroupFrame, &pane) == noErr && pane) {
        // With no sibling named, the frame goes behind its siblings and so cannot cover the radio
        // buttons.
        HIViewSetZOrder(pane, kHIViewZOrderBelow, nullptr);
        const EventTypeSpec draw {kEventClassControl, kEventControlDraw};
        InstallControlEventHandler(pane, frame_group, 1, &draw, nullptr, nullptr);
    }
    bool paths = *convertToPaths;
    set_value(kPictureRadio, !paths);
    set_value(kPathsRadio, paths);
    ShowWindow(window);
    DrawDialog(s_dialog);
    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(choice_filter, &hit);
        if (hit == kPictureRadio || hit == kPathsRadio) {
            // Either button turns the choice over, as the two are one question.
            paths = !paths;
            set_value(kPictureRadio, !paths);
            set_value(kPathsRadio, paths);
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);
    DisposeDialog(s_dialog);
    // The null lets the next call past the check at the top.
    s_dialog = nullptr;
    if (hit != kOK)
        return false;
    *convertToPaths = paths;
    return true;
}
