// The process helpers: the fatal-signal report is written whole by the calls a signal
// handler may make, and the processor count is one the program can use.
#include "platform/core/Processes.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string temporary_log()
{
    std::string folder = (std::filesystem::temp_directory_path() / "lv-processes-XXXXXX").string();
    EXPECT_NE(::mkdtemp(folder.data()), nullptr);
    return folder + "/crash.log";
}

TEST(Processes, TheFatalSignalReportIsAppendedToTheLog)
{
    const std::string log = temporary_log();
    lv::set_fatal_signal_log(log, "----\n", "crashed with signal ");
    lv::write_fatal_signal_report(SIGSEGV);
    lv::write_fatal_signal_report(SIGABRT);
    const std::string text = read_text(log);
    const std::string pid = std::to_string(::getpid());
    EXPECT_EQ(text.rfind("----\ncrashed with signal " + std::to_string(SIGSEGV) + " (process " + pid + ")\nStack:\n", 0),
        0u)
        << text;
    EXPECT_NE(text.find("----\ncrashed with signal " + std::to_string(SIGABRT) + " (process " + pid + ")"),
        std::string::npos);
    std::filesystem::remove_all(std::filesystem::path(log).parent_path());
    lv::set_fatal_signal_log("", "", "");
    lv::write_fatal_signal_report(SIGSEGV); // no log: nothing written, nothing fails
}

TEST(Processes, AFatalSignalIsReportedAndStillEndsTheProcess)
{
    const std::string log = temporary_log();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &noCore); // the test leaves no core file behind
        lv::set_fatal_signal_log(log, "", "signal ");
        lv::install_fatal_signal_handlers();
        std::raise(SIGBUS);
        std::_Exit(0); // not reached: the signal ends the child
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGBUS);
    }
    EXPECT_EQ(read_text(log).rfind("signal " + std::to_string(SIGBUS) + " (process " + std::to_string(child) + ")", 0),
        0u);
    std::filesystem::remove_all(std::filesystem::path(log).parent_path());
}

TEST(Processes, CountsTheProcessorsItMayRunOn)
{
    const int count = lv::usable_processor_count();
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 4096);
}

TEST(Processes, LocksAndUnlocksMemory)
{
    static char page[4096];
    // A small lock fits the default limit; the answer is the system's.
    if (lv::lock_memory(page, sizeof page))
        lv::unlock_memory(page, sizeof page);
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer answers every lock itself, with success: it never asks the system.
    GTEST_SKIP() << "memory locks are not the system's under the address sanitizer";
#else
    EXPECT_FALSE(lv::lock_memory(nullptr, std::size_t(1) << 62));
#endif
}

}
