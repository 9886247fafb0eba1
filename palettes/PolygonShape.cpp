/*
 * Turns a tween index into two neighbouring side counts and the fraction between them, using the
 * number of index steps that one added side takes. The results go to gPolygonTween, and the side
 * count also to the current settings.
 */
#include "palettes/PolygonShape.h"

#include "platform/core/FixMath.h"
#include "platform/core/SafeMath.h"
#include "styles/CurrentStyleSettings.h"

namespace {
// a ÷ b as 16.16, truncated toward zero (b is 16.16; a a whole number).
Fixed fixed_quotient_of(SInt32 a, Fixed b)
{
    if (b == 0)
        return 0;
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
    const Fixed step = FixRatio(100, short(nB - nA));
    const SInt32 offset = tweenIndex - 100 * k;
    const Fixed q = fixed_quotient_of(offset, step);
    // Index 675 lies between 10 and 12 sides: step 50, offset 75, q 1.5, so lowerSides is 11,
    // upperSides 12 and fraction 25 / 50 = 0.5. The last segment has a negative step, so the
    // floor, not truncation, keeps its fraction from going negative.
    const SInt32 whole = q >> 16; // the floor of q
    r.lowerSides = UInt16((nA + whole) & 0xFF);
    r.upperSides = UInt16((nA + whole + 1) & 0xFF);
    const SInt32 start = FixRound(lv::saturating_trunc<Fixed>(double(whole) * double(step)));
    r.fraction = fixed_quotient_of(offset - start, step);
    r.sides = r.fraction == 0 ? r.lowerSides : r.upperSides;
    gCurrentStyleSettings.numOfSides = UInt8(r.sides);
    r.rotation = rotation;
}

void SetStarTween(SInt16 tweenIndex)
{
    gCurrentStyleSettings.starTweenIndex = tweenIndex;
}
