// The crash report. A fatal signal makes the program append a short report (the signal
// and a stack trace) to "Logs/Lettrovane.crash.log" in its own folder; the next start
// notices that the log changed since it last looked and offers to mail the newest report
// with the user's comments and the program's own messages, through the user's mail
// program (xdg-email, with each part as one argument). No system log is read.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>

class ZQCrashReporter {
public:
    // True when the crash log was written since the last look; the look is remembered
    // in "ZQCrashReporter.lastCrashDate". The first look only starts the watch.
    static Boolean newCrashLogExists();
    // Shows the report dialog for the newest report and sends it when asked.
    static void doCrashSubmitting();
    static std::string applicationName() { return "Lettrovane"; }

    Boolean sendCrashReport = true;
    Boolean sendConsoleLog = true;
    std::string crashReportData, consoleLogReport, comments;
    // Mails the report; false when there is no recipient or no mail program ran.
    Boolean sendReport() const;
};

// Installs the handlers that write the crash log on a fatal signal (start-up).
void InstallCrashLogWriter();

namespace lv {
std::string crash_log_path();
// The newest report of a crash log: the text after the last separator.
std::string newest_crash_report(const std::string& log);
// The lines of a message log that belong to the program.
std::string program_console_lines(const std::string& log);
// The mail body: the comments, then the parts asked for.
std::string crash_report_body(const ZQCrashReporter& reporter);
// Writes one report to the crash log as the signal handler does (tests).
void write_crash_report_for_tests(int signal);
}
