// What earlier folders may call in text/. A folder earlier in the subsystem order
// includes this header, never the inner headers.
#pragma once

#include "text/ATSUIAttributes.h"
#include "text/FontLookup.h"
