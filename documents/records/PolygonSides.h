// The polygon tween index that shows a regular polygon of an exact side count, as older
// styles that kept only the side count and the polygon palette's sides slider need it.
#pragma once

#include "platform/core/MacTypes.h"

// 3-8 sides sit on the tween's keys (0-500); 9 and 11 half way between 8, 10 and 12;
// 13-17 in sixths between 12 and 18 (800). Any other count gives 0.
SInt16 PolygonTweenIndexForSides(SInt32 sides);
