/*
 * Runs the modal measurement unit dialog and supplies the radio group and double-click helpers.
 * While the dialog is open the choice lives only in its radio buttons; after OK it is read back
 * and written to the preferences, the unit global and the current template, then the document
 * windows are invalidated. Cancel changes none of these.
 */
#include "shell/window/DialogItems.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/MeasurementUnits.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/HIView.h"
#include "foundation/PreferencesRecord.h"
#include "shell/window/ProgressDialog.h"
#include "shell/window/DialogPlacement.h"
#include "model/WindowTable.h"
#include "styles/StyleServices.h"

namespace {

// Items 4 to 7 stand for units 0 to 3 by subtracting kFirstUnit, so the four buttons must stay
// consecutive and in unit order.
enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kGroupTitle = 3,
    kFirstUnit = 4,
    kLastUnit = 7,
    kGroupFrame = 8,
};
constexpr std::size_t kUnitPreferenceByte = 2;

// Filled before the draw handler is installed, which reads it each time the frame is drawn.
Rect s_groupRect {};

ControlRef item_control(DialogRef dialog, DialogItemIndex item)
{
    ControlRef control = nullptr;
    return GetDialogItemAsControl(dialog, item, &control) == noErr ? control : nullptr;
}

void check_only(DialogRef dialog, DialogItemIndex item)
{
    ClearRadioGroup(dialog, kFirstUnit, kLastUnit);
    if (ControlRef c = item_control(dialog, item))
        SetControlValue(c, 1);
}

OSStatus draw_group_frame(EventHandlerCallRef, EventRef, void* dialog)
{
    FrameDialogItem(static_cast<DialogRef>(dialog), &s_groupRect, kGroupTitle);
    return noErr;
}

// Answering false leaves the event to ModalDialog's normal handling; the filter only sets the
// arrow cursor.
Boolean unit_filter(DialogRef, EventRecord*, DialogItemIndex*)
{
    InitCursor();
    return false;
}

}

void ClearRadioGroup(DialogRef dialog, DialogItemIndex first, DialogItemIndex last)
{
    // Items without a control are skipped, so a gap in the range does no harm.
    for (DialogItemIndex item = first; item <= last; ++item)
        if (ControlRef c = item_control(dialog, item))
            SetControlValue(c, 0);
}

SInt16 InitDialogActionProcs() { return 1; }

// The subtraction wraps along with the counter: first 0xFFFFFFF0 and second 0x10 are 32 ticks
// apart.
Boolean IsWithinDoubleClickTime(UInt32 first, UInt32 second) { return second - first < GetDblTime(); }

void RunMeasurementUnitDialog()
{
    StSaveGWorld saved;
    DialogRef dialog = GetNewDialog(kMeasurementUnitDialogID, nullptr, WindowRef(-1));
    if (!dialog)
        return;
    gProgressDialog = dialog;
    CGrafPtr port = GetWindowPort(GetDialogWindow(dialog));
    CenterWindowOnScreen(port);
    SetPort(port);
    // The group frame lies behind the buttons it encloses, so that clicks reach them.
    GetDialogItemRectByNumber(dialog, kGroupFrame, &s_groupRect);
    if (ControlRef frame = item_control(dialog, kGroupFrame)) {
        HIViewSetZOrder(frame, kHIViewZOrderBelow, nullptr);
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(frame, draw_group_frame, 1, &draw, dialog, nullptr);
    }
    // A stored unit outside 0 to 3 falls back to 0, so the dialog opens with a valid item to
    // check.
    const SInt32 unit = gMeasurementUnit >= 0 && gMeasurementUnit <= 3 ? gMeasurementUnit : 0;
    check_only(dialog, DialogItemIndex(kFirstUnit + unit));
    ShowWindow(GetDialogWindow(dialog));
    NoOpDialogHook(dialog, 1);
    DialogItemIndex hit = 0;
    do {
        ModalDialog(unit_filter, &hit);
        if (hit >= kFirstUnit && hit <= kLastUnit)
            check_only(dialog, hit);
    } while (hit != kOK && hit != kCancel);
    // -1 means no choice, after Cancel or when no button is set, and ends the routine before
    // anything is stored. The buttons are read before DisposeDialog because their controls go away
    // with the dialog.
    SInt32 chosen = -1;
    if (hit == kOK)
        for (DialogItemIndex item = kFirstUnit; item <= kLastUnit && chosen < 0; ++item)
            if (ControlRef c = item_control(dialog, item); c && GetControlValue(c) == 1)
                chosen = item - kFirstUnit;
    DisposeDialog(dialog);
    gProgressDialog = nullptr;
    if (chosen < 0)
        return;
    gPreferencesRecord[kUnitPreferenceByte] = UInt8(chosen);
    gMeasurementUnit = chosen;
    // The template counts units from 1, the global and the preference byte from 0: item 6 is
    // stored as 2 there and as 3 here.
    gCurDocTemplate.measurementUnit = UInt8(chosen + 1);
    // The rulers of every document show the new unit.
    InvalidateVisibleDocumentWindows();
}
