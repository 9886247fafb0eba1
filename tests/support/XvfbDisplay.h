// A private X display for tests that need a real window system: an Xvfb server started
// with -displayfd (it picks a free display number itself), and this test program run
// again on it with QT_QPA_PLATFORM=xcb for the tests named by a filter. The tests in the
// child see on_xvfb_display() true; the screenshots they take are of real X windows.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace lv::test {

class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    static bool installed();
    bool running() const { return !m_name.empty(); }
    // ":N", empty when the server could not be started.
    const std::string& name() const { return m_name; }

    // This environment with the display set, QT_QPA_PLATFORM=xcb and the child marker,
    // plus `extra` ("NAME=value").
    std::vector<std::string> environment(const std::vector<std::string>& extra = {}) const;
    // Starts a program with an argument vector (no shell) on the display; its pid, or -1.
    pid_t spawn(const std::string& program, const std::vector<std::string>& args,
        const std::vector<std::string>& extraEnv = {}) const;
    // Runs this test program's tests matching the gtest filter on the display and
    // answers its exit status (0 when they all passed; -1 when it could not be run).
    int run_tests(const std::string& filter, const std::vector<std::string>& extraEnv = {}) const;

private:
    pid_t m_server = -1;
    int m_pipe = -1; // kept open while the server runs: a write to a closed pipe would end it
    std::string m_name;
};

// Starts a program with an argument vector (no shell) in this environment; its pid, or -1.
pid_t spawn_program(const std::string& program, const std::vector<std::string>& args);
// True in a test program run by XvfbDisplay::run_tests.
bool on_xvfb_display();

}
