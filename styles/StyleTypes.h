// What earlier folders may use of styles/ in their own headers: its record types.
#pragma once

#include "styles/StyleRecord.h"
