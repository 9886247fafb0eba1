/*
 * Arithmetic on the 8-bit mask planes of an object's cache, where 0 means fully covered and 255
 * means empty, with conversions to and from the 4-, 16- and 32-bit planes beside them. Most
 * operations take their size from plane8 and run a small per-pixel function through each_pixel or
 * a loop of the same shape, changing the destination plane in place. The measuring functions turn
 * a plane into counts or bounds, and the table builders turn such ranges into 256-entry maps that
 * MapPlaneThroughTable applies. ApplyLevels, AutoLevels and PaintOpacityRamp build their map in
 * the cache's one levelTable, so each overwrites what the one before left there. PaintOpacityRamp
 * draws a black to white ramp into slot 3 and then maps it to the opacity levels.
 */
#include "render/composite/MaskOperations.h"

#include "foundation/BusyCursorState.h"
#include "foundation/QDStateSavers.h"
#include "paths/PathGeometry.h"
#include "paths/SampledEdges.h"
#include "platform/core/FixMath.h"
#include "platform/core/Time.h"
#include "render/cache/ObjectCache.h"
#include "render/composite/PixelCompositing.h"
#include "render/RectUtilities.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

// Set before the pattern is loaded, so it names the last pattern asked for even when the load
// failed.
SInt16 gLastOpacityPattern;
// When non-zero, a ramp painted from a pattern has its pure black and pure white exchanged before
// it is mapped to opacity levels.
UInt8 gMaskStartsBlack;

namespace {

struct Geometry {
    SInt32 width;
    SInt32 height;
    SInt32 rowBytes;
};

// The planes walked by the 8-bit operations; the geometry must fit the row bytes.
Geometry plane8(const CObjectCache* c)
{
    // Negative sizes become 0, so the unsigned row arithmetic in the loops starts from sizes that
    // cannot wrap.
    Geometry g { std::max<SInt32>(c->PlaneWidth(), 0), std::max<SInt32>(c->PlaneHeight(), 0), c->rowBytes8 };
    assert(g.width <= g.rowBytes || g.height == 0);
    // Where assert is compiled out, a plane wider than its rows is treated as having no rows, so
    // the loops write nothing instead of running into the next row.
    if (g.width > g.rowBytes)
        g.height = 0;
    return g;
}

void spin()
{
    if (gBusyCursorActive)
        SpinBusyCursor();
}

// The row loops of the plane operations: plain integer arithmetic on bytes, which the
// compiler turns into vector code (checking at run time that the rows do not overlap).
// They stay out of line: inlined into a caller, a loop would take the caller's options
// and stay scalar.
#if defined(__clang__)
#define LV_PLANE_LOOP __attribute__((noinline))
#else
#define LV_PLANE_LOOP __attribute__((noinline, optimize("tree-vectorize")))
#endif

template<typename F>
LV_PLANE_LOOP void row_of_none(UInt8* d, SInt32 n, F f)
{
    for (SInt32 x = 0; x < n; ++x)
        d[x] = f(d[x], UInt8(0), UInt8(0));
}

template<typename F>
LV_PLANE_LOOP void row_of_one(UInt8* d, const UInt8* a, SInt32 n, F f)
{
    for (SInt32 x = 0; x < n; ++x)
        d[x] = f(d[x], a[x], UInt8(0));
}

template<typename F>
LV_PLANE_LOOP void row_of_two(UInt8* d, const UInt8* a, const UInt8* b, SInt32 n, F f)
{
    for (SInt32 x = 0; x < n; ++x)
        d[x] = f(d[x], a[x], b[x]);
}

// Applies f(dst, src...) to every pixel of the planes, row by row (a missing source reads
// as 0).
template<typename F>
void each_pixel(const CObjectCache* c, UInt8* d, const UInt8* a, const UInt8* b, F f)
{
    // A source may be the destination plane itself: a pixel depends on the bytes at its own
    // position alone, and these are read before the result is stored. The in-place table mapping
    // in ApplyLevels relies on this.
    Geometry g = plane8(c);
    for (SInt32 y = 0; y < g.height; ++y) {
        spin();
        std::size_t row = std::size_t(y) * std::size_t(g.rowBytes);
        UInt8* dr = d + row;
        // With b alone, the destination row fills the unused first source of row_of_two, and the
        // wrapper hands f a 0 in its place.
        if (a && b)
            row_of_two(dr, a + row, b + row, g.width, f);
        else if (a)
            row_of_one(dr, a + row, g.width, f);
        else if (b)
            row_of_two(dr, d + row, b + row, g.width, [&f](UInt8 dv, UInt8, UInt8 bv) { return f(dv, UInt8(0), bv); });
        else
            row_of_none(dr, g.width, f);
    }
}

UInt8 one_mask(UInt8 dv, UInt8 s, UInt8 m)
{
    // The two ends are answered exactly because the mix below divides by 256, not 255. Without the
    // test for 255, a fully protected pixel of 200 would become 199 and lose a level on each
    // further pass. In between, d = 200, s = 100 and m = 128 give (25600 + 12700) >> 8 = 149.
    if (m == 0)
        return s;
    if (m == 255)
        return dv;
    return UInt8((dv * m + s * (255 - m)) >> 8);
}

UInt8 two_masks(UInt8 dv, UInt8 s, UInt8 a, UInt8 b)
{
    // One mask at 255 is enough to keep the destination. Past this test the old destination value
    // no longer counts: the result is made from the source and the two masks.
    if (a == 255 || b == 255)
        return dv;
    if (a == 0 && b == 0)
        return s;
    if (a == 0)
        return UInt8(s + ((b * (255 - s)) >> 8));
    if (b == 0)
        return UInt8((s * (255 - a)) >> 8);
    // The masks are first joined into one, then the source is lifted toward 255 by it. For a = b =
    // 128 the joined value is 128 + 63 = 191, and a source of 0 becomes 190.
    return UInt8(s + (((b + ((a * (255 - b)) >> 8)) * (255 - s)) >> 8));
}

// Here the destination value is also the mask. Covered pixels take the source, empty ones stay
// empty, and a soft edge stays soft: v = 128 with s = 100 gives (32640 + 12700) >> 8 = 177.
UInt8 own_mask(UInt8 v, UInt8 s)
{
    if (v == 0)
        return s;
    if (v == 255)
        return v;
    return UInt8((v * 255 + s * (255 - v)) >> 8);
}

// 1, 2 and 3 pick the red, green and blue bytes of a 32-bit QuickDraw pixel; any other number
// picks the top byte.
int shift_of(SInt32 channel)
{
    switch (channel) {
    case 1:
        return 16;
    case 2:
        return 8;
    case 3:
        return 0;
    default:
        return 24;
    }
}

// An edge profile without height (none drawn yet) would flatten every ramp to its start
// level; such a profile reshapes nothing.
bool curve_is_flat()
{
    // The count is raised to at least 1 so that the first point is not compared with itself. The
    // heights of the first and last points alone decide, not the points between them.
    const SInt16 n = std::clamp<SInt16>(gEdgeSampleCount, 1, kMaxEdgeSamples);
    return gTopEdgePoints[0].v == gTopEdgePoints[n].v;
}

Fixed curve(Fixed t)
{
    if (curve_is_flat())
        return t;
    // r starts as t, so if the lookup leaves it untouched the position passes through unreshaped.
    Fixed r = t;
    EdgeCrossingRatio(t, &r);
    return r;
}

// The levels table stretching lo … hi to the whole range through `shape`.
template<typename Shape>
void fill_levels_table(UInt8 table[256], SInt32 lo, SInt32 hi, Shape shape)
{
    for (SInt32 i = 0; i <= lo; ++i)
        table[i] = 0;
    // lo itself maps to 0 and hi to 255, so this loop runs strictly between them and hi - lo is at
    // least 2 when it divides. With lo = 50, hi = 150 and a flat profile, level 100 is halfway,
    // 127.5, and rounds to 128.
    for (SInt32 i = lo + 1; i < hi; ++i)
        table[i] = UInt8(std::clamp<SInt32>(FixRound(255 * shape(FixRatio(short(i - lo), short(hi - lo)))), 0, 255));
    // This runs last, so when hi is not above lo it overwrites part of the zeros and the table
    // becomes a plain step: lo = hi = 40 sends 0 to 39 to 0 and 40 upward to 255.
    for (SInt32 i = hi; i < 256; ++i)
        table[i] = 255;
}

// The levels of a plane that already spans the whole range under a flat profile, the
// usual case (a mask with empty and covered pixels): made once, and whether it changes
// any level at all.
struct WholeRangeLevels {
    UInt8 table[256];
    bool identity = true;
    WholeRangeLevels()
    {
        fill_levels_table(table, 0, 255, [](Fixed t) { return t; });
        // Stays true only if all 256 entries map to themselves after the fixed-point rounding,
        // which is what lets ApplyLevels skip the plane.
        for (int i = 0; i < 256; ++i)
            identity = identity && table[i] == i;
    }
};

const WholeRangeLevels* whole_range_levels(SInt32 lo, SInt32 hi)
{
    static const WholeRangeLevels kLevels;
    // The table is built once, but the profile is tested on each call because the edge points are
    // globals that can change between renders. A null result tells the caller to compute its own
    // table.
    return lo <= 0 && hi >= 255 && curve_is_flat() ? &kLevels : nullptr;
}

} // namespace

