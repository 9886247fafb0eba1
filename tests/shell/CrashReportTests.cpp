// The crash report: the log the program writes on a fatal signal, noticing a new crash
// once, the parts of the mailed report, and the mail program's argument vector.
#include "ShellTestSupport.h"

#include "foundation/AppleEventLaunching.h"
#include "platform/cf/CFPreferences.h"
#include "platform/files/Resources.h"
#include "shell/startup/CrashReporter.h"

#include <csignal>
#include <fstream>
#include <iterator>

namespace {

// Exercises the crash log from writing to mailing. A test writes a log for a chosen signal, asks
// the reporter whether it is new, and reads the text back from the path the program gives. The
// mailing half fills in the reporter's texts, checks the body built from them, then sends with
// LV_NO_SPAWN set and compares the argument vector that was recorded. That variable belongs to the
// whole process, so the teardown removes it before the base class tears down.
struct CrashReport : lv::test::ConfigHomeTest {
    void TearDown() override
    {
        ::unsetenv("LV_NO_SPAWN");
        ConfigHomeTest::TearDown();
    }
    static std::string log_text()
    {
        std::ifstream in(lv::crash_log_path());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Moves the log's file time forward from the time it has now, so a positive count makes the
    // file look newer.
    static void age_log(int seconds)
    {
        auto path = lv::crash_log_path();
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(seconds));
    }
};

TEST_F(CrashReport, ANewCrashIsNoticedOnce)
{
    // A log found at the first look (written before the watch) is not offered.
    lv::write_crash_report_for_tests(SIGSEGV);
    EXPECT_FALSE(ZQCrashReporter::newCrashLogExists()) << "the first look only starts the watch";
    EXPECT_FALSE(ZQCrashReporter::newCrashLogExists());
    lv::write_crash_report_for_tests(SIGABRT);
    // Two logs written in quick succession can carry nearly the same file time; five seconds puts
    // this one clearly after the first look.
    age_log(5);
    EXPECT_TRUE(ZQCrashReporter::newCrashLogExists());
    EXPECT_FALSE(ZQCrashReporter::newCrashLogExists()) << "reported once";

    const std::string newest = lv::newest_crash_report(log_text());
    EXPECT_NE(newest.find("signal 6"), std::string::npos) << newest;
    EXPECT_EQ(newest.find("signal 11"), std::string::npos) << "only the newest report";
    EXPECT_NE(newest.find("Stack:"), std::string::npos);

    // Without a log the watch starts, so the first crash the program records is offered.
    std::filesystem::remove(lv::crash_log_path());
    EXPECT_FALSE(ZQCrashReporter::newCrashLogExists());
    lv::write_crash_report_for_tests(SIGSEGV);
    EXPECT_TRUE(ZQCrashReporter::newCrashLogExists());
}

TEST_F(CrashReport, TheReportHoldsThePartsAskedFor)
{
    // Ten asterisks and a blank line end a report, even directly after its last character; the
    // text behind the last such mark is the newest.
    EXPECT_EQ(lv::newest_crash_report("**********\n\none**********\n\ntwo**********\n\nthree"), "three");
    EXPECT_EQ(lv::program_console_lines("x Lettrovane[12]: a\nother[3]: b\nsaw Lettrovane in passing\n"),
        "x Lettrovane[12]: a\nsaw Lettrovane in passing");

    ZQCrashReporter reporter;
    reporter.comments = "I pasted";
    reporter.crashReportData = "stack";
    reporter.consoleLogReport = "lines";
    EXPECT_EQ(lv::crash_report_body(reporter),
        "user comments:\nI pasted\n\n\n\ncrash report:\nstack\n\n\n\nconsole log:\nlines");
    reporter.sendCrashReport = reporter.sendConsoleLog = false;
    EXPECT_EQ(lv::crash_report_body(reporter), "user comments:\nI pasted");

    ::setenv("LV_NO_SPAWN", "1", 1);
    // The quotes, semicolon and tilde must arrive unchanged inside one element of the vector. Both
    // flags are still off, so the body holds the comments alone.
    reporter.comments = "a; rm -rf ~ \"quoted\"";
    EXPECT_TRUE(reporter.sendReport());
    EXPECT_EQ(lv::last_spawned_program(),
        (std::vector<std::string> { "xdg-email", "--subject", "Lettrovane - Crash Report", "--body",
            "user comments:\na; rm -rf ~ \"quoted\"", "support@example.com" }));
}

TEST_F(CrashReport, ClosingTheDialogSendsNothing)
{
    ::setenv("LV_NO_SPAWN", "1", 1);
    lv::write_crash_report_for_tests(SIGSEGV);
    lv::input::begin_script();
    // An earlier test may have left a recorded program, so the check is for no change, not for an
    // empty vector.
    const auto before = lv::last_spawned_program();
    ZQCrashReporter::doCrashSubmitting();
    EXPECT_EQ(lv::last_spawned_program(), before);
}

}
