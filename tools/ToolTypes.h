// What earlier folders may use of tools/ in their own headers: its record types.
#pragma once

#include "tools/PathPointSelection.h"
