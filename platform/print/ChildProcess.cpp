/*
 * Starts a program with its standard input at /dev/null and both its output streams on one pipe,
 * then reads that pipe on the calling thread until it ends, the deadline passes or the caller
 * cancels. Environment changes are merged into a full list before the spawn, since the child gets
 * either that list or the unchanged one. Once a spawn succeeds, each path closes the pipe and
 * waits for the child before the result is returned.
 */
#include "platform/print/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace lv {

namespace {

// The program's environment with the entries of `changes` in place of those of their names.
std::vector<std::string> environment_with(const std::vector<std::string>& changes)
{
    // An entry without "=" is its own name, because find gives npos and substr then takes it
    // whole.
    const auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& change : changes)
            replaced = replaced || name_of(change) == name_of(entry);
        if (!replaced)
            out.push_back(entry);
    }
    out.insert(out.end(), changes.begin(), changes.end());
    return out;
}

}

ChildResult run_child(const std::vector<std::string>& argv, int timeLimitSeconds,
    const std::vector<std::string>& environment, const ChildLimits& limits, const std::function<bool()>& cancelled)
{
    ChildResult result;
    if (argv.empty())
        return result;
    int pipeFds[2];
    // Close-on-exec keeps both ends out of programs that other threads start meanwhile; the dup2
    // copies on 1 and 2 lack the flag and so reach the child.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Owns the bytes that `env` points into, so it must be complete before the pointers are taken
    // and must outlive the spawn.
    std::vector<std::string> envStrings;
    std::vector<char*> env;
    if (!environment.empty()) {
        envStrings = environment_with(environment);
        for (std::string& e : envStrings)
            env.push_back(e.data());
        env.push_back(nullptr);
    }
    pid_t pid = 0;
    const int spawned
        = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environment.empty() ? environ : env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return result;
    }
    // A program that cannot be found runs the spawn but exits 127 at once.
    result.started = true;
    // The limits are set on the running child: before it has read its input, it has done
    // nothing that they would stop.
    if (limits.cpuSeconds > 0) {
        // At the soft limit the kernel sends SIGXCPU; a child that handles it is killed at the
        // hard limit, a second later.
        const rlimit cpu { rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds) + 1 };
        ::prlimit(pid, RLIMIT_CPU, &cpu, nullptr);
    }
    if (limits.memoryBytes > 0) {
        const rlimit memory { rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes) };
        ::prlimit(pid, RLIMIT_AS, &memory, nullptr);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        if (cancelled && cancelled()) {
            ::kill(pid, SIGKILL);
            result.cancelled = true;
            break;
        }
        pollfd p { pipeFds[0], POLLIN, 0 };
        // With 40 ms left the wait is 40 ms; otherwise it is cut short so that `cancelled` is
        // asked again.
        const int ready = ::poll(&p, 1, int(std::min<long long>(left.count(), cancelled ? 100 : 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        // Past 1 MiB output is still read but dropped, since a full pipe would block the child.
        if (result.output.size() < 1 << 20)
            result.output.append(buffer, std::size_t(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal keeps exitCode -1 with `started` true.
    if (!result.timedOut && !result.cancelled && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
        if (result.exitCode == 127)
            result.started = false;
    }
    return result;
}

}
