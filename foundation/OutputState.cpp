#include "foundation/OutputState.h"

OutputState gOutputState;

void lv::reset_output_state() { gOutputState = OutputState {}; }
