// Running an outside program as a child process: an argument vector (never a shell), its
// output collected, and a time limit after which it is stopped.
#pragma once

#include <string>
#include <vector>

namespace lv {

struct ChildResult {
    bool started = false;  // false when the program could not be run (not installed)
    bool timedOut = false; // stopped at the time limit
    int exitCode = -1;     // the exit code when it exited normally, else -1
    std::string output;    // standard output and standard error together
};

// argv[0] is looked up on PATH. `environment` holds "NAME=value" entries that replace (or
// add to) the program's own environment for the child.
ChildResult run_child(const std::vector<std::string>& argv, int timeLimitSeconds,
    const std::vector<std::string>& environment = {});

}