// ---- Copies and fills through masks ------------------------------------------------------

void CopyThroughMask(const CObjectCache* c, const UInt8* s, const UInt8* mask, UInt8* d, Boolean invert)
{
    Geometry g = plane8(c);
    for (SInt32 y = 0; y < g.height; ++y) {
        spin();
        std::size_t row = std::size_t(y) * std::size_t(g.rowBytes);
        for (SInt32 x = 0; x < g.width; ++x) {
            // invert turns the mask round for this read only; the mask plane is not changed.
            UInt8 m = invert ? UInt8(255 - mask[row + x]) : mask[row + x];
            d[row + x] = one_mask(d[row + x], s[row + x], m);
        }
    }
}

void CopyThroughTwoMasks(const CObjectCache* c, const UInt8* s, const UInt8* a, const UInt8* b, UInt8* d, Boolean invert)
{
    Geometry g = plane8(c);
    for (SInt32 y = 0; y < g.height; ++y) {
        spin();
        std::size_t row = std::size_t(y) * std::size_t(g.rowBytes);
        for (SInt32 x = 0; x < g.width; ++x) {
            UInt8 av = invert ? UInt8(255 - a[row + x]) : a[row + x];
            UInt8 bv = invert ? UInt8(255 - b[row + x]) : b[row + x];
            d[row + x] = two_masks(d[row + x], s[row + x], av, bv);
        }
    }
}

void CopyThroughOwnMask(const CObjectCache* c, const UInt8* s, UInt8* d)
{
    each_pixel(c, d, s, nullptr, [](UInt8 v, UInt8 sv, UInt8) { return own_mask(v, sv); });
}

void CopyThroughMasks(const CObjectCache* c, const UInt8* s, UInt8* a, UInt8* b, UInt8* d, Boolean invert, Boolean twoMasks)
{
    // A mask that is also the destination needs the own-mask form. For v = 128 and s = 100 the
    // ordinary mix would give 113, more covered than the mask itself, where own_mask gives 177.
    // With two masks that form is taken only when both are the destination. The own-mask form does
    // not look at invert.
    if (!twoMasks && a != d)
        CopyThroughMask(c, s, a, d, invert);
    else if (twoMasks && !(a == b && b == d))
        CopyThroughTwoMasks(c, s, a, b, d, invert);
    else
        CopyThroughOwnMask(c, s, d);
}

void FillLevelThroughMask(const CObjectCache* c, UInt8 level, const UInt8* mask, UInt8* d, Boolean invert)
{
    if (invert)
        each_pixel(c, d, mask, nullptr, [level](UInt8 v, UInt8 m, UInt8) { return one_mask(v, level, UInt8(255 - m)); });
    else
        each_pixel(c, d, mask, nullptr, [level](UInt8 v, UInt8 m, UInt8) { return one_mask(v, level, m); });
}

void FillLevelThroughTwoMasks(const CObjectCache* c, UInt8 level, const UInt8* a, const UInt8* b, UInt8* d, Boolean invert)
{
    each_pixel(c, d, a, b, [&](UInt8 v, UInt8 av, UInt8 bv) {
        return two_masks(v, level, invert ? UInt8(255 - av) : av, invert ? UInt8(255 - bv) : bv);
    });
}

void FillLevelThroughOwnMask(const CObjectCache* c, UInt8 level, UInt8* d)
{
    each_pixel(c, d, nullptr, nullptr, [level](UInt8 v, UInt8, UInt8) { return own_mask(v, level); });
}

