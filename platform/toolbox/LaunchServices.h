// Launch Services stand-in: opening an address with the desktop's handler for it
// (xdg-open, started with an argument vector, never through a shell).
#pragma once

#include "platform/cf/CFString.h"
#include "platform/cf/CFURL.h"
#include "platform/core/MacErrors.h"

// noErr once the handler started; kLSApplicationNotFoundErr without one.
OSStatus LSOpenCFURLRef(CFURLRef inURL, CFURLRef* outLaunchedURL);

enum : OSStatus {
    kLSApplicationNotFoundErr = -10814,
};
