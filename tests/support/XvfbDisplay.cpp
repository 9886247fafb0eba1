/*
 * Starts a private X server as a child process, learns its display number through a pipe, and
 * launches programs whose environment points at it. The constructor does the whole start; when a
 * step fails the display name stays empty, which is what running() tests and spawn() refuses on.
 * run_tests() goes through spawn() and environment(), so the re-run test program carries the
 * marker that on_xvfb_display() looks for. The destructor ends the server, so children must be
 * done before the object goes.
 */
#include "XvfbDisplay.h"

#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lv::test {

namespace {
constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kChildMarker = "LV_TEST_ON_XVFB=1";

// The result points into the strings' own buffers, so the vector passed in must stay alive and
// unchanged until the spawn call returns. The null at the end is the terminator argv and envp
// need.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}
}

bool XvfbDisplay::installed() { return access(kXvfb, X_OK) == 0; }

XvfbDisplay::XvfbDisplay()
{
    if (!installed())
        return;
    int fds[2];
    if (pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> args { "Xvfb", "-displayfd", "1", "-screen", "0", "1400x900x24", "-nolisten", "tcp" };
    auto argv = pointers(args);
    const int spawned = posix_spawn(&m_server, kXvfb, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end still open, the read below would never see end of file if the
    // server died without writing.
    close(fds[1]);
    m_pipe = fds[0];
    if (spawned != 0) {
        // A failed spawn leaves the pid unspecified, and the destructor signals any pid above 0.
        m_server = -1;
        return;
    }
    char number[16] = {};
    // Blocks until the server writes its number or exits; "99\n" ends up as ":99".
    const ssize_t n = read(m_pipe, number, sizeof number - 1);
    if (n <= 0)
        return;
    std::string name = ":" + std::string(number, std::size_t(n));
    while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
        name.pop_back();
    m_name = name;
}

XvfbDisplay::~XvfbDisplay()
{
    if (m_server > 0) {
        kill(m_server, SIGTERM);
        // Reaps the server, which would otherwise stay a zombie.
        waitpid(m_server, nullptr, 0);
    }
    if (m_pipe >= 0)
        close(m_pipe);
}

std::vector<std::string> XvfbDisplay::environment(const std::vector<std::string>& extra) const
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0
            && std::strncmp(*e, "LV_TEST_ON_XVFB=", 16) != 0)
            env.push_back(*e);
    }
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("DISPLAY=" + m_name);
    env.push_back(kChildMarker);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

pid_t XvfbDisplay::spawn(const std::string& program, const std::vector<std::string>& args,
    const std::vector<std::string>& extraEnv) const
{
    if (!running())
        return -1;
    std::vector<std::string> argStrings { program };
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> env = environment(extraEnv);
    auto argv = pointers(argStrings);
    auto envp = pointers(env);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

int XvfbDisplay::run_tests(const std::string& filter, const std::vector<std::string>& extraEnv) const
{
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return -1;
    const pid_t child = spawn(std::string(self, std::size_t(n)), { "--gtest_filter=" + filter }, extraEnv);
    if (child <= 0)
        return -1;
    int status = -1;
    // A child ended by a signal has no exit status, so it counts as not run.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

pid_t spawn_program(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> argStrings { program };
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    auto argv = pointers(argStrings);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

bool on_xvfb_display()
{
    const char* marker = std::getenv("LV_TEST_ON_XVFB");
    return marker && std::strcmp(marker, "1") == 0;
}

}
