// The message alert of the commands: one message of the program's message list shown in
// alert 395. Showing an alert is the window layer's work; code below it asks through
// `lv::show_indexed_message_alert`.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"

// Shows message `message` of the message string list as the text of alert 395 (through
// the Cocoa layer's delayed alert), then clears the alert parameters. While no window
// layer is installed nothing is shown.
void ShowIndexedMessageAlert(SInt16 message);

namespace lv {
extern UpwardCall<void(SInt16 message)> show_indexed_message_alert;
}
