/*
 * Maps system errors to alert numbers, with 261 for those without their own, and reports an alert
 * as a line on stderr while recording the last error and a running count.
 */
#include "shell/ErrorAlerts.h"

#include <cstdio>

namespace {
OSErr s_last = noErr;
unsigned s_count = 0;
}

SInt16 lv::alert_for_os_error(OSErr err)
{
    switch (err) {
    case noErr:
        return 0;
    case dskFulErr:
        return 356;
    case fnfErr:
        return 357;
    case wPrErr: // volume locked
        return 358;
    case memFullErr:
        return 365;
    case -4101:
        return 364;
    default:
        return 261; // the generic error dialog, which shows the number
    }
}

void ShowOSErrorAlert(OSErr err)
{
    SInt16 alert = lv::alert_for_os_error(err);
    // noErr returns here, leaving the last error and the count as they were.
    if (alert == 0)
        return;
    s_last = err;
    ++s_count;
    std::fprintf(stderr, "Lettrovane: alert %d for error %d\n", int(alert), int(err));
}

OSErr lv::last_os_error_alert() { return s_last; }

unsigned lv::os_error_alert_count() { return s_count; }