void FillLevelThroughMasks(const CObjectCache* c, SInt32 percent, UInt8* a, UInt8* b, UInt8* d, Boolean invert, Boolean twoMasks)
{
    // The percentage is limited before the conversion to a level. The choice of form below follows
    // the same aliasing rule as CopyThroughMasks, with a constant level in place of a source
    // plane.
    UInt8 level = PercentToLevel(std::clamp<SInt32>(percent, 0, 100));
    if (!twoMasks && a != d)
        FillLevelThroughMask(c, level, a, d, invert);
    else if (twoMasks && !(a == b && b == d))
        FillLevelThroughTwoMasks(c, level, a, b, d, invert);
    else
        FillLevelThroughOwnMask(c, level, d);
}

// ---- Point operations ----------------------------------------------------------------------

void BlendMasksXnor(const CObjectCache* c, UInt8* d, const UInt8* s)
{
    // Pixels at the same extreme give 255 and pixels at opposite extremes give 0. The division is
    // by 255 rather than a shift, so both of these come out exact.
    each_pixel(c, d, s, nullptr, [](UInt8 dv, UInt8 sv, UInt8) { return UInt8(((255 - sv) * (255 - dv) + sv * dv) / 255); });
}

void ScreenPlanes(const CObjectCache* c, const UInt8* a, UInt8* d)
{
    // Raises d toward 255 by a and never lowers it: 128 with 128 gives 128 + 63 = 191. The shift
    // rounds down, so a = 255 over d = 0 ends at 254.
    each_pixel(c, d, a, nullptr, [](UInt8 dv, UInt8 av, UInt8) { return UInt8(dv + ((av * (255 - dv)) >> 8)); });
}

void DarkenPlaneBy(const CObjectCache* c, const UInt8* a, UInt8* d)
{
    each_pixel(c, d, a, nullptr, [](UInt8 dv, UInt8 av, UInt8) { return UInt8(dv - ((av * (255 - dv)) >> 8)); });
}

void AddInverseProduct(const CObjectCache* c, const UInt8* a, UInt8* d)
{
    if (!a || !d)
        return;
    // Takes the area covered by a out of d. Where a is 255 nothing is added and d stays; where a
    // is 0 a covered pixel rises from 0 to 254; a soft edge of a raises d in part.
    each_pixel(c, d, a, nullptr, [](UInt8 dv, UInt8 av, UInt8) { return UInt8(dv + (((255 - av) * (255 - dv)) >> 8)); });
}

void AddInverseProductOfTwo(const CObjectCache* c, const UInt8* a, const UInt8* b, UInt8* d)
{
    each_pixel(c, d, a, b, [](UInt8 dv, UInt8 av, UInt8 bv) -> UInt8 {
        if (av < 255 && bv < 255) {
            if (av == 0 && bv == 0)
                return 255;
            return UInt8(dv + (((255 - av) * (255 - bv)) >> 8));
        }
        return dv;
    });
}

void DifferencePlanes(const CObjectCache* c, const UInt8* a, const UInt8* b, UInt8* d)
{
    each_pixel(c, d, a, b, [](UInt8, UInt8 av, UInt8 bv) { return UInt8(std::abs(int(av) - int(bv))); });
}

void OverlayPlanes(const CObjectCache* c, const UInt8* a, const UInt8* b, UInt8* d)
{
    each_pixel(c, d, a, b, [](UInt8 dv, UInt8 av, UInt8 bv) -> UInt8 {
        if (av == 0)
            return dv;
        if (av <= 126)
            return UInt8((av * bv) >> 7);
        return UInt8(255 - (((av - 127) * (255 - bv)) >> 7));
    });
}

void MinPlanes(const CObjectCache* c, const UInt8* s, UInt8* d)
{
    // As 0 is covered, the smaller value is the more covered one, so this unites two masks.
    // MaxPlanes is the counterpart that leaves their common area.
    each_pixel(c, d, s, nullptr, [](UInt8 dv, UInt8 sv, UInt8) { return std::min(dv, sv); });
}

void MaxPlanes(const CObjectCache* c, const UInt8* s, UInt8* d)
{
    each_pixel(c, d, s, nullptr, [](UInt8 dv, UInt8 sv, UInt8) { return std::max(dv, sv); });
}

void ClearWhereNotAbove(const CObjectCache* c, const UInt8* s, UInt8* d)
{
    // Equality clears too: d = 90 is kept against s = 89 but becomes 0 against s = 90.
    each_pixel(c, d, s, nullptr, [](UInt8 dv, UInt8 sv, UInt8) { return dv <= sv ? UInt8(0) : dv; });
}

void InvertPlane(const CObjectCache* c, UInt8* d)
{
    each_pixel(c, d, nullptr, nullptr, [](UInt8 dv, UInt8, UInt8) { return UInt8(255 - dv); });
}

void SwapBlackAndWhite(const CObjectCache* c, UInt8* d)
{
    // Only the two end levels change places; greys keep their value, unlike in InvertPlane, so
    // soft edges are not turned round.
    each_pixel(c, d, nullptr, nullptr, [](UInt8 dv, UInt8, UInt8) { return dv == 0 ? UInt8(255) : dv == 255 ? UInt8(0) : dv; });
}

void MapPlaneThroughTable(const CObjectCache* c, const UInt8* s, UInt8* d, const UInt8 table[256])
{
    each_pixel(c, d, s, nullptr, [&](UInt8, UInt8 sv, UInt8) { return table[sv]; });
}

void AddToPlane(const CObjectCache* c, UInt8* d, UInt8 n)
{
    // The sum is made in int and then limited, so 250 + 10 ends at 255 rather than wrapping to 4.
    each_pixel(c, d, nullptr, nullptr, [&](UInt8 dv, UInt8, UInt8) { return dv < 255 ? UInt8(std::min(dv + n, 255)) : dv; });
}

void SubtractFromPlane(const CObjectCache* c, UInt8* d, UInt8 n)
{
    each_pixel(c, d, nullptr, nullptr, [&](UInt8 dv, UInt8, UInt8) { return dv > 0 ? UInt8(std::max(dv - n, 0)) : dv; });
}

void StretchPlaneContrast(const CObjectCache* c, const UInt8* s, UInt8* d, Boolean offsetForm, Boolean plainOutput, SInt32 offset)
{
    // The exclusive-or with 255 is the same as 255 minus the value, so without plainOutput the
    // stretched result comes out inverted.
    const UInt8 flip = plainOutput ? 0 : 255;
    auto stretch = [flip](SInt32 t) { return UInt8(std::min<SInt32>(t, 255) ^ flip); };
    // The offset form measures how far s lies below offset + 128. With offset 0, s = 100 gives 2 *
    // 28 + 1 = 57 and s = 128 gives 1. For s = 129 the difference is negative, and the bit mask
    // turns it into a large positive number that is then limited to 255. The other form gives 201
    // for s = 100 and reaches 255 from s = 127 on.
    if (offsetForm)
        each_pixel(c, d, s, nullptr,
            [offset, stretch](UInt8, UInt8 sv, UInt8) { return stretch(((2 * (offset + 128 - sv)) & 131070) + 1); });
    else
        each_pixel(c, d, s, nullptr, [stretch](UInt8, UInt8 sv, UInt8) { return stretch(2 * sv + 1); });
}

