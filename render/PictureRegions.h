// The area a picture's pixels cover, as a region.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/quickdraw/Quickdraw.h"

