// Messages to the debugger: written to standard error and kept for tests.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>
#include <vector>

void DebugStr(ConstStr255Param debuggerMsg);
void Debugger();

namespace lv {
const std::vector<std::string>& debugger_messages();
void clear_debugger_messages();
}