void ClearBelowHalf(const CObjectCache* c, UInt8* d)
{
    each_pixel(c, d, nullptr, nullptr, [](UInt8 dv, UInt8, UInt8) { return dv < 128 ? UInt8(0) : dv; });
}

void ClearAboveHalf(const CObjectCache* c, UInt8* d)
{
    // 127 is cleared here and in ClearBelowHalf as well, so of two copies split by this pair
    // neither keeps the middle level.
    each_pixel(c, d, nullptr, nullptr, [](UInt8 dv, UInt8, UInt8) { return dv > 126 ? UInt8(0) : dv; });
}

void FillPlane(const CObjectCache* c, UInt8 value, UInt8* d)
{
    Geometry g = plane8(c);
    // Fills the rows over their full row bytes, including the padding past the width, which the
    // per-pixel operations leave alone. If plane8 refused the geometry the size is 0 and nothing
    // is written.
    std::memset(d, value, std::size_t(g.height) * std::size_t(g.rowBytes));
}

void FillPlaneBorder(const CObjectCache* c, UInt8 value, UInt8* d, SInt32 m)
{
    Geometry g = plane8(c);
    // A plane no taller than the border is left untouched, not filled. A border of 0 passes this
    // test and writes nothing.
    if (g.height <= m || m < 0)
        return;
    // Limiting the border to the width keeps the right-hand fill from starting before its row. A
    // plane 5 wide with a border of 10 is still filled completely, since 5 pixels from the left
    // already cover each row.
    m = std::min(m, g.width);
    for (SInt32 y = 0; y < g.height; ++y) {
        spin();
        UInt8* row = d + std::size_t(y) * std::size_t(g.rowBytes);
        if (y < m || y >= g.height - m) {
            std::memset(row, value, std::size_t(g.width));
        } else {
            std::memset(row, value, std::size_t(m));
            std::memset(row + g.width - m, value, std::size_t(m));
        }
    }
}

void FillPlaneTopAndBottom(const CObjectCache* c, UInt8 value, UInt8* d, SInt32 m)
{
    Geometry g = plane8(c);
    if (m < 1 || g.height <= m)
        return;
    for (SInt32 y = 0; y < g.height; ++y)
        if (y < m || y >= g.height - m)
            std::memset(d + std::size_t(y) * std::size_t(g.rowBytes), value, std::size_t(g.width));
}

void CopyPlane(const CObjectCache* c, const UInt8* s, UInt8* d)
{
    Geometry g = plane8(c);
    for (SInt32 y = 0; y < g.height; ++y) {
        spin();
        std::size_t row = std::size_t(y) * std::size_t(g.rowBytes);
        // The planes must be different ones, since memcpy does not allow overlap. Padding bytes
        // past the width are not copied.
        std::memcpy(d + row, s + row, std::size_t(g.width));
    }
}

// ---- Depth conversions ------------------------------------------------------------------

namespace {

// One row of 4-bit levels (two a byte, the high nibble first) as wider samples: out(level)
// gives a sample, store(dst, sample) puts it.
template<typename T, typename Out, typename Store>
LV_PLANE_LOOP void expand_nibbles(const UInt8* s, T* d, SInt32 width, Out out, Store store)
{
    const SInt32 pairs = width / 2;
    for (SInt32 i = 0; i < pairs; ++i) {
        const UInt8 byte = s[i];
        store(d[2 * i], out(UInt8(byte >> 4)));
        store(d[2 * i + 1], out(UInt8(byte & 0x0F)));
    }
    // An odd width ends on half a byte. For width 5 the loop takes four pixels from bytes 0 and 1,
    // and the fifth comes from the high half of byte 2.
    if (width & 1)
        store(d[width - 1], out(UInt8(s[pairs] >> 4)));
}

} // namespace

void ExpandPlane4To8(const CObjectCache* c, const UInt8* s, UInt8* d, Boolean ascending, Boolean minOnly)
{
    Geometry g = plane8(c);
    SInt32 rb4 = c->rowBytes4;
    // A 4-bit row holds two pixels a byte. If it is too short for the width, the destination stays
    // as it was.
    if (g.width > rb4 * 2)
        return;
    // Multiplying by 17 spreads 0 to 15 over exactly 0 to 255, so 8 becomes 136. Without ascending
    // the result is inverted, making 8 into 119 and 0 into 255.
    const UInt8 flip = ascending ? 0 : 255;
    auto out = [flip](UInt8 v) { return UInt8((17 * v) ^ flip); };
    for (SInt32 y = 0; y < g.height; ++y) {
        spin();
        const UInt8* sr = s + std::size_t(y) * std::size_t(rb4);
        UInt8* dr = d + std::size_t(y) * std::size_t(g.rowBytes);
        // Keeping the smaller value adds the expanded mask to the coverage already in d instead of
        // replacing it.
        if (minOnly)
            expand_nibbles(sr, dr, g.width, out, [](UInt8& to, UInt8 v) { to = std::min(to, v); });
        else
            expand_nibbles(sr, dr, g.width, out, [](UInt8& to, UInt8 v) { to = v; });
    }
}

void ExpandPlane4To16(const CObjectCache* c, const UInt8* s, UInt16* d, Boolean ascending)
{
    Geometry g = plane8(c);
    SInt32 rb4 = c->rowBytes4;
    // Row bytes of the 16-bit slot, halved to count pixels, because d is indexed as UInt16.
    SInt32 rb16 = c->SlotRowBytes(25) / 2;
    if (g.width > rb4 * 2 || g.width > rb16)
        return;
    // 4369 * 15 is 65535, so the 16 levels cover the full 16-bit range with both ends exact: 8
    // becomes 34952, or 30583 when inverted.
    const UInt16 flip = ascending ? 0 : 65535;
    auto out = [flip](UInt8 v) { return UInt16((4369 * v) ^ flip); };
    for (SInt32 y = 0; y < g.height; ++y) {
        spin();
        const UInt8* sr = s + std::size_t(y) * std::size_t(rb4);
        UInt16* dr = d + std::size_t(y) * std::size_t(rb16);
        expand_nibbles(sr, dr, g.width, out, [](UInt16& to, UInt16 v) { to = v; });
    }
}

