/*
 * Moves, scales and combines short and long rectangles, with a few matrix, grey and pattern
 * helpers beside them. The rectangle routines mostly change their argument in place, using wider
 * arithmetic before storing the result. The grey patterns live in one static table, which is built
 * on first use and reached through GreyRampPattern.
 */
#include "render/RectUtilities.h"

#include "platform/core/FixMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Drops the fraction, then keeps the low 16 bits: 40000 becomes -25536 and is not held at 32767.
SInt16 narrow(double v) { return SInt16(SInt32(v)); }

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
SInt16 round_away(double v) { return SInt16(SInt32(std::round(v))); }

} // namespace

void CenterRectOnRect(Rect* r, const Rect* target)
{
    // The shift rounds down for negative values too: a spare width of 3 gives 1, but -3 gives -2.
    SInt32 dh = (SInt32(target->left) - r->left) + (((SInt32(target->right) - target->left) - (SInt32(r->right) - r->left)) >> 1);
    SInt32 dv = (SInt32(target->top) - r->top) + (((SInt32(target->bottom) - target->top) - (SInt32(r->bottom) - r->top)) >> 1);
    OffsetRect(r, SInt16(dh), SInt16(dv));
}

void CenterLongRectOnLongRect(LongRect* r, const LongRect* target)
{
    SInt64 dh = (SInt64(target->left) - r->left) + (((SInt64(target->right) - target->left) - (SInt64(r->right) - r->left)) >> 1);
    SInt64 dv = (SInt64(target->top) - r->top) + (((SInt64(target->bottom) - target->top) - (SInt64(r->bottom) - r->top)) >> 1);
    OffsetLongRect(r, SInt32(dh), SInt32(dv));
}

void OffsetLongRect(LongRect* r, SInt32 dh, SInt32 dv)
{
    r->top += dv;
    r->bottom += dv;
    r->left += dh;
    r->right += dh;
}

// Steps by whole widths and heights, as in a grid: a rectangle 20 wide with hCount 3 moves 60 to
// the right, and negative counts move it back.
void OffsetRectBySize(Rect* r, SInt16 hCount, SInt16 vCount)
{
    SInt32 w = SInt32(r->right) - r->left;
    SInt32 h = SInt32(r->bottom) - r->top;
    OffsetRect(r, SInt16(w * hCount), SInt16(h * vCount));
}

// The offset is found by converting the point (0, 0), so the result depends on the current port;
// the size does not change.
void GlobalToLocalRect(Rect* r)
{
    Point origin { 0, 0 };
    GlobalToLocal(&origin);
    OffsetRect(r, origin.h, origin.v);
}

// Rounds so that the result covers the whole divided area: top 5 and bottom 11 divided by 4 give 1
// and 3. A divisor of 0 leaves that direction alone.
void DivideRectOutward(Rect* r, SInt16 hDivisor, SInt16 vDivisor)
{
    if (vDivisor != 0) {
        float v = float(vDivisor);
        r->top = narrow(std::floor(float(r->top) / v));
        r->bottom = narrow(std::ceil(float(r->bottom) / v));
    }
    if (hDivisor != 0) {
        float h = float(hDivisor);
        r->left = narrow(std::floor(float(r->left) / h));
        r->right = narrow(std::ceil(float(r->right) / h));
    }
}

// Each edge is rounded by itself, so rectangles that touch still touch afterwards, but sizes can
// vary: 1 to 4 scaled by 0.5 becomes 1 to 2.
void ScaleRectRounded(Rect* r, double hFactor, double vFactor)
{
    r->top = round_away(r->top * vFactor);
    r->bottom = round_away(r->bottom * vFactor);
    r->left = round_away(r->left * hFactor);
    r->right = round_away(r->right * hFactor);
}

void MapRectLinear(Rect* r, double hScale, double vScale, double hOffset, double vOffset)
{
    r->top = round_away(r->top * vScale + vOffset);
    r->bottom = round_away(r->bottom * vScale + vOffset);
    r->left = round_away(r->left * hScale + hOffset);
    r->right = round_away(r->right * hScale + hOffset);
}

void GetLongRectCenter(LongPoint* out, const LongRect* r)
{
    out->v = SInt32(r->top + ((SInt64(r->bottom) - r->top) >> 1));
    out->h = SInt32(r->left + ((SInt64(r->right) - r->left) >> 1));
}

void InsetLongRect(LongRect* r, SInt32 dh, SInt32 dv)
{
    r->left += dh;
    r->right -= dh;
    r->top += dv;
    r->bottom -= dv;
}

