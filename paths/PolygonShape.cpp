/*
 * Turns the tween indexes of polygons and stars into the values that describe their outlines. A
 * polygon index becomes a pair of neighbouring side counts and a fraction between them in
 * gPolygonTween, while a star index blends two key rows into the current style settings. A preset
 * sets the star's index and figures but not its coefficients; those change when SetStarTween or
 * TweenStarKeys runs.
 */
#include "paths/PolygonShape.h"

#include <algorithm>
#include <iterator>

#include "platform/core/FixMath.h"
#include "platform/core/SafeMath.h"
#include "styles/StyleServices.h"

SInt16 gStarSettings[kStarSettingCount] { 0, 45, 40, 0, 1, 1, 5 };
SInt32 gStarPresetIndex[2] { 0, 0 };

namespace {
// The nearest Fixed of a decimal fraction, halves away from zero.
constexpr Fixed fx(double x)
{
    // The half is added away from zero because the cast truncates: -0.32 gives -20971.52, which
    // becomes -20972.
    return Fixed(x * 65536.0 + (x < 0 ? -0.5 : 0.5));
}
}

const StarKey kStarKeys[kStarKeyCount] = {
    { { 0, 0, 0, 0, 0, 0, 0, 0 } },
    { { 0, 0, 0, 0, fx(-0.32), fx(-0.32), 0, 0 } },
    { { 0, 0, 0, 0, fx(-0.71), fx(-0.71), fx(0.21), fx(0.21) } },
    { { 0, 0, 0, 0, fx(-0.32), fx(-0.32), fx(0.44), fx(0.44) } },
    { { 0, 0, 0, 0, 0, 0, fx(0.78), fx(0.78) } },
    { { 0, 0, 0, 0, fx(-0.78), fx(-0.78), fx(0.78), fx(0.78) } },
    { { fx(0.6), fx(0.6), 0, 0, fx(0.4), fx(0.4), fx(-0.2), fx(-0.2) } },
    { { fx(0.14), fx(0.14), 0, 0, fx(0.26), fx(-0.39), fx(0.26), fx(-0.39) } },
    { { fx(0.4), fx(0.4), 0, 0, fx(-0.78), fx(0.78), fx(0.78), fx(-0.78) } },
    { { fx(0.4), fx(0.4), 0, 0, fx(0.78), fx(-0.78), fx(-0.78), fx(0.78) } },
    { { fx(0.14), fx(0.14), 0, 0, fx(-0.39), fx(0.26), fx(-0.39), fx(0.26) } },
};

namespace {
// a ÷ b as 16.16, truncated toward zero (b is 16.16; a a whole number).
Fixed fixed_quotient_of(SInt32 a, Fixed b)
{
    if (b == 0)
        return 0;
    // One factor of 65536 makes the result 16.16 and the other cancels the scale of b: 50 over
    // 100.0 gives 32768, which is 0.5.
    return lv::saturating_trunc<Fixed>(double(a) * 65536.0 * 65536.0 / double(b));
}
}

