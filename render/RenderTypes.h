// What earlier folders may use of render/ in their own headers: its record types.
#pragma once

#include "render/OutlinePointList.h"
#include "render/cache/RenderCacheHeader.h"
