// Running an outside program as a child process: an argument vector (never a shell), its
// output collected, and a time limit after which it is stopped.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lv {

struct ChildResult {
    bool started = false;  // false when the program could not be run (not installed)
    bool timedOut = false; // stopped at the time limit
    bool cancelled = false; // stopped because the caller's cancel test said so
    int exitCode = -1;     // the exit code when it exited normally, else -1
    std::string output;    // standard output and standard error together
};

// What the child may use at most (0: no limit of ours): processor seconds and address
// space. A program from outside fed a hostile file stops at these instead of taking the
// machine.
struct ChildLimits {
    int cpuSeconds = 0;
    std::size_t memoryBytes = 0;
};

// argv[0] is looked up on PATH. `environment` holds "NAME=value" entries that replace (or
// add to) the program's own environment for the child. `cancelled`, when given, is asked
// ten times a second while the child runs, on the thread that called; true stops the
// child. Safe to call from a thread other than the main one: it touches no program state.
ChildResult run_child(const std::vector<std::string>& argv, int timeLimitSeconds,
    const std::vector<std::string>& environment = {}, const ChildLimits& limits = {},
    const std::function<bool()>& cancelled = {});

}