namespace {
// Walks a 16- or 32-bit plane (its row bytes from slot 25 or slot 10) beside the 8-bit
// planes: f(index in the wide plane, index in the 8-bit plane).
template<typename F>
void each_wide(const CObjectCache* c, int slot, int bytesPerPixel, F f)
{
    Geometry g = plane8(c);
    // The wide plane has its own row length, so the two indexes are worked out separately. If its
    // rows are too short for the width, no pixel is visited and the caller's plane stays
    // unchanged.
    SInt32 rowPixels = c->SlotRowBytes(slot) / bytesPerPixel;
    if (g.width > rowPixels)
        return;
    for (SInt32 y = 0; y < g.height; ++y) {
        spin();
        for (SInt32 x = 0; x < g.width; ++x)
            f(std::size_t(y) * std::size_t(rowPixels) + std::size_t(x), std::size_t(y) * std::size_t(g.rowBytes) + std::size_t(x));
    }
}
template<typename F>
void each16(const CObjectCache* c, F f) { each_wide(c, 25, 2, f); }
template<typename F>
void each32(const CObjectCache* c, F f) { each_wide(c, 10, 4, f); }
}

namespace {

LV_PLANE_LOOP void high_bytes(const UInt16* s, UInt8* d, SInt32 n)
{
    // Keeps the high byte without rounding, which exactly undoes the multiplication by 257 in
    // ExpandPlane8To16.
    for (SInt32 x = 0; x < n; ++x)
        d[x] = UInt8(s[x] >> 8);
}

} // namespace

void ReducePlane16To8(const CObjectCache* c, const UInt16* s, UInt8* d)
{
    Geometry g = plane8(c);
    const SInt32 rowPixels = c->SlotRowBytes(25) / 2;
    if (g.width > rowPixels)
        return;
    for (SInt32 y = 0; y < g.height; ++y) {
        spin();
        high_bytes(s + std::size_t(y) * std::size_t(rowPixels), d + std::size_t(y) * std::size_t(g.rowBytes), g.width);
    }
}

void ReducePlane16To8InRect(const CObjectCache*, const UInt16* s, UInt8* d, const Rect* r, SInt32 rowBytes16, SInt32 rowBytes8)
{
    // No geometry is checked here: the rectangle must lie inside both planes and have no negative
    // coordinates. Both row lengths are given in bytes, and the 16-bit one is halved to index
    // pixels.
    for (SInt32 y = r->top; y < r->bottom; ++y) {
        spin();
        for (SInt32 x = r->left; x < r->right; ++x)
            d[std::size_t(y) * std::size_t(rowBytes8) + std::size_t(x)]
                = UInt8(s[std::size_t(y) * std::size_t(rowBytes16 / 2) + std::size_t(x)] >> 8);
    }
}

void ExpandPlane8To16(const CObjectCache* c, const UInt8* s, UInt16* d)
{
    // Times 257 repeats the byte in both halves: 100 becomes 25700 and 255 becomes 65535.
    each16(c, [&](std::size_t i16, std::size_t i8) { d[i16] = UInt16(s[i8] * 257); });
}

void MapPlane16ThroughTable(const CObjectCache* c, const UInt16* s, UInt16* d, const UInt16* table)
{
    // A pixel indexes the table directly, so the table needs 65536 entries.
    each16(c, [&](std::size_t i16, std::size_t) { d[i16] = table[s[i16]]; });
}

void BlendHeightPlaneByMask(const CObjectCache* c, UInt16* h, const UInt8* m)
{
    each16(c, [&](std::size_t i16, std::size_t i8) {
        // A mask of 255 keeps the height, and a mask of 0 mirrors it to 65534 - h. With m = 51 and
        // h = 10000 the parts are 44427 and 2000, giving 46427.
        SInt32 v = ((255 - m[i8]) * (65534 - SInt32(h[i16]))) / 255 + (m[i8] * SInt32(h[i16])) / 255;
        // A height of 65535 mirrors to -1. Without this limit it would wrap to the highest value
        // instead of ending at 0.
        h[i16] = UInt16(std::max(v, 0));
    });
}

void ExtractChannel(const CObjectCache* c, const UInt32* p, UInt8* d, SInt32 channel, Boolean invert)
{
    int shift = shift_of(channel);
    each32(c, [&](std::size_t i32, std::size_t i8) {
        UInt8 v = UInt8(p[i32] >> shift);
        d[i8] = invert ? UInt8(255 - v) : v;
    });
}

void InsertChannel(const CObjectCache* c, const UInt8* s, UInt32* p, SInt32 channel)
{
    int shift = shift_of(channel);
    // Clears the chosen byte before setting it, and leaves the other three bytes of the pixel as
    // they were.
    each32(c, [&](std::size_t i32, std::size_t i8) { p[i32] = (p[i32] & ~(0xFFu << shift)) | (UInt32(s[i8]) << shift); });
}

void ScaleInverseByChannel(const CObjectCache* c, const UInt32* p, UInt8* d, SInt32 channel)
{
    int shift = shift_of(channel);
    each32(c, [&](std::size_t i32, std::size_t i8) {
        UInt32 ch = (p[i32] >> shift) & 0xFF;
        // Scales the coverage, 255 - d, by the channel. A channel of 0 empties the pixel to 255,
        // and 128 over a fully covered 0 gives 255 - 127 = 128.
        d[i8] = UInt8(255 - ((ch * (255 - d[i8])) >> 8));
    });
}

// ---- Measurements and tables ----------------------------------------------------------------

UInt32 SumPlane(const CObjectCache* c, const UInt8* s)
{
    Geometry g = plane8(c);
    // 32 bits hold the sum of 16,843,009 pixels at 255.
    UInt32 sum = 0;
    for (SInt32 y = 0; y < g.height; ++y)
        for (SInt32 x = 0; x < g.width; ++x)
            sum += s[std::size_t(y) * std::size_t(g.rowBytes) + std::size_t(x)];
    return sum;
}

