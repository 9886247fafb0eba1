// The current polygon preset and the star interpolation that the shape palettes set.
#pragma once

#include "platform/core/MacTypes.h"

struct PolygonShapeRec {
    SInt16 tweenIndex;
    Fixed t;        // tween value within the segment, 0 .. 100.0
    Fixed rotation; // degrees
    UInt8 secondMode;
    UInt8 pad;
    SInt16 pointCount;
    SInt16 firstVertexCount;
    SInt16 secondVertexCount;
};
extern PolygonShapeRec gPolygonShape;

// FIXME: the key polygons and stars of the palettes are not built yet; these keep the
// tween index and rotation and leave a plain polygon (a 900 or more index does nothing).
void SetPolygonTween(SInt16 tweenIndex, Fixed rotation);
void SetStarTween(SInt16 tweenIndex);
