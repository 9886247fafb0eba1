#include "shell/QuitApplication.h"

#include "platform/toolbox/CarbonEvents.h"

UInt8 gQuitRequested;

OSErr QuitApplication()
{
    QuitApplicationEventLoop();
    return noErr;
}
