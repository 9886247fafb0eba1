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

// The star's edge curvature: eleven key stars of eight shape coefficients c0-c7, at
// tween indexes 0, 100, ..., 1000; 1000-1099 runs from the last key back to the first.
// c2 and c3 are the inner and outer pointiness and are not part of the keys.
struct StarKey {
    Fixed c[8];
};
constexpr int kStarKeyCount = 11;
constexpr SInt32 kStarTweenRange = 1100;
extern const StarKey kStarKeys[kStarKeyCount];

// The current settings' star coefficients c0, c1, c4-c7 for the index (0-1099; above
// it they stay as they are), then an odd spike count is evened when the star is wacky.
void TweenStarKeys(SInt32 tweenIndex);

// The star tool's settings: tween index, spikes, spike percentage, wacky percentage,
// inner pointiness, outer pointiness and the panel shape kind (5).
enum StarSetting : int {
    kStarSettingTween = 0,
    kStarSettingSpikes,
    kStarSettingPercent,
    kStarSettingWacky,
    kStarSettingInner,
    kStarSettingOuter,
    kStarSettingKind,
    kStarSettingCount,
};
extern SInt16 gStarSettings[kStarSettingCount];
// The last preset chosen: the popup's item and the tool's choice.
extern SInt32 gStarPresetIndex[2];
constexpr int kStarPresetCount = 16;

// Preset n of the star tool's popup (0-15) into the current settings and gStarSettings,
// with both pointiness values 1; any other n only records the popup's item.
void ApplyStarPreset(SInt32 n);

// The star settings after a style was loaded: the index is kept, c2 and c3 come from
// the inner and outer pointiness and the other coefficients from the tween.
void SetStarTween(SInt16 tweenIndex);
