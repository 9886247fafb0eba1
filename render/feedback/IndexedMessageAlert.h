// The message alert of the commands: one message of the program's message list shown in
// alert 395.
#pragma once

#include "platform/core/MacTypes.h"

// Shows message `message` of the message string list as the text of alert 395 (through
// the Cocoa layer's delayed alert), then clears the alert parameters.
void ShowIndexedMessageAlert(SInt16 message);
