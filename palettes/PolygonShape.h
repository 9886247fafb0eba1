// The polygon tween: one index from 0 to 899 describes every regular polygon from a
// triangle to 18 sides, morphing from one side count to the next, and the outline
// builder draws the polygon the record describes.
#pragma once

#include "paths/PolygonTween.h"
#include "platform/core/MacTypes.h"


// The nine key shapes of the tween: side count n at index 100 k.
constexpr int kPolygonTweenKeyCount = 9;
constexpr UInt8 kPolygonTweenKeySides[kPolygonTweenKeyCount] = { 3, 4, 5, 6, 7, 8, 10, 12, 18 };

// Computes gPolygonTween for the index: segment k (100 k .. 100 k + 99) morphs from key
// k to key k + 1 (the last segment back to the triangle). An index outside 0-899 only
// sets tweenIndex. The current settings' numOfSides becomes the record's sides.
void ComputePolygonTween(SInt16 tweenIndex, Fixed rotation);

// FIXME: the star palette's key shapes are not built yet; this keeps the star tween
// index in the current settings.
void SetStarTween(SInt16 tweenIndex);
