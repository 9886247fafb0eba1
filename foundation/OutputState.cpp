#include "foundation/OutputState.h"

#include "foundation/ResetRegistry.h"

OutputState gOutputState;

void lv::reset_output_state() { gOutputState = OutputState {}; }

// Its own reset, before the printing state's, so a program without the
// writers, such as the engine's own tests, starts each test with no output under way.
const lv::RegisterReset g_reset_output_state("output state", 165, lv::reset_output_state);
