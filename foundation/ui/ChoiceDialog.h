// A small modal question of radio buttons and check boxes: the dialog is made in front of
// every window with its group box framed, shown, and run until OK or Cancel; every other
// item hit goes to the caller, which keeps its own choice and shows it through the
// controls. A script that runs dry answers no item, which closes the dialog as Cancel does.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Dialogs.h"

#include <functional>

class ChoiceDialog {
public:
    // Nothing opens (is_open false) when the resource is missing or the same dialog is
    // already open. groupFrame kNoItem: no group box.
    ChoiceDialog(SInt16 dialogID, DialogItemIndex groupFrame);
    ~ChoiceDialog();
    ChoiceDialog(const ChoiceDialog&) = delete;
    ChoiceDialog& operator=(const ChoiceDialog&) = delete;

    bool is_open() const { return m_dialog != nullptr; }
    DialogRef dialog() const { return m_dialog; }
    void set_value(DialogItemIndex item, bool on);
    void set_active(DialogItemIndex item, bool active);
    // Shows the dialog and runs it; true when OK ended it.
    bool run(const std::function<void(DialogItemIndex)>& onHit = {});

private:
    static OSStatus frame_group(EventHandlerCallRef, EventRef, void* data);

    SInt16 m_id = 0;
    DialogRef m_dialog = nullptr;
    Rect m_groupRect {};
};
