/*
 * Keeps alert numbers in a first-in, first-out queue until a caller takes them out, and looks up
 * the wording of the alerts that have a title, subtitle and button. Requests arrive through a call
 * installed during static initialization; one reader looks at the oldest number and the other
 * removes it.
 */
#include "cocoa/DelayedAlerts.h"

#include "foundation/AlertRequests.h"
#include "model/WindowTable.h"


#include <deque>
#include <map>

namespace {
std::deque<SInt16> g_pending;
}

static void QueueDelayedAlert(SInt16 alertID, SInt32)
{
    // Zero is what both readers below return for an empty queue, so it can't be queued as a
    // number.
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

std::string lv::cocoa_localized_string(const std::string& key)
{
    // The layer's English strings; a key without an entry has no localized text.
    static const std::map<std::string, std::string> kStrings {
        { "ERR_TITLE_399", "The file could not be read." },
        { "ERR_SUBTITLE_399", "It is damaged, or not of a kind Lettrovane reads." },
        { "ERR_TITLE_400", "The file could not be imported." },
        { "ERR_SUBTITLE_400", "It is damaged, or not of a kind Lettrovane reads. The document is unchanged." },
        { "OK", "OK" },
    };
    const auto it = kStrings.find(key);
    return it == kStrings.end() ? std::string() : it->second;
}

bool lv::titled_cocoa_alert(SInt16 alertID, TitledAlert* alert)
{
    if (alertID != 399 && alertID != 400)
        return false;
    const std::string number = std::to_string(alertID);
    // Alert 399 looks up ERR_TITLE_399 and ERR_SUBTITLE_399.
    TitledAlert a { cocoa_localized_string("ERR_TITLE_" + number), cocoa_localized_string("ERR_SUBTITLE_" + number),
        cocoa_localized_string("OK") };
    if (a.title.empty())
        return false;
    if (a.button.empty())
        a.button = "OK";
    // With a null alert the call only tells whether the number has titled wording.
    if (alert)
        *alert = std::move(a);
    return true;
}