void UnionLongRect(const LongRect* a, const LongRect* b, LongRect* out)
{
    // Built in a local first, so out may be the same record as a or b.
    LongRect u { std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom),
        std::max(a->right, b->right) };
    *out = u;
}

// Takes only the top of r: the point starts directly above or below the centre at that height and
// is then turned about it.
void MakeRotatedFixedPoint(MyFixedPoint* out, Fixed centreV, Fixed centreH, const Rect* r, Fixed degrees)
{
    out->h = centreH;
    out->v = Long2Fix(r->top);
    RotateFixedPointAboutCenter(out, centreV, centreH, degrees);
}

void MultiplyMatrix3x3(const double a[9], const double b[9], double result[9])
{
    // Collected here first, so result may be the same array as a or b.
    double t[9];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            t[row * 3 + col] = a[row * 3] * b[col] + a[row * 3 + 1] * b[3 + col] + a[row * 3 + 2] * b[6 + col];
    std::memcpy(result, t, sizeof t);
}

// Scales 0..max to 0..65535: 128 of 255 gives 32896. The value should not exceed max, and the
// 32-bit product wraps above 65537.
void SetGrayRGBColor(RGBColor* out, UInt32 value, UInt32 max)
{
    UInt16 c = max ? UInt16((value * 65535u) / max) : 0;
    *out = { c, c, c };
}

SInt32 CountClearPatternBits(const Pattern* pattern)
{
    SInt32 set = 0;
    for (UInt8 byte : pattern->pat)
        set += std::popcount(unsigned(byte));
    return 64 - set;
}

// Dividing by 64 drops the fraction, so 32 clear bits give 50 and a single one gives 1.
SInt32 PatternWhitePercent(const Pattern* pattern) { return (CountClearPatternBits(pattern) * 100) >> 6; }

// The result is a percentage in Fixed, not a share of 1: 32 clear bits give 50.0, stored as 50 *
// 65536.
Fixed PatternToGrayLevel(const Pattern* pattern)
{
    double share = double(Long2Fix(CountClearPatternBits(pattern))) * 100.0 / double(Long2Fix(64));
    return Fixed(share * 65536.0);
}

Pattern* gPatternTable;

namespace {

// The 8 x 8 ordered-dither thresholds: a level sets the cells below it, so each grey
// contains every lighter one and the dots spread evenly.
constexpr UInt8 kBayer8[8][8] = {
    { 0, 32, 8, 40, 2, 34, 10, 42 },
    { 48, 16, 56, 24, 50, 18, 58, 26 },
    { 12, 44, 4, 36, 14, 46, 6, 38 },
    { 60, 28, 52, 20, 62, 30, 54, 22 },
    { 3, 35, 11, 43, 1, 33, 9, 41 },
    { 51, 19, 59, 27, 49, 17, 57, 25 },
    { 15, 47, 7, 39, 13, 45, 5, 37 },
    { 63, 31, 55, 23, 61, 29, 53, 21 },
};

Pattern grey_pattern(int level)
{
    // Level 0 is white, 63 solid: the number of set cells grows from 0 to 64.
    int cells = (level * 64 + 31) / 63;
    // Level 1 gives one cell, so only the top-left bit is set; level 32 gives 33 cells. Column 0
    // is the high bit, 0x80, the leftmost pixel in QuickDraw.
    Pattern p {};
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (kBayer8[row][col] < cells)
                p.pat[row] = UInt8(p.pat[row] | (0x80 >> col));
    return p;
}

} // namespace

Boolean InitPatternTable()
{
    if (gPatternTable)
        return true;
    static Pattern table[kPatternTableEntries];
    // Entries that are not filled below stay zero, which is a white pattern.
    std::memset(table, 0, sizeof table);
    std::memset(table[kBandPatternEntry].pat, 0xFF, 8);
    for (int level = 0; level < kGreyRampLevels; ++level)
        table[kGreyRampFirstEntry + level] = grey_pattern(level);
    // Set last, because a non-null pointer is what tells later calls that the table is complete.
    gPatternTable = table;
    return true;
}

const Pattern* GreyRampPattern(SInt32 level)
{
    InitPatternTable();
    // Levels outside the ramp take its first or last pattern, which keeps the index inside the
    // ramp's entries.
    level = std::clamp<SInt32>(level, 0, kGreyRampLevels - 1);
    return &gPatternTable[kGreyRampFirstEntry + level];
}
