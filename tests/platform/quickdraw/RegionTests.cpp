// Regions: the set algebra against a bitmap model on seeded random input, recorded
// outlines (parity fill) against hand-derived pixel sets, and the band walk.
#include "QDTestSupport.h"

#include <gtest/gtest.h>

#include <bitset>
#include <random>

using namespace lv::test;

namespace {

// Checks QuickDraw region calls in two ways: by querying the resulting regions directly, and by
// painting them into an offscreen world that is compared with character art. The algebra and inset
// tests build a region and a bitset from the same random rectangles, work out the result on both
// sides and compare them cell by cell. Tests that record or draw create a WorldScope first,
// because outlines and paint go through the current port. Scoped owners hold the region handles,
// so a handle is released even when an assertion leaves a test early.
constexpr int kGrid = 40;
using Model = std::bitset<kGrid * kGrid>;

// Owns one region handle for a scope and converts to it implicitly, so it can be passed straight
// to region calls. Don't copy an owner: both would hold the same handle and dispose it twice.
struct RgnOwner {
    RgnHandle rgn = NewRgn();
    ~RgnOwner() { DisposeRgn(rgn); }
    operator RgnHandle() const { return rgn; }
};

// Samples the region one grid cell at a time; cell (x, y) is bit y * 40 + x, so x = 3, y = 2 is
// bit 83. Point takes the vertical coordinate first. Anything outside the 40 by 40 grid goes
// unnoticed.
Model model_of(RgnHandle rgn)
{
    Model m;
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            m[std::size_t(y * kGrid + x)] = PtInRgn(Point { short(y), short(x) }, rgn);
    return m;
}

// A random region of up to four rectangles, and its model.
void random_region(std::mt19937& rng, RgnHandle out, Model& model)
{
    std::uniform_int_distribution<int> coord(0, kGrid - 1);
    SetEmptyRgn(out);
    model.reset();
    RgnOwner one;
    int count = 1 + int(rng() % 4);
    for (int i = 0; i < count; ++i) {
        int a = coord(rng), b = coord(rng), c = coord(rng), d = coord(rng);
        // Sorting the coordinates and adding 1 to the larger keeps every rectangle non-empty and
        // within the grid: 5 and 2 give the half-open span 2 to 6, and 39 gives an end of 40.
        Rect r = { short(std::min(a, b)), short(std::min(c, d)), short(std::max(a, b) + 1), short(std::max(c, d) + 1) };
        RectRgn(one, &r);
        // The accumulated region is both source and destination, so overlapping rectangles merge
        // just as repeated writes of true do in the model.
        UnionRgn(out, one, out);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                model[std::size_t(y * kGrid + x)] = true;
    }
}

TEST(RegionAlgebra, MatchesBitmapModel)
{
    // The fixed seed repeats the same regions on every run, so the iteration number printed on
    // failure is enough to find the failing pair.
    std::mt19937 rng(20261214);
    RgnOwner a, b, out;
    for (int iter = 0; iter < 200; ++iter) {
        Model ma, mb;
        random_region(rng, a, ma);
        random_region(rng, b, mb);
        SectRgn(a, b, out);
        EXPECT_EQ(model_of(out), ma & mb) << iter;
        UnionRgn(a, b, out);
        EXPECT_EQ(model_of(out), ma | mb) << iter;
        DiffRgn(a, b, out);
        EXPECT_EQ(model_of(out), ma & ~mb) << iter;
        XorRgn(a, b, out);
        EXPECT_EQ(model_of(out), ma ^ mb) << iter;
        EXPECT_EQ(bool(EmptyRgn(out)), (ma ^ mb).none()) << iter;
    }
}

TEST(RegionAlgebra, InsetShrinksAndGrowsLikeASquare)
{
    std::mt19937 rng(7);
    RgnOwner a;
    for (int iter = 0; iter < 60; ++iter) {
        Model ma;
        random_region(rng, a, ma);
        int d = int(rng() % 5) - 2; // −2 … 2
        Model expected;
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x) {
                // Only x is inset, so the model looks along one row. A cell survives shrinking by
                // d if all cells within d of it are set, and is reached by growing if any is. With
                // d = 2, a run covering x = 10 to 19 becomes 12 to 17; with d = 0 the window is
                // the cell itself.
                bool any = false, all = true;
                for (int k = -std::abs(d); k <= std::abs(d); ++k) {
                    int xx = x + k;
                    bool in = xx >= 0 && xx < kGrid && ma[std::size_t(y * kGrid + xx)];
                    any = any || in;
                    all = all && in;
                }
                expected[std::size_t(y * kGrid + x)] = d > 0 ? all : any;
            }
        RgnOwner copy;
        CopyRgn(a, copy);
        InsetRgn(copy, short(d), 0);
        Model got = model_of(copy);
        // The grid's edge limits the model; compare away from it.
        for (int y = 0; y < kGrid; ++y)
            for (int x = 3; x < kGrid - 3; ++x)
                EXPECT_EQ(got[std::size_t(y * kGrid + x)], expected[std::size_t(y * kGrid + x)]) << iter << " d=" << d << " " << x << "," << y;
    }
}

