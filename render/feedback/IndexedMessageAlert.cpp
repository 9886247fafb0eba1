/*
 * Passes a numbered message through the shared gMessageString into the alert's first text
 * parameter, and registers that routine during static initialisation as the target of
 * lv::show_indexed_message_alert.
 */
#include "foundation/MessageAlert.h"

#include "model/StateSeriesCalls.h"
#include "foundation/strings/MessageStrings.h"
#include "platform/toolbox/Dialogs.h"

namespace {

constexpr SInt16 kMessageAlert = 395;

void show_message_alert(SInt16 message)
{
    GetMessageString(message);
    ParamText(gMessageString, nullptr, nullptr, nullptr);
    ShowCocoaAlertDelayed(kMessageAlert, 0);
    ParamText(nullptr, nullptr, nullptr, nullptr);
}

}

const lv::InstallUpwardCall g_install_message_alert(lv::show_indexed_message_alert, show_message_alert);
