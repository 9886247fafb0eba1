#include "cocoa/DelayedAlerts.h"

#include "shell/WindowTable.h"

namespace {
SInt16 g_pending;
}

void ShowCocoaAlertDelayed(SInt16 alertID, SInt32)
{
    g_pending = alertID;
    lv::note_alert_shown(alertID);
}

namespace lv {
SInt16 pending_cocoa_alert() { return g_pending; }
SInt16 take_pending_cocoa_alert()
{
    SInt16 id = g_pending;
    g_pending = 0;
    return id;
}
}
