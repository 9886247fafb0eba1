#include "foundation/ResetRegistry.h"

#include <algorithm>

namespace lv {

namespace {

// Made on first use, so a registration made while another source file's globals are
// constructed finds the list ready whatever the order of construction.
std::vector<RegisteredReset>& registry()
{
    static std::vector<RegisteredReset> resets;
    return resets;
}

}

RegisterReset::RegisterReset(std::string_view name, int rank, ResetRoutine routine)
{
    if (!routine)
        return;
    registry().push_back(RegisteredReset { name, rank, routine });
}

std::vector<RegisteredReset> registered_resets()
{
    std::vector<RegisteredReset> ordered = registry();
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const RegisteredReset& a, const RegisteredReset& b) { return a.rank < b.rank; });
    return ordered;
}

void reset_registered_state()
{
    // A copy: a reset that registers another (it never should) cannot invalidate the walk.
    for (const RegisteredReset& reset : registered_resets())
        reset.routine();
}

}
