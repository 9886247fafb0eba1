/*
 * Passes the message number unchanged to the installed alert call.
 */
#include "foundation/MessageAlert.h"

lv::UpwardCall<void(SInt16)> lv::show_indexed_message_alert;

void ShowIndexedMessageAlert(SInt16 message) { lv::show_indexed_message_alert(message); }
