// The current polygon of the polygon tween: which regular polygon the shape outline
// builder draws for a polygon shape. The palettes compute it from the tween index
// (palettes/shapes/PolygonShape.h); the outline builder only reads it.
#pragma once

#include "platform/core/MacTypes.h"

struct PolygonTweenRec {
    SInt16 tweenIndex;  // the index last computed
    Fixed fraction;     // between lowerSides and upperSides: 0 to just below 1
    Fixed rotation;     // degrees
    UInt8 flag;
    UInt8 pad;
    UInt16 sides;       // lowerSides when fraction is 0, else upperSides
    UInt16 lowerSides;  // side count at the start of the morph step
    UInt16 upperSides;  // lowerSides + 1
};
extern PolygonTweenRec gPolygonTween;