void BuildPlaneHistogram(const CObjectCache* c, const UInt8* s, UInt32 counts[256], SInt32 m)
{
    // Without a plane the counts are not even cleared, so the caller must not read them as a
    // result.
    if (!s)
        return;
    std::fill(counts, counts + 256, 0u);
    Geometry g = plane8(c);
    m = std::max<SInt32>(m, 0);
    // Planes are mostly one or two levels: four tables, summed at the end, keep each
    // count from waiting on the one just before it.
    UInt32 part[4][256] = {};
    // The outer m pixels on each side are not counted. A margin that swallows the plane leaves all
    // counts at 0.
    for (SInt32 y = m; y < g.height - m; ++y) {
        spin();
        const UInt8* row = s + std::size_t(y) * std::size_t(g.rowBytes);
        SInt32 x = m;
        for (; x + 4 <= g.width - m; x += 4) {
            ++part[0][row[x]];
            ++part[1][row[x + 1]];
            ++part[2][row[x + 2]];
            ++part[3][row[x + 3]];
        }
        // The up to three pixels left at the end of a row go to the first table.
        for (; x < g.width - m; ++x)
            ++part[0][row[x]];
    }
    for (int v = 0; v < 256; ++v)
        counts[v] = part[0][v] + part[1][v] + part[2][v] + part[3][v];
}

SInt32 PlaneCoveragePercent(const CObjectCache* c, const UInt8* s, SInt32 m)
{
    Geometry g = plane8(c);
    m = std::max<SInt32>(m, 0);
    SInt64 w = SInt64(g.width) - 2 * m;
    SInt64 h = SInt64(g.height) - 2 * m;
    // With nothing left inside the margin the plane is reported as fully covered.
    if (m > g.height - m || w <= 0 || h <= 0)
        return 100;
    // Counts the pixels above 80; those of 80 and below are what the result reports as covered.
    UInt64 light = 0;
    for (SInt32 y = m; y < g.height - m; ++y)
        for (SInt32 x = m; x < g.width - m; ++x)
            if (s[std::size_t(y) * std::size_t(g.rowBytes) + std::size_t(x)] > 80)
                ++light;
    // The light share is rounded down, so the coverage is rounded up: 999 light pixels of 1000
    // give 99, and the result is 1 percent. Only a fully light area gives 0.
    return SInt32(100 - (light * 100) / UInt64(w * h));
}

void FindHistogramRange(const CObjectCache*, const UInt32 counts[256], UInt8* lo, UInt8* hi)
{
    // The range is widened by one level on either side where there is room, so levels 40 to 200
    // give 39 and 201. Counts that are all 0 give the whole range.
    int first = -1, last = -1;
    for (int i = 0; i < 256; ++i)
        if (counts[i]) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0) {
        *lo = 0;
        *hi = 255;
        return;
    }
    *lo = UInt8(first > 0 ? first - 1 : first);
    *hi = UInt8(last < 255 ? last + 1 : last);
}

SInt32 FindHistogramPeak(const CObjectCache*, const UInt32 counts[256], SInt32 start)
{
    start = std::clamp<SInt32>(start, 0, 255);
    SInt32 best = start;
    // The search leaves out start levels at both ends of the scale. The strict comparison keeps
    // the lowest of equal peaks, and a start above 127 makes the loop empty, so start itself is
    // returned.
    for (SInt32 i = start; i <= 255 - start; ++i)
        if (counts[i] > counts[best])
            best = i;
    return best;
}

void FindMaskContentBounds(const CObjectCache*, const UInt8* plane, Rect* out, SInt32 m, SInt32 rowBytes, const Rect* rect)
{
    *out = {};
    // The plane's first byte stands for the top left corner of rect, so the search runs from 0 and
    // rect's origin is added at the end. Anything other than 255 counts as content; m pixels along
    // each edge are ignored, and a mask without content leaves out as the empty rectangle set
    // above.
    SInt32 h = SInt32(rect->bottom) - rect->top;
    SInt32 w = std::min<SInt32>(SInt32(rect->right) - rect->left, rowBytes);
    auto at = [&](SInt32 y, SInt32 x) { return plane[std::size_t(y) * std::size_t(rowBytes) + std::size_t(x)]; };
    auto row_has = [&](SInt32 y) {
        for (SInt32 x = m; x < w - m; ++x)
            if (at(y, x) != 255)
                return true;
        return false;
    };
    SInt32 top = -1, bottom = -1;
    for (SInt32 y = m; y < h - m && top < 0; ++y)
        if (row_has(y))
            top = y;
    if (top < 0)
        return;
    // The row found as top has content, so this search stops there at the latest and bottom is
    // always set. Right and bottom are returned one past the last pixel: content in rows 5 to 9
    // under a rect top of 100 gives 105 and 110.
    for (SInt32 y = h - m - 1; y >= top && bottom < 0; --y)
        if (row_has(y))
            bottom = y;
    // Each row is searched only where it could widen the bounds found so far: from the
    // left up to the leftmost column yet, from the right down to the rightmost.
    SInt32 left = w, right = -1;
    for (SInt32 y = top; y <= bottom; ++y) {
        for (SInt32 x = m; x < std::min(left, w - m); ++x)
            if (at(y, x) != 255) {
                left = x;
                break;
            }
        for (SInt32 x = w - m - 1; x > right && x >= m; --x)
            if (at(y, x) != 255) {
                right = x;
                break;
            }
    }
    *out = { SInt16(top + rect->top), SInt16(left + rect->left), SInt16(bottom + 1 + rect->top),
        SInt16(right + 1 + rect->left) };
}

void BuildLevelsCurveTable(const CObjectCache*, UInt8 table[256], SInt32 lo, SInt32 hi)
{
    lo = std::clamp<SInt32>(lo, 0, 255);
    hi = std::clamp<SInt32>(hi, 0, 255);
    if (const WholeRangeLevels* whole = whole_range_levels(lo, hi)) {
        std::memcpy(table, whole->table, sizeof whole->table);
        return;
    }
    fill_levels_table(table, lo, hi, curve);
}

void ApplyLevels(CObjectCache* c, SInt32 lo, SInt32 hi, UInt8* plane)
{
    // The table is filled before the early return, so the cache's levelTable fits lo and hi even
    // when the plane is not touched.
    BuildLevelsCurveTable(c, c->levelTable, lo, hi);
    // Levels that change nothing leave the plane as it is.
    if (const WholeRangeLevels* whole = whole_range_levels(std::clamp<SInt32>(lo, 0, 255), std::clamp<SInt32>(hi, 0, 255));
        whole && whole->identity)
        return;
    MapPlaneThroughTable(c, plane, plane, c->levelTable);
}

void AutoLevels(CObjectCache* c, const UInt8* s, UInt8* d, const UInt32 counts[256])
{
    // lo becomes the lowest level present and hi the most frequent one, the lower of two equals.
    // With a lowest level of 30, a peak at 220 and a flat profile, 125 maps to 128 and everything
    // from 220 up to 255. If both are the same level, the table is a step that sends it to 255.
    SInt32 lo = 0, hi = 0;
    for (SInt32 i = 0; i < 256; ++i)
        if (counts[i]) {
            lo = i;
            break;
        }
    for (SInt32 i = 0; i < 256; ++i)
        if (counts[i] > counts[hi])
            hi = i;
    BuildLevelsCurveTable(c, c->levelTable, lo, hi);
    MapPlaneThroughTable(c, s, d, c->levelTable);
}

