/*
 * Wraps the POSIX calls for signals, child processes, processor affinity and memory locking.
 * Fatal-signal reporting works in two stages: set_fatal_signal_log formats the path and texts into
 * static buffers beforehand, and the handler later reads them from there.
 * install_fatal_signal_handlers routes five signals to that handler, which writes the report and
 * raises the signal again. While the stored log path is empty, no report is written.
 */
#include "platform/core/Processes.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

// There is no default case, so a compiler that checks switches can flag a new enumerator without a
// number here.
int signal_number(lv::ProcessSignal signal)
{
    switch (signal) {
    case lv::ProcessSignal::BrokenPipe:
        return SIGPIPE;
    case lv::ProcessSignal::FileSizeLimit:
        return SIGXFSZ;
    case lv::ProcessSignal::ChildEnded:
        return SIGCHLD;
    case lv::ProcessSignal::Terminate:
        return SIGTERM;
    case lv::ProcessSignal::HangUp:
        return SIGHUP;
    }
    return 0;
}

// Filled at installation, so the signal handler only writes.
char g_logPath[1024];
char g_separator[64];
char g_headline[128];

void write_text(int fd, const char* text) { (void)!::write(fd, text, std::strlen(text)); }

void write_number(int fd, long n)
{
    char digits[24];
    int at = sizeof digits;
    bool negative = n < 0;
    // Negating in unsigned arithmetic stays defined for LONG_MIN, where -n would overflow; n = -15
    // gives u = 15.
    unsigned long u = negative ? 0ul - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
    // Digits are filled in from the end of the buffer, and the loop runs at least once so that 0
    // prints as "0". Stopping at index 1 keeps a slot for the sign.
    do {
        digits[--at] = char('0' + u % 10);
        u /= 10;
    } while (u && at > 1);
    if (negative)
        digits[--at] = '-';
    (void)!::write(fd, digits + at, sizeof digits - at);
}

// Only async-signal-safe calls: open, write, backtrace_symbols_fd, close.
void write_report(int signal)
{
    if (!g_logPath[0])
        return;
    int fd = ::open(g_logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    write_text(fd, g_separator);
    write_text(fd, g_headline);
    write_number(fd, signal);
    write_text(fd, " (process ");
    write_number(fd, long(::getpid()));
    write_text(fd, ")\nStack:\n");
    void* frames[64];
    int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

// The signal is blocked while its handler runs, so the raised one is delivered when this function
// returns.
void on_fatal_signal(int signal)
{
    write_report(signal);
    // The default action ends the process as the signal would have.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}

void lv::ignore_process_signal(ProcessSignal signal) { ::signal(signal_number(signal), SIG_IGN); }

void lv::handle_process_signal(ProcessSignal signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number(signal), &action, nullptr);
}

void lv::set_fatal_signal_log(const std::string& logPath, const char* separator, const char* headline)
{
    std::snprintf(g_logPath, sizeof g_logPath, "%s", logPath.c_str());
    std::snprintf(g_separator, sizeof g_separator, "%s", separator ? separator : "");
    std::snprintf(g_headline, sizeof g_headline, "%s", headline ? headline : "");
}

void lv::install_fatal_signal_handlers()
{
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    // The action falls back to the default on entry, so a handler that faults again is not entered
    // a second time for the same signal.
    action.sa_flags = SA_RESETHAND;
    for (int s : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
        ::sigaction(s, &action, nullptr);
}

void lv::write_fatal_signal_report(int signal) { write_report(signal); }

bool lv::start_program_detached(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return false;
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which outlive the call; the closing null ends the
    // list.
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The child is not waited for: it must not stay behind as a zombie.
    ::signal(SIGCHLD, SIG_IGN);
    pid_t pid = 0;
    return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0;
}

int lv::usable_processor_count()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the processors in the affinity mask of the calling thread (pid 0).
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

bool lv::lock_memory(const void* address, std::size_t size) { return ::mlock(address, size) == 0; }

void lv::unlock_memory(const void* address, std::size_t size) { ::munlock(address, size); }
