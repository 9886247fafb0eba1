// The one list of resets of program-wide state. Each owner of state that outlives a call
// (a window table, a settings record, a cache) registers its reset beside the reset's
// definition with one object at namespace scope:
//   const lv::RegisterReset g_reset_x("x", 120, ResetX);
// and lv::reset_registered_state() runs every registered reset, lowest rank first (equal
// ranks in the order they registered). A reset only an upper library defines is in the
// list exactly when that library is linked, so the walk never names what it cannot reach.
//
// The ranks keep the order the resets depend on: overlay contexts and floating windows
// that draw into windows go first (10, 20), before the shell closes its windows (50); the
// seeded random numbers go last (1000). A new owner takes a free rank in that order.
#pragma once

#include <string_view>
#include <vector>

namespace lv {

using ResetRoutine = void (*)();

struct RegisteredReset {
    std::string_view name;
    int rank = 0;
    ResetRoutine routine = nullptr;
};

// Registers `routine` under `name` at `rank`; one object per reset, at namespace scope in
// the source file that defines the reset.
struct RegisterReset {
    RegisterReset(std::string_view name, int rank, ResetRoutine routine);
};

// Runs every registered reset in rank order.
void reset_registered_state();

// The registered resets in the order reset_registered_state() runs them.
std::vector<RegisteredReset> registered_resets();

}