void BuildCurveTable(const CObjectCache*, UInt8 table[256], SInt32 lo, SInt32 hi)
{
    lo = std::clamp<SInt32>(lo, 0, 255);
    hi = std::clamp<SInt32>(hi, 0, 255);
    // The reverse of the levels table: the full range 0 to 255 is laid into lo to hi. hi may be
    // the smaller, which makes the table fall: lo = 200 and hi = 50 with a flat profile take 0 to
    // 200, 51 to 170 and 255 to 50.
    for (SInt32 i = 0; i < 256; ++i)
        table[i] = UInt8(std::clamp<SInt32>(lo + FixRound((hi - lo) * curve(FixRatio(short(i), 255))), 0, 255));
}

void BuildGainCurveTable(const CObjectCache*, UInt8 table[256], SInt32 lo, SInt32 hi, Fixed gain, Boolean inverted)
{
    lo = std::clamp<SInt32>(lo, 0, 255);
    hi = std::clamp<SInt32>(hi, 0, 255);
    for (SInt32 i = 0; i < 256; ++i) {
        SInt32 v;
        // The low end is tested first, so with lo = hi = 40 level 40 gets the low result here,
        // whereas fill_levels_table gives it the high one.
        if (i <= lo)
            v = inverted ? 255 : 0;
        else if (i >= hi)
            v = inverted ? 0 : 255;
        else {
            // The product of two fixed-point numbers needs 64 bits before it is shifted back. A
            // gain of 2.0 reaches full level where the curve is at one half; values beyond that
            // are held to 0 to 255 after the inversion.
            Fixed f = Fixed((SInt64(curve(FixRatio(short(i - lo), short(hi - lo)))) * gain) >> 16);
            v = FixRound(255 * f);
            if (inverted)
                v = 255 - v;
        }
        table[i] = UInt8(std::clamp<SInt32>(v, 0, 255));
    }
}

void BuildTentTable(const CObjectCache*, UInt8 table[256], SInt32 form, SInt32 centre)
{
    centre = std::clamp<SInt32>(centre, 0, 255);
    for (SInt32 i = 0; i < 256; ++i) {
        // The slopes change by two levels a step on either side of the centre. With centre 127,
        // form 0 gives 252, 255 and 254 for 126, 127 and 128 and falls to 0 at both ends; the
        // other form gives 3, 0 and 1 and rises to 255 at both ends.
        if (form == 0)
            table[i] = UInt8(i == centre ? 255 : i < centre ? 254 - 2 * (centre - i) : 256 - 2 * (i - centre));
        else
            table[i] = UInt8(i == centre ? 0 : i < centre ? 2 * (centre - i) + 1 : 2 * (i - centre) - 1);
    }
}

void InvertLevelTable(const CObjectCache*, UInt8 table[256])
{
    for (int i = 0; i < 256; ++i)
        table[i] = UInt8(255 - table[i]);
}

void AddNoiseToMask(const CObjectCache* c, UInt8* mask, SInt32 percent)
{
    Geometry g = plane8(c);
    std::vector<UInt8> buffer = lv::noise_buffer(g.width, g.height);
    // An empty buffer leaves the mask unchanged, and the modulo below would otherwise divide by 0.
    if (buffer.empty())
        return;
    const std::size_t size = buffer.size();
    SInt32 strength = (std::clamp<SInt32>(percent, 0, 100) * 255) / 100;
    for (SInt32 y = 0; y < g.height; ++y) {
        spin();
        // Each row starts at its own place in the buffer; the read wraps round its end.
        std::size_t at = buffer[std::size_t(y) % size];
        UInt8* row = mask + std::size_t(y) * std::size_t(g.rowBytes);
        for (SInt32 x = 0; x < g.width; ++x) {
            // At 50 percent the strength is 127, so a noise byte of 200 gives 99. A covered pixel
            // becomes 99, a soft pixel of 128 rises to 176, and an empty pixel stays empty, so the
            // noise does not spread outside the mask.
            UInt8 n = UInt8((strength * buffer[at++ % size]) >> 8);
            UInt8 v = row[x];
            if (v == 0)
                row[x] = n;
            else if (v < 255)
                row[x] = UInt8((v * 255 + n * (255 - v)) >> 8);
        }
    }
}

// ---- Opacity ramp ---------------------------------------------------------------------------

