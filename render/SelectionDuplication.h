// Duplicating the selection in place.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

