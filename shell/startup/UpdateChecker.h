// The update check: reads the list of released versions from the maker's web server on
// a background thread, compares the newest with the running version and tells the user
// on the main thread. Nothing is downloaded but the list and nothing is installed: a
// newer version is offered as a web page the user may open.
//
// The check at start-up is off until the user turns it on (preferences window); it then
// runs at most once every ten days. The list is read over HTTPS only (plain HTTP only
// from this machine, for tests), and versions are compared by their numbers, so a list
// that names an older version than the running one is not offered as an update.
#pragma once

#include "foundation/ProgramVersion.h"
#include "platform/core/MacTypes.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What a check found, handed from the background thread to the main thread.
struct UpdateCheckOutcome {
    enum Kind : UInt8 { kUpToDate, kNewVersion, kError };
    Kind kind = kError;
    std::string productVersion, productPageURL;
};

class ZQUpdateChecker {
public:
    // A check still running when the program ends is waited for: a thread left running
    // would end the program with an abort instead of its own exit.
    ~ZQUpdateChecker() { joinThreads(); }
    // The start-up step: with the check on and more than ten days since the last one,
    // starts a background check that reports only a newer version, and stores the date.
    void awakeFromNib();
    // The command: a background check that reports every outcome.
    void checkForUpdates();
    // The "ZQUpdateChecker:CheckAtStartup" default; false while it is missing.
    Boolean checkAtStartup() const;
    // Stores the choice and clears the last check date, so that the next start checks.
    void setCheckAtStartup(Boolean on);
    // Fetches the list at the address and compares (any thread).
    static UpdateCheckOutcome compareWithList(const std::string& address);
    std::string versionListAddress() const;
    // Shows an outcome (main thread).
    void notifyAboutUpdateToNewVersion(const UpdateCheckOutcome& outcome);
    // Shows the outcomes the background threads have handed over; the idle task calls it.
    void deliverPendingOutcomes();
    // Waits for the background threads; what they found stays to be shown.
    void joinThreads();
    void forgetPendingOutcomes();

private:
    void startThread(bool report);
    std::mutex m_lock;
    std::vector<UpdateCheckOutcome> m_pending;
    std::vector<std::thread> m_threads;
};

extern ZQUpdateChecker gUpdateChecker;


namespace lv {
// -1, 0 or 1 as version a is older than, the same as or newer than b: dotted numbers
// compared part by part ("1.10" after "1.9", "2" the same as "2.0"); a part with a
// letter tail ("2b3", a pre-release) comes before the same number without one.
int compare_versions(const std::string& a, const std::string& b);
// The address of the version list from the "MacPAD" text: its last line, with the
// program's identifier and ".plist" appended when it ends with "/" or "=". Empty when
// the last line is empty.
std::string version_list_address(const std::string& macPadText);
// Tests read the list from another address (empty: the program's own).
void set_version_list_address_for_tests(const std::string& address);
// The title and message of the last update alert shown, for tests.
std::string last_update_alert_text();
void reset_update_checker();
}