namespace {

// angle and mode count for Linear alone, reverse for Radial and patternID for Pattern.
struct RampBlend {
    enum Kind { None, Linear, Radial, Pattern } kind = None;
    SInt32 angle = 0;
    SInt32 mode = 0;
    bool reverse = false;
    SInt16 patternID = 0;
};

RampBlend ramp_blend(SInt32 index)
{
    switch (index) {
    case 1: return { RampBlend::Linear, 0 };
    case 2: return { RampBlend::Linear, 180 };
    case 3: return { RampBlend::Linear, 90 };
    case 4: return { RampBlend::Linear, 270 };
    case 6: return { RampBlend::Linear, 225 };
    case 7: return { RampBlend::Linear, 315 };
    case 8: return { RampBlend::Linear, 45 };
    case 9: return { RampBlend::Linear, 135 };
    case 5: return { RampBlend::Radial, 0, 0, true };
    case 10: return { RampBlend::Radial, 0, 0, false };
    case 11: return { RampBlend::Linear, 90, 1 };
    case 12: return { RampBlend::Linear, 0, 1 };
    case 16: return { RampBlend::Linear, 315, 1 };
    case 17: return { RampBlend::Linear, 225, 1 };
    case 13: return { RampBlend::Linear, 90, 2 };
    case 14: return { RampBlend::Linear, 0, 2 };
    case 18: return { RampBlend::Linear, 315, 2 };
    case 19: return { RampBlend::Linear, 225, 2 };
    case 15: return { RampBlend::Pattern, 0, 0, false, 10153 };
    case 20: return { RampBlend::Pattern, 0, 0, false, 10154 };
    case 21: return { RampBlend::Pattern, 0, 0, false, 10156 };
    case 22: return { RampBlend::Pattern, 0, 0, false, 10157 };
    case 23: return { RampBlend::Pattern, 0, 0, false, 10189 };
    case 24: return { RampBlend::Pattern, 0, 0, false, 10148 };
    // Index 0 and unlisted ones paint no ramp. PaintOpacityRamp then maps a plane that is 255
    // throughout, which with a flat profile gives the end opacity everywhere.
    default: return {};
    }
}

// The band blend of the ramp painted straight into the plane: 64 flat bands across R that
// advance toward the angle (0 up, 90 right) from the background level to the foreground
// level (mode 1 has the foreground at both ends, mode 2 the background), or in rings from
// the centre.
void paint_ramp_bands(CObjectCache* c, UInt8* plane, const Rect& R, const RampBlend& blend, UInt8 fore, UInt8 back)
{
    constexpr int kBands = 64;
    // At least one pixel each way, so that the radius divided by below is not 0 for an empty
    // rectangle.
    SInt32 w = std::max(1, R.right - R.left), h = std::max(1, R.bottom - R.top);
    double cx = R.left + w / 2.0, cy = R.top + h / 2.0;
    double rad = blend.angle * M_PI / 180.0;
    // The direction the angle points to (0 up, clockwise) on screen.
    double dx = std::sin(rad), dy = -std::cos(rad);
    // Half the length of the rectangle measured along the ramp's direction, so the ramp runs from
    // edge to edge or, on a slant, from corner to corner. A 100 by 50 rectangle gives 50 at 90
    // degrees and about 53 at 45.
    double half = (std::abs(dx) * w + std::abs(dy) * h) / 2.0;
    double maxRadius = std::hypot(w / 2.0, h / 2.0);
    Rect world = c->worldBounds;
    Rect area;
    // Painting is clipped to the world, but positions are still measured over the whole of R, so a
    // clipped ramp is cut off rather than squeezed.
    if (!SectRect(&R, &world, &area))
        return;
    for (SInt32 y = area.top; y < area.bottom; ++y) {
        UInt8* row = plane + std::size_t(y) * std::size_t(c->rowBytes8);
        for (SInt32 x = area.left; x < area.right; ++x) {
            double t;
            if (blend.kind == RampBlend::Radial) {
                t = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / maxRadius;
                // Reversed, the centre takes the background level and the corners the foreground;
                // otherwise it is the other way round.
                if (blend.reverse)
                    t = 1.0 - t;
            } else {
                t = half > 0 ? (((x + 0.5 - cx) * dx + (y + 0.5 - cy) * dy) / half + 1.0) / 2.0 : 0.0;
                // A plain ramp starts from the background level where its bands begin and
                // reaches the foreground level where they end, toward the angle, as a
                // colour blend does.
                if (blend.mode == 0)
                    t = 1.0 - t;
                else if (blend.mode == 1)
                    t = 1.0 - std::abs(2.0 * t - 1.0);
                else if (blend.mode == 2)
                    t = std::abs(2.0 * t - 1.0);
            }
            // A position of 1.0 would give band 64, hence the limit. Dividing by 63 lets the last
            // band reach the background level exactly. At 90 degrees over a width of 100 from 0 to
            // 255, the pixel at 50 has t = 0.495, band 31 and level 125.
            int band = std::clamp(int(t * kBands), 0, kBands - 1);
            row[x] = UInt8(fore + (SInt32(back) - fore) * band / (kBands - 1));
        }
    }
}

} // namespace

void PaintOpacityRamp(CObjectCache* c, const OpacityInfo* opacity, SInt32 margin)
{
    GWorldPtr world = c->worldSlot[3];
    UInt8* plane = reinterpret_cast<UInt8*>(c->SlotBase(3));
    if (!world || !plane)
        return;
    SInt32 start = std::min<SInt32>(opacity->startValue(), 100);
    SInt32 end = std::min<SInt32>(opacity->endValue(), 100);

    Rect R;
    // A set rampRect takes precedence over the object's bounds, and in that case margin is not
    // used. Otherwise the bounds grow by margin on each side and by one more pixel at the top and
    // left.
    if (!EmptyRect(&c->rampRect)) {
        R = c->rampRect;
        Rect bounds;
        GetPortBounds(world, &bounds);
        CenterRectOnRect(&R, &bounds);
    } else {
        R = c->objectBounds;
        InsetRect(&R, SInt16(-margin), SInt16(-margin));
        R.top = SInt16(R.top - 1);
        R.left = SInt16(R.left - 1);
    }
    // The ramp lies in the world's own coordinates.
    OffsetRect(&R, SInt16(-c->worldRect.left), SInt16(-c->worldRect.top));
    // Pixels the ramp does not reach, or the whole plane if a pattern fails to load, stay at 255
    // and so take the end level from the table.
    FillPlane(c, 255, plane);

    RampBlend blend = ramp_blend(opacity->maskIndex());
    if (blend.kind == RampBlend::Linear || blend.kind == RampBlend::Radial) {
        // The blend runs from black (the foreground) to white (the background) and the
        // table below lays it between the start and the end opacity, so that the ramp
        // reaches each of them exactly: a blend of their own greys, mapped by the table
        // once more, would end short of both, and start and end swapped would draw the
        // same ramp.
        paint_ramp_bands(c, plane, R, blend, 0, 255);
    } else if (blend.kind == RampBlend::Pattern) {
        gLastOpacityPattern = blend.patternID;
        if (PixPatHandle pp = GetPixPat(blend.patternID)) {
            {
                StSaveGWorld saved(world);
                Rect local = R;
                // Drawing goes through the world's port, which uses worldRect's coordinates, so
                // the shift made above for direct plane access is undone.
                OffsetRect(&local, c->worldRect.left, c->worldRect.top);
                FillCRect(&local, pp);
                // CopyBits colours what it copies by the port's fore and back colours, so the port
                // is left at black on white.
                ForeColor(blackColor);
                BackColor(whiteColor);
            }
            // GetPixPat allocates a new pattern on each call, so it has to be released here, after
            // the drawing is done.
            DisposePixPat(pp);
            if (gMaskStartsBlack)
                SwapBlackAndWhite(c, plane);
        }
    }

    // Opacity runs against the mask levels: 100 percent is 0 and 0 percent is 255. A start of 80
    // and an end of 30 give 51 and 178, so black in the ramp becomes 51 and white 178. lo is above
    // hi when the opacity rises toward the end.
    SInt32 lo = std::clamp<SInt32>(((100 - start) * 255) / 100, 0, 255);
    SInt32 hi = std::clamp<SInt32>(((100 - end) * 255) / 100, 0, 255);
    // The edge profile, when it has height, also bends the ramp between the two levels.
    BuildCurveTable(c, c->levelTable, lo, hi);
    MapPlaneThroughTable(c, plane, plane, c->levelTable);
}