void ComputePolygonTween(SInt16 tweenIndex, Fixed rotation)
{
    PolygonTweenRec& r = gPolygonTween;
    r.tweenIndex = tweenIndex;
    if (tweenIndex < 0 || tweenIndex >= 900)
        return;
    const int k = tweenIndex / 100;
    const SInt32 nA = kPolygonTweenKeySides[k];
    const SInt32 nB = kPolygonTweenKeySides[k == 8 ? 0 : k + 1];
    // The number of index units for one side more or less. Index 675 lies between 10 and 12 sides,
    // so the step is 50, the offset 75 and the quotient 1.5: 11 to 12 sides at fraction 0.5.
    const Fixed step = FixRatio(100, short(nB - nA));
    const SInt32 offset = tweenIndex - 100 * k;
    const Fixed q = fixed_quotient_of(offset, step);
    // The last segment runs down from 18 to 3, so step and q are negative and the floor matters.
    // Index 810 gives q near -1.5 and whole -2, hence 16 to 17 sides; start is 13 and the fraction
    // is -3 / -6.67 = 0.45.
    const SInt32 whole = q >> 16; // the floor of q
    r.lowerSides = UInt16((nA + whole) & 0xFF);
    r.upperSides = UInt16((nA + whole + 1) & 0xFF);
    // Rounding the start to a whole index lets exact polygons occur: index 717 is a 13-gon with
    // fraction 0, although its step began at 16.67.
    const SInt32 start = FixRound(lv::saturating_trunc<Fixed>(double(whole) * double(step)));
    r.fraction = fixed_quotient_of(offset - start, step);
    r.sides = r.fraction == 0 ? r.lowerSides : r.upperSides;
    gCurrentStyleSettings.numOfSides = UInt8(r.sides);
    r.rotation = rotation;
}

void TweenStarKeys(SInt32 tweenIndex)
{
    if (tweenIndex >= 0 && tweenIndex < kStarTweenRange) {
        const int k = int(tweenIndex / 100);
        const StarKey& a = kStarKeys[k];
        const StarKey& b = kStarKeys[(k + 1) % kStarKeyCount];
        const Fixed t = FixRatio(short(tweenIndex - 100 * k), 100);
        Fixed* c = gCurrentStyleSettings.starTween;
        // Entries 2 and 3 are left out because they hold the pointiness. Index 50 is halfway
        // between the first two keys, so c4 becomes -0.16.
        for (int i : { 0, 1, 4, 5, 6, 7 })
            c[i] = a.c[i] - lv::saturating_trunc<Fixed>((double(a.c[i]) - double(b.c[i])) * double(t) / 65536.0);
    }
    // Runs for an index out of range too, when the coefficients stay unchanged.
    MakeSpikeCountEven();
}

void ApplyStarPreset(SInt32 n)
{
    struct Preset {
        UInt8 spikes, percent;
        SInt8 wacky;
        SInt16 tween;
    };
    static constexpr Preset kPresets[kStarPresetCount] = {
        { 5, 55, 0, 0 }, { 5, 29, 0, 0 }, { 6, 58, 0, 583 }, { 7, 26, 0, 591 },
        { 13, 12, 0, 0 }, { 17, 18, 0, 108 }, { 12, 47, 29, 836 }, { 16, 27, 22, 185 },
        { 6, 89, 0, 0 }, { 10, 88, 33, 755 }, { 10, 89, 35, 213 }, { 22, 77, -22, 493 },
        { 8, 99, 0, 383 }, { 10, 60, 51, 0 }, { 10, 54, 27, 518 }, { 13, 7, 0, 300 },
    };
    gStarPresetIndex[0] = n;
    if (n < 0 || n >= kStarPresetCount)
        return;
    gStarPresetIndex[1] = n;
    const Preset& p = kPresets[n];
    CurrentStyleSettings& s = gCurrentStyleSettings;
    s.numOfSpikes = p.spikes;
    s.spikePerCent = p.percent;
    s.spikeWackyPercent = p.wacky;
    s.starTweenIndex = p.tween;
    s.innerPointiness = s.outerPointiness = 1;
    s.starInnerSharpness = s.starOuterSharpness = FixRatio(1, 100);
    // The order must match StarSetting, whose values index this array.
    const SInt16 values[kStarSettingCount] = { p.tween, p.spikes, p.percent, p.wacky, 1, 1, 5 };
    std::copy(std::begin(values), std::end(values), gStarSettings);
}

void SetStarTween(SInt16 tweenIndex)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    s.starTweenIndex = tweenIndex;
    // TweenStarKeys skips these two entries, so they are filled here.
    s.starTween[2] = s.starInnerSharpness;
    s.starTween[3] = s.starOuterSharpness;
    TweenStarKeys(tweenIndex);
}
