#include "render/feedback/IndexedMessageAlert.h"

#include "cocoa/CocoaServices.h"
#include "foundation/strings/MessageStrings.h"
#include "platform/toolbox/Dialogs.h"

namespace {
constexpr SInt16 kMessageAlert = 395;
}

void ShowIndexedMessageAlert(SInt16 message)
{
    GetMessageString(message);
    ParamText(gMessageString, nullptr, nullptr, nullptr);
    ShowCocoaAlertDelayed(kMessageAlert, 0);
    ParamText(nullptr, nullptr, nullptr, nullptr);
}
