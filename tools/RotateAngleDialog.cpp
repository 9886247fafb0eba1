/*
 * Asks for an angle and a direction in a modal dialog and applies them to the selected objects.
 * The dialog hands back an unsigned angle, while the direction lives in a global that the radio
 * buttons change at once; the sign is put on just before turning. The rotation centre is set
 * before the objects turn. Depending on the Option key and the current undo record, the angle
 * becomes the objects' rotation, turns them further, or undoes or redoes the last turn.
 */
#include "tools/RotateAngleDialog.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/ObjectTransforms.h"
#include "model/SelectionQueries.h"
#include "model/Undo.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "foundation/Keyboard.h"
#include "model/WindowTable.h"
#include "shell/pageview/PageViewEvents.h"
#include "styles/ui/FontSizeEntryDialog.h"
#include "tools/RotateTracking.h"
#include "tools/state/ToolState.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

SInt16 gRotateAngle = 0;
UInt8 gRotateDirectionFlag = 1;

namespace {

enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kAngleField = 3,
    kCounterClockwise = 6,
    kClockwise = 7,
    kDirectionBox = 8,
};

// The field opens fully selected: the first digit typed replaces the angle shown.
bool s_wholeFieldSelected = false;

// The numeric filter looks first; a key it reports as handled leaves the field alone. Otherwise
// the first key without Command empties the field and then goes on to the dialog, which types it.
// The flag drops at that point so that later digits are appended: with 45 shown, typing 9 and 0
// gives 90.
Boolean angle_key_filter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit)
{
    const Boolean handled = NumericKeyFilter(dialog, event, itemHit);
    if (!handled && s_wholeFieldSelected && (event->what == keyDown || event->what == autoKey)
        && !(event->modifiers & cmdKey)) {
        s_wholeFieldSelected = false;
        const UInt8 empty[1] = { 0 };
        SetDialogItemTextByNumber(dialog, kAngleField, empty);
    }
    return handled;
}

void show_direction(DialogRef dialog)
{
    SetDialogControlValue(dialog, kClockwise, gRotateDirectionFlag ? 1 : 0);
    SetDialogControlValue(dialog, kCounterClockwise, gRotateDirectionFlag ? 0 : 1);
}

// Characters other than digits are skipped, so the result lies in 0..3599. Since 3600 is ten whole
// turns, cutting back at each digit keeps the angle and prevents overflow: 3725 becomes 125.
SInt32 field_angle(DialogRef dialog)
{
    Str255 text;
    GetDialogItemTextByNumber(dialog, kAngleField, text);
    const std::string digits(reinterpret_cast<const char*>(text + 1), text[0]);
    // Only digits reach the field; a long run of them is held to a whole number of turns
    // plus the rest, which is all the angle keeps.
    SInt32 value = 0;
    for (char c : digits)
        if (c >= '0' && c <= '9')
            value = (value * 10 + (c - '0')) % 3600;
    return value;
}

// Returning noErr marks the draw event as handled, so the control's own drawing does not follow
// the frame.
OSStatus frame_direction_box(EventHandlerCallRef, EventRef, void* control)
{
    Rect r;
    GetControlBounds(static_cast<ControlRef>(control), &r);
    ForeColor(blackColor);
    FrameRect(&r);
    return noErr;
}

}

// Also returns 0 when the dialog cannot be created. outAngle may be null and is written on OK
// alone, whereas a click on a radio button has already changed gRotateDirectionFlag.
SInt16 RunRotateAngleDialog(float* outAngle)
{
    StSaveGWorld saved;
    DialogRef dialog = GetNewDialog(kRotateAngleDialogID, nullptr, WindowRef(-1));
    if (!dialog)
        return 0;
    InitCursor();
    SetPort(GetWindowPort(GetDialogWindow(dialog)));
    ControlRef box = nullptr;
    if (GetDialogItemAsControl(dialog, kDirectionBox, &box) == noErr && box) {
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(box, frame_direction_box, 1, &draw, box, nullptr);
    }
    show_direction(dialog);
    Str255 text;
    // The digits go in after the length byte, and the count snprintf returns becomes that byte.
    text[0] = UInt8(std::snprintf(reinterpret_cast<char*>(text + 1), 250, "%d", int(gRotateAngle)));
    SetDialogItemTextByNumber(dialog, kAngleField, text);
    ShowWindow(GetDialogWindow(dialog));
    DrawDialog(dialog);
    SelectDialogItemText(dialog, kAngleField, 0, 32767);
    s_wholeFieldSelected = true;

    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(angle_key_filter, &hit);
        if (hit == kClockwise || hit == kCounterClockwise) {
            // Either radio flips the direction, so a click on the one already on turns it off.
            gRotateDirectionFlag = gRotateDirectionFlag ? 0 : 1;
            show_direction(dialog);
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);
    s_wholeFieldSelected = false;
    // The field has to be read while the dialog still exists.
    SInt32 angle = field_angle(dialog);
    DisposeDialog(dialog);
    if (hit != kOK)
        return 0;
    while (angle < -359)
        angle += 360;
    // For example, 725 comes down to 5.
    while (angle >= 360)
        angle -= 360;
    if (outAngle)
        *outAngle = float(angle);
    return 1;
}

void RunSelectionParameterDialog(const Point* centre)
{
    if (CountSelectedObjects() == 0)
        return;
    ActivateFirstSelectedObject();
    float angle = 0;
    if (!RunRotateAngleDialog(&angle))
        return;
    gRotateAngle = SInt16(angle);
    if (centre) {
        gRotationCenter = *centre;
        SetRotateCenter(false);
    } else {
        SetRotateCenter(true);
    }
    // Here the angle is set, not added, so the direction plays no part and 0 is a real request;
    // that is why this case stands before the test for zero.
    if (IsKeyDown(kVK_Option)) {
        SetSelectedObjectsRotation(angle);
        // The objects draw differently now: the document has changed.
        gFileIsDirty = 1;
        InvalidateWindowContent(gFrontDocumentWindow);
        return;
    }
    if (angle == 0)
        return;
    if (!gRotateDirectionFlag)
        angle = -angle;
    // A kUndoRotate record of 30 degrees matches a request for -30, and a kRedoRotate record of 30
    // matches a request for 30. Both go through PerformUndo, which swaps the step instead of
    // recording another turn.
    const UndoRecord* undo = CurrentUndoRecord();
    if (undo && undo->undoIsValid
        && ((undo->operation == kUndoRotate && undo->degreesRotation == -angle)
            || (undo->operation == kRedoRotate && undo->degreesRotation == angle)))
        PerformUndo();
    else
        RotateSelectedObjects(angle, false);
    InvalidateWindowContent(gFrontDocumentWindow);
    gFileIsDirty = 1;
}

void lv::reset_rotate_angle_dialog()
{
    gRotateAngle = 0;
    gRotateDirectionFlag = 1;
}
