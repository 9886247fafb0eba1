/*
 * Runs a modal question dialog from construction to disposal. The constructor makes the dialog and
 * records its id in s_open, run loops over item hits until OK, Cancel or no item, and the
 * destructor disposes of the dialog and drops the id. If construction opened nothing, run returns
 * false and the destructor does nothing.
 */
#include "foundation/ui/ChoiceDialog.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/QDStateSavers.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

#include <algorithm>
#include <vector>

namespace {

// The ids of the question dialogs open now: a dialog never opens twice.
std::vector<SInt16> s_open;

// Returning false leaves the event to ModalDialog's normal handling; the filter merely keeps the
// arrow showing.
Boolean arrow_filter(DialogRef, EventRecord*, DialogItemIndex*)
{
    InitCursor();
    return false;
}

ControlRef control(DialogRef dialog, DialogItemIndex item)
{
    ControlRef c = nullptr;
    return GetDialogItemAsControl(dialog, item, &c) == noErr ? c : nullptr;
}

}

// Receives the object as handler data, so the object must stay at its address while the dialog
// exists. Returning noErr marks the draw event as handled.
OSStatus ChoiceDialog::frame_group(EventHandlerCallRef, EventRef, void* data)
{
    auto* self = static_cast<ChoiceDialog*>(data);
    StSaveGWorld saved;
    SetPort(GetWindowPort(GetDialogWindow(self->m_dialog)));
    FrameRect(&self->m_groupRect);
    return noErr;
}

ChoiceDialog::ChoiceDialog(SInt16 dialogID, DialogItemIndex groupFrame)
    : m_id(dialogID)
{
    if (std::find(s_open.begin(), s_open.end(), dialogID) != s_open.end())
        return;
    StSaveGWorld saved;
    m_dialog = GetNewDialog(dialogID, nullptr, WindowRef(-1));
    if (!m_dialog)
        return;
    // Recorded only once the dialog exists, so the destructor's find has an entry to erase.
    s_open.push_back(dialogID);
    if (groupFrame == kNoItem)
        return;
    GetDialogItemRectByNumber(m_dialog, groupFrame, &m_groupRect);
    if (ControlRef pane = control(m_dialog, groupFrame)) {
        // The frame is drawn below the buttons it groups.
        HIViewSetZOrder(pane, kHIViewZOrderBelow, nullptr);
        const EventTypeSpec draw {kEventClassControl, kEventControlDraw};
        InstallControlEventHandler(pane, frame_group, 1, &draw, this, nullptr);
    }
}

ChoiceDialog::~ChoiceDialog()
{
    if (!m_dialog)
        return;
    DisposeDialog(m_dialog);
    s_open.erase(std::find(s_open.begin(), s_open.end(), m_id));
}

void ChoiceDialog::set_value(DialogItemIndex item, bool on)
{
    if (ControlRef c = control(m_dialog, item))
        SetControlValue(c, on ? 1 : 0);
}

void ChoiceDialog::set_active(DialogItemIndex item, bool active)
{
    // 255 makes the control inactive, 0 active.
    if (ControlRef c = control(m_dialog, item))
        HiliteControl(c, active ? 0 : 255);
}

bool ChoiceDialog::run(const std::function<void(DialogItemIndex)>& onHit)
{
    if (!m_dialog)
        return false;
    StSaveGWorld saved;
    WindowRef window = GetDialogWindow(m_dialog);
    SetPort(GetWindowPort(window));
    ShowWindow(window);
    DrawDialog(m_dialog);
    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(arrow_filter, &hit);
        // OK, Cancel and no item end the loop and aren't reported to onHit.
        if (onHit && hit != kStdOkItemIndex && hit != kStdCancelItemIndex && hit != kNoItem)
            onHit(hit);
    } while (hit != kStdOkItemIndex && hit != kStdCancelItemIndex && hit != kNoItem);
    return hit == kStdOkItemIndex;
}
