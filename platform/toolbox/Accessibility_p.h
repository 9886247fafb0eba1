// The toolbox's side of control accessibility: a control going away takes what answered
// for it along.
#pragma once

#include "platform/toolbox/ToolboxTypes.h"

namespace lv {
void forget_control_accessibility(ControlRef control);
}
