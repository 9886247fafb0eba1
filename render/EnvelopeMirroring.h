// Mirroring the active object's envelope about the middle of its bounds.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

