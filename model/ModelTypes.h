// What earlier folders may use of model/ in their own headers: its record types.
#pragma once

#include "model/ObjectKinds.h"
