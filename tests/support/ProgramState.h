// The one reset of program-wide state between tests. Every fixture of a program test
// calls it in SetUp (and in TearDown when it leaves objects behind), so a test program
// passes whole and in any order. A global that tests can change belongs to a reset its
// owner registers beside it (foundation/ResetRegistry.h), never to a test's own clean-up.
// The reset walks the resets of the libraries the test program links: the engine's tests
// link the engine alone, so this header names nothing above it (the owners' headers, which
// test sources read and set between resets, come with the precompiled headers).
#pragma once

#include "foundation/ResetRegistry.h"

#include <cstdlib>

namespace lv::test {

inline void reset_program_state()
{
    // Windows are made as ctest makes them, also when a test program is run by hand: on
    // Qt's offscreen platform unless a platform was chosen (read when the first window
    // starts the Qt application).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    lv::reset_registered_state();
}

}
