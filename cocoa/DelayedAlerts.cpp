#include "cocoa/DelayedAlerts.h"

#include "foundation/AlertRequests.h"
#include "model/WindowTable.h"

#include <deque>

namespace {
std::deque<SInt16> g_pending;
}

static void QueueDelayedAlert(SInt16 alertID, SInt32)
{
    if (alertID == 0)
        return;
    g_pending.push_back(alertID);
    lv::note_alert_shown(alertID);
}

namespace lv {
SInt16 pending_cocoa_alert() { return g_pending.empty() ? 0 : g_pending.front(); }
SInt16 take_pending_cocoa_alert()
{
    if (g_pending.empty())
        return 0;
    SInt16 id = g_pending.front();
    g_pending.pop_front();
    return id;
}
}

const lv::InstallUpwardCall g_install_delayed_alert(lv::show_cocoa_alert_delayed, QueueDelayedAlert);