TEST(RegionStorage, RectangleIsTenBytesAndComplexIsMore)
{
    RgnOwner r, s;
    Rect a = { 0, 0, 10, 10 }, b = { 5, 5, 20, 20 };
    RectRgn(r, &a);
    EXPECT_EQ(GetHandleSize(r.rgn), 10);
    EXPECT_TRUE(IsRegionRectangular(r));
    EXPECT_EQ(lv::encoded_region_size(r), 10);
    RectRgn(s, &b);
    // The two squares overlap at a corner, so the union's bounds are 0 to 20 both ways but its
    // shape is not a rectangle and needs data beyond the ten bytes.
    UnionRgn(r, s, r);
    EXPECT_GT(GetHandleSize(r.rgn), 10);
    Rect bounds;
    GetRegionBounds(r, &bounds);
    // The cast gives the temporary an address; it lives until the full expression ends, after
    // EqualRect has read it.
    EXPECT_TRUE(EqualRect(&bounds, &(const Rect&)Rect { 0, 0, 20, 20 }));
    EXPECT_GT(lv::encoded_region_size(r), 10);
    SetEmptyRgn(r);
    EXPECT_TRUE(EmptyRgn(r));
    EXPECT_EQ(GetHandleSize(r.rgn), 10);
}

TEST(RegionRecording, RectangleAndTriangle)
{
    WorldScope w(5, 4);
    RgnOwner tri;
    OpenRgn();
    MoveTo(0, 0);
    LineTo(4, 4);
    LineTo(0, 4);
    // Returning to the start closes the outline. Row y then holds y + 1 pixels, those on the
    // diagonal included.
    LineTo(0, 0);
    CloseRgn(tri);
    PaintRgn(tri);
    EXPECT_TRUE(WorldMatches("RecordedTriangle", w.world(), { "#....", "##...", "###..", "####." }));

    RgnOwner rect;
    OpenRgn();
    Rect r = { 1, 1, 3, 4 };
    FrameRect(&r);
    CloseRgn(rect);
    RgnOwner expected;
    RectRgn(expected, &r);
    EXPECT_TRUE(EqualRgn(rect, expected));
}

