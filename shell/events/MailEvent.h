// Mail from the program: a new message opened in the user's mail program, and the
// "send_email_message" event that asks the program itself for one. Every message goes
// through open_mail_message, which runs the desktop's mail opener (xdg-email) with each
// part as one argument, never through a shell.
#pragma once

#include "platform/files/Aliases.h"
#include "platform/toolbox/AppleEvents.h"

#include <string>

namespace lv {
struct MailMessage {
    std::string to, cc, subject, body;
    std::string attachment; // a file's path, or empty
};
// Opens the message; paramErr for a message without a recipient or with an address the
// opener would read as an option, else the result of starting it.
OSErr open_mail_message(const MailMessage& message);
}

// The "send_email_message" event (an AppleScript subroutine call, 'ascr' 'psbr') to the
// program itself: its direct object lists the recipient, the subject, the body and the
// copy recipient as texts, then the alias record of a file to attach (an empty record, or
// a null alias, attaches nothing). On failure the event is disposed of; the result is that
// of the last call made.
OSErr BuildSendEmailMessageEvent(AppleEvent* event, const char* to, const char* subject, const char* body,
    const char* cc, AliasHandle attachment);
// The same event made from its format by AEBuildAppleEvent.
OSErr BuildSendEmailMessageEventFromFormat(AppleEvent* event, const char* to, const char* subject, const char* body,
    const char* cc, AliasHandle attachment);
// The program's handler of that event: opens the message it describes. errAEEventNotHandled
// for a subroutine of another name, errAEDescNotFound when a part is missing, fnfErr for
// an attachment that is gone.
OSErr HandleSendEmailMessageEvent(const AppleEvent* event, AppleEvent* reply, SRefCon refcon);
