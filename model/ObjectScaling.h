// Mapping objects between two rectangles: one object, the selection, or the selection
// from one zoom percentage to the current one. The view geometry changes and the bounds
// are recomputed from it.
#pragma once

#include "model/ObjectKinds.h"

// Destination first.
void ScaleObjectBetweenRects(ObjectRecHandle h, Rect dst, Rect src);
void ScaleSelectedObjects(Rect src, Rect dst, Boolean currentStateOnly);
void RescaleSelectedObjects(SInt32 fromPercent);
void ScaleAlternateStatesBetweenRects(ObjectRecHandle h, Rect src, Rect dst);