TEST(RegionRecording, TwoOvalsMakeARing)
{
    WorldScope w(9, 9);
    RgnOwner ring;
    Rect outer = { 0, 0, 9, 9 }, inner = { 2, 2, 7, 7 };
    // Both ovals go into one recording. Under the parity fill, points inside both count as
    // outside, which leaves the hole.
    OpenRgn();
    FrameOval(&outer);
    FrameOval(&inner);
    CloseRgn(ring);
    // Nothing was drawn while recording.
    EXPECT_TRUE(WorldMatches("NothingDrawnWhileRecording", w.world(),
        { ".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "........." }));
    PaintRgn(ring);
    EXPECT_TRUE(WorldMatches("RecordedRing", w.world(),
        { "..#####..", ".#######.", "###...###", "##.....##", "##.....##", "##.....##", "###...###", ".#######.", "..#####.." }));
}

TEST(RegionRecording, SteppedWedgeMatchesPaintPoly)
{
    // One bit per pixel, because BitMapToRegion later reads this world as a bitmap.
    WorldScope w(60, 60, 1);
    // Starts and ends at the centre (30, 30), so the outline is closed. The arc runs in ten-degree
    // steps from straight up, v = 5, to straight right, h = 55. Points store v first, while MoveTo
    // and LineTo take h first.
    auto wedge_points = [](std::vector<Point>& pts) {
        pts.push_back({ 30, 30 });
        for (int deg = 0; deg <= 90; deg += 10) {
            double rad = deg * M_PI / 180.0;
            pts.push_back({ short(30 - std::lround(25 * std::cos(rad))), short(30 + std::lround(25 * std::sin(rad))) });
        }
        pts.push_back({ 30, 30 });
    };
    std::vector<Point> pts;
    wedge_points(pts);
    RgnOwner recorded;
    OpenRgn();
    MoveTo(pts[0].h, pts[0].v);
    for (std::size_t i = 1; i < pts.size(); ++i)
        LineTo(pts[i].h, pts[i].v);
    CloseRgn(recorded);

    PolyHandle poly = OpenPoly();
    MoveTo(pts[0].h, pts[0].v);
    for (std::size_t i = 1; i < pts.size(); ++i)
        LineTo(pts[i].h, pts[i].v);
    ClosePoly();
    PaintPoly(poly);
    KillPoly(poly);
    RgnOwner painted;
    ASSERT_EQ(BitMapToRegion(painted, w.bits()), noErr);
    EXPECT_TRUE(EqualRgn(recorded, painted));
    EXPECT_TRUE(PtInRgn(Point { 20, 40 }, recorded));
    EXPECT_FALSE(PtInRgn(Point { 40, 20 }, recorded));
}

struct Walk {
    std::vector<UInt16> messages;
    std::vector<Rect> rects;
};

// Logs each message in order and copies the rectangle only for parse messages. Returning noErr
// lets the walk continue.
OSStatus walk_proc(UInt16 message, RgnHandle, const Rect* rect, void* refCon)
{
    auto* w = static_cast<Walk*>(refCon);
    w->messages.push_back(message);
    if (message == kQDRegionToRectsMsgParse)
        w->rects.push_back(*rect);
    return noErr;
}

TEST(RegionWalk, BandOrderFromTopLeftAndBottomRight)
{
    RgnOwner rgn, two;
    // Two rectangles share the top band and the third lies alone in a lower one. From the top left
    // the order is a, b, c; from the bottom right it is c, b, a, so the order within a band
    // reverses too.
    Rect a = { 0, 0, 2, 2 }, b = { 0, 5, 2, 7 }, c = { 4, 1, 6, 3 };
    RectRgn(rgn, &a);
    RectRgn(two, &b);
    UnionRgn(rgn, two, rgn);
    RectRgn(two, &c);
    UnionRgn(rgn, two, rgn);
    Walk w;
    EXPECT_EQ(QDRegionToRects(rgn, kQDParseRegionFromTopLeft, walk_proc, &w), noErr);
    ASSERT_EQ(w.rects.size(), 3u);
    EXPECT_EQ(w.messages.front(), kQDRegionToRectsMsgInit);
    EXPECT_EQ(w.messages.back(), kQDRegionToRectsMsgTerminate);
    EXPECT_EQ(w.rects[0].left, 0);
    EXPECT_EQ(w.rects[1].left, 5);
    EXPECT_EQ(w.rects[2].top, 4);
    Walk back;
    QDRegionToRects(rgn, kQDParseRegionFromBottomRight, walk_proc, &back);
    ASSERT_EQ(back.rects.size(), 3u);
    EXPECT_EQ(back.rects[0].top, 4);
    EXPECT_EQ(back.rects[1].left, 5);
}

TEST(RegionMapping, MapRgnAndOffset)
{
    RgnOwner rgn;
    Rect r = { 1, 1, 3, 3 };
    RectRgn(rgn, &r);
    Rect from = { 0, 0, 10, 10 }, to = { 0, 0, 20, 20 };
    // The target is twice the source in size, so edges 1 and 3 become 2 and 6.
    MapRgn(rgn, &from, &to);
    Rect bounds;
    GetRegionBounds(rgn, &bounds);
    EXPECT_EQ(bounds.left, 2);
    EXPECT_EQ(bounds.bottom, 6);
    // Moves right by 3 and up by 2, giving left 5, top 0, right 9 and bottom 4. The second probe
    // below is exactly the top-left pixel.
    OffsetRgn(rgn, 3, -2);
    GetRegionBounds(rgn, &bounds);
    EXPECT_EQ(bounds.left, 5);
    EXPECT_EQ(bounds.top, 0);
    Rect probe = { 0, 0, 1, 1 };
    EXPECT_FALSE(RectInRgn(&probe, rgn));
    probe = { 0, 5, 1, 6 };
    EXPECT_TRUE(RectInRgn(&probe, rgn));
}

TEST(RegionFromBits, PlainBitmapSetBits)
{
    UInt8 rows[2][2] = { { 0b01100000, 0 }, { 0b00000001, 0b10000000 } };
    // Two bytes per row cover 16 pixels, with the highest bit leftmost at h = 20. Bits 1 and 2 of
    // the first row land on 21 and 22; the second row's run crosses the byte boundary at 27 and
    // 28.
    BitMap bm { reinterpret_cast<Ptr>(&rows[0][0]), 2, { 10, 20, 12, 36 } };
    RgnOwner rgn;
    ASSERT_EQ(BitMapToRegion(rgn, &bm), noErr);
    EXPECT_TRUE(PtInRgn(Point { 10, 21 }, rgn));
    EXPECT_TRUE(PtInRgn(Point { 10, 22 }, rgn));
    EXPECT_FALSE(PtInRgn(Point { 10, 23 }, rgn));
    EXPECT_TRUE(PtInRgn(Point { 11, 27 }, rgn));
    EXPECT_TRUE(PtInRgn(Point { 11, 28 }, rgn));
    EXPECT_FALSE(PtInRgn(Point { 11, 29 }, rgn));
}

TEST(RegionDrawing, FrameRgnDrawsInside)
{
    // One column wider than the region, so a frame drawn outside the right edge would show up in
    // column 5.
    WorldScope w(6, 5);
    RgnOwner rgn;
    Rect r = { 0, 0, 5, 5 };
    RectRgn(rgn, &r);
    FrameRgn(rgn);
    EXPECT_TRUE(WorldMatches("FrameRgn", w.world(), { "#####.", "#...#.", "#...#.", "#...#.", "#####." }));
}

}
