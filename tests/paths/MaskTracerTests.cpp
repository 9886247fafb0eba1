// The raster outline tracer and its numeric library: contour following on the pixel-corner
// lattice, simplification, fitting, the node limit, and traced glyph masks compared with
// the outlines they were filled from.
#include "BooleanTestShapes.h"
#include "OutlineRaster.h"

#include "paths/MaskTracer.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "paths/TracerMath.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "postscript/PrintingState.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

using namespace lv::test;

namespace {

// ---- Numeric library -------------------------------------------------------------------

TEST(TracerMath, LineFitsAndShortSegments)
{
    const double xs[] = { 0, 1, 2, 3, 4 };
    const double flat[] = { 7, 7, 7, 7, 7 };
    const double steep[] = { 0, 2, 4, 6, 8 };
    double a, b;
    FitLineDirection(xs, flat, 5, &a, &b);
    EXPECT_DOUBLE_EQ(a, 1);
    EXPECT_DOUBLE_EQ(b, 0);
    FitLineDirection(xs, steep, 5, &a, &b);
    EXPECT_DOUBLE_EQ(a, 1);
    EXPECT_NEAR(b, 2, 1e-12);

    struct {
        double ax, ay, bx, by, cx, cy;
        SInt16 expected;
    } const cases[] = {
        { 0, 0, 5, 0, 2, 0, 2 },      // on the segment
        { 0, 0, 5, 0, -2, 0, 0 },     // beyond A
        { 0, 0, 5, 0, 7, 0, 0 },      // beyond B
        { 0, 0, 11, 0, 2, 0, 0 },     // the segment is not short
        { 0, 0, 5, 0, 2, 0.005, 2 },  // within a 1/64 unit of the line
        { 0, 0, 5, 0, 2, 0.5, 0 },    // off the line
        { 0, 0, 3, 3, 1, 1, 2 },      // diagonal
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPointOnShortSegment64(c.ax, c.ay, c.bx, c.by, c.cx, c.cy), c.expected)
            << c.ax << "," << c.ay << " " << c.bx << "," << c.by << " " << c.cx << "," << c.cy;
    EXPECT_EQ(IsPointOnShortSegmentInt(0, 0, 5, 0, 2, 0), 2);
    EXPECT_EQ(IsPointOnShortSegmentInt(0, 0, 5, 0, 6, 0), 0);
    EXPECT_DOUBLE_EQ(DoublePointDistance({ 0, 0 }, { 3, 4 }), 5);
}

TEST(TracerMath, VectorsMatricesAndRoots)
{
    DoubleVector2 zero;
    NormalizeVector2(&zero);
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    DoubleVector2* v = NewVector2(3, 4);
    ScaleVector2ToLength(v, 10);
    EXPECT_DOUBLE_EQ(v->x, 6);
    EXPECT_DOUBLE_EQ(v->y, 8);
    delete v;
    const double translate[9] = { 1, 0, 0, 0, 1, 0, 5, 7, 1 };
    const DoubleVector2 moved = TransformPointByMatrix3({ 1, 2 }, translate);
    EXPECT_DOUBLE_EQ(moved.x, 6);
    EXPECT_DOUBLE_EQ(moved.y, 9);
    double m[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, t[9], p[9];
    TransposeMatrix3(m, t);
    EXPECT_EQ(t[1], 4);
    MultiplyMatrix3(m, t, p);
    EXPECT_EQ(p[0], 14);
    EXPECT_DOUBLE_EQ(Vector3Distance({ 1, 2, 3 }, { 1, 2, 5 }), 2);

    EXPECT_EQ(BinaryGCD(48, 36), 12);
    EXPECT_EQ(BinaryGCD(17, 5), 1);
    EXPECT_EQ(BinaryGCD(0, 9), 9);
    EXPECT_EQ(BinaryGCD(-4, 8), 1);
    auto f = [](double x) { return x * x - 2; };
    auto df = [](double x) { return 2 * x; };
    EXPECT_NEAR(NewtonInBracket(f, df, 1, 0, 2, 1e-12), std::sqrt(2.0), 1e-9);
    EXPECT_DOUBLE_EQ(NewtonStep(f, [](double) { return 0.0; }, 3), 2);
    EXPECT_DOUBLE_EQ(SecantStep([](double) { return 1.0; }, 0, 4), 2);
}

// ---- Masks -----------------------------------------------------------------------------

class MaskTracerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
    }
    void TearDown() override
    {
        for (GWorldPtr w : m_worlds)
            DisposeGWorld(w);
        lv::test::reset_program_state();
    }
    // An 8-bit mask world; `covered(x, y)` says which pixels are drawn.
    GWorldPtr mask(int width, int height, const std::function<bool(int, int)>& covered)
    {
        Rect r { 0, 0, SInt16(height), SInt16(width) };
        GWorldPtr w = nullptr;
        EXPECT_EQ(NewGWorld(&w, 8, &r, nullptr, nullptr, 0), noErr);
        m_worlds.push_back(w);
        PixMapHandle pm = GetGWorldPixMap(w);
        for (int y = 0; y < height; ++y) {
            UInt8* row = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + std::ptrdiff_t(y) * GetPixRowBytes(pm);
            for (int x = 0; x < width; ++x)
                row[x] = covered(x, y) ? 0xFF : 0x00;
        }
        return w;
    }
    GWorldPtr mask_from_image(const Image& img)
    {
        return mask(img.width, img.height, [&](int x, int y) { return (img.pixels[std::size_t(y * img.width + x)] & 0xFF) < 0x80; });
    }
    std::vector<GWorldPtr> m_worlds;
};

struct Rec {
    UInt16 kind;
    double v, h;
    bool operator==(const Rec&) const = default;
};

// The contours of a small mask given as rows of '#' (covered) and '.'.
std::vector<Rec> contours_of(const std::vector<std::string>& rows, bool simplify)
{
    const SInt32 height = SInt32(rows.size()), width = SInt32(rows[0].size());
    SInt32 next = height - 1;
    auto source = [&]() -> UInt8* {
        UInt8* row = new UInt8[std::size_t(width)];
        for (SInt32 x = 0; x < width; ++x)
            row[x] = rows[std::size_t(next)][std::size_t(x)] == '#' ? 0xFF : 0;
        --next;
        return row;
    };
    Handle list = NewHandle(0);
    EXPECT_EQ(FollowMaskContours(source, width, height, false, list), 0);
    if (simplify)
        EXPECT_EQ(SimplifyMaskContours(&list), 0);
    std::vector<Rec> out;
    const UInt8* p = reinterpret_cast<const UInt8*>(*list);
    const Size size = GetHandleSize(list);
    for (Size at = 0; at < size;) {
        const UInt16 kind = UInt16(p[at] << 8 | p[at + 1]);
        if (kind <= 1) {
            auto fixed = [&](Size o) { return SInt32(UInt32(p[o]) << 24 | UInt32(p[o + 1]) << 16 | UInt32(p[o + 2]) << 8 | p[o + 3]); };
            out.push_back({ kind, fixed(at + 2) / 65536.0, fixed(at + 6) / 65536.0 });
            at += 10;
        } else {
            out.push_back({ kind, 0, 0 });
            at += 2;
        }
    }
    DisposeHandle(list);
    return out;
}

TEST(MaskContours, DiagonalPixelsFormOneContourThroughTheSharedCorner)
{
    lv::test::reset_program_state();
    const std::vector<Rec> expected {
        { 0, 2, 1 }, { 1, 2, 2 }, { 1, 1, 2 }, { 1, 1, 1 }, { 1, 0, 1 }, { 1, 0, 0 }, { 1, 1, 0 }, { 1, 1, 1 },
        { 1, 2, 1 }, { 3, 0, 0 }, { 4, 0, 0 },
    };
    EXPECT_EQ(contours_of({ "#.", ".#" }, false), expected);
    EXPECT_EQ(contours_of({ "...", "..." }, false), (std::vector<Rec> { { 4, 0, 0 } })) << "nothing covered";
    const std::vector<Rec> square { { 0, 1, 0 }, { 1, 1, 1 }, { 1, 0, 1 }, { 1, 0, 0 }, { 1, 1, 0 }, { 3, 0, 0 }, { 4, 0, 0 } };
    EXPECT_EQ(contours_of({ "#" }, true), square) << "one pixel: four corners and the start again";
}

TEST(MaskContours, ARingGivesTheOuterContourFirstAndTheHoleTurningTheOtherWay)
{
    lv::test::reset_program_state();
    const std::vector<Rec> got = contours_of({ "....", ".###", ".#.#", ".###" }, true);
    const std::vector<Rec> expected {
        // Outer: from the lower-left corner of the lowest, leftmost pixel, right first.
        { 0, 4, 1 }, { 1, 4, 4 }, { 1, 1, 4 }, { 1, 1, 1 }, { 1, 4, 1 }, { 3, 0, 0 },
        // Hole: from its own lower-left corner, up first.
        { 0, 3, 2 }, { 1, 2, 2 }, { 1, 2, 3 }, { 1, 3, 3 }, { 1, 3, 2 }, { 3, 0, 0 }, { 4, 0, 0 },
    };
    EXPECT_EQ(got, expected);
}

struct Summary {
    std::vector<UInt16> kinds;
    double area = 0; // of the flattened path; positive when counter-clockwise on the screen
};

Summary summarise()
{
    Summary s;
    for (SInt32 n = FirstPathNode(); n != kPathListHead; n = PathNodeNext(n))
        s.kinds.push_back(GetPathNode(n)->kind);
    for (const Polygon& poly : flatten_working_path())
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const PolyPoint& a = poly[i];
            const PolyPoint& b = poly[(i + 1) % poly.size()];
            s.area += (a.x * b.y - b.x * a.y) / 2;
        }
    s.area = -s.area; // v grows downward
    return s;
}

TEST_F(MaskTracerTest, SmallBlocksVanishSquaresAreFourLinesAndDisksAreCubics)
{
    for (int side : { 1, 2, 3 }) {
        ASSERT_EQ(TraceMaskToPaths(mask(12, 12, [&](int x, int y) { return x >= 4 && y >= 4 && x < 4 + side && y < 4 + side; })), 0);
        EXPECT_EQ(CountPathNodes(), 0) << side << " by " << side;
    }

    ASSERT_EQ(TraceMaskToPaths(mask(20, 20, [](int x, int y) { return x >= 5 && y >= 5 && x < 15 && y < 15; })), 0);
    const Summary square = summarise();
    EXPECT_EQ(square.kinds, (std::vector<UInt16> { kPathMove, kPathLine, kPathLine, kPathLine, kPathLine, kPathClose }));
    EXPECT_NEAR(square.area, 100, 1e-6) << "counter-clockwise on the screen";
    const PathNode* first = GetPathNode(FirstPathNode());
    EXPECT_EQ(first->h, 5 << 16);
    EXPECT_EQ(first->v, 15 << 16) << "starts at the lower-left corner";

    ASSERT_EQ(TraceMaskToPaths(mask(24, 24, [](int x, int y) { return std::hypot(x + 0.5 - 12, y + 0.5 - 12) <= 9; })), 0);
    const Summary disk = summarise();
    ASSERT_GE(disk.kinds.size(), 5u);
    EXPECT_EQ(disk.kinds.front(), kPathMove);
    EXPECT_EQ(disk.kinds.back(), kPathClose);
    const auto cubics = std::count(disk.kinds.begin(), disk.kinds.end(), kPathCurveEnd);
    EXPECT_GE(cubics, 2);
    EXPECT_LE(cubics, 8);
    EXPECT_EQ(std::count(disk.kinds.begin(), disk.kinds.end(), kPathLine), 0) << "a disk has no straight piece";
    EXPECT_GT(GetPathNode(FirstPathNode())->v, 18 << 16) << "starts at the bottom of the disk";
    EXPECT_NEAR(disk.area, std::numbers::pi * 81, 12);
}

TEST_F(MaskTracerTest, ARingTracesAsTwoSubpathsOfOppositeTurn)
{
    ASSERT_EQ(TraceMaskToPaths(mask(40, 40, [](int x, int y) {
        const double r = std::hypot(x + 0.5 - 20, y + 0.5 - 20);
        return r <= 16 && r >= 8;
    })), 0);
    std::vector<double> areas;
    for (const Polygon& poly : flatten_working_path()) {
        double a = 0;
        for (std::size_t i = 0; i < poly.size(); ++i)
            a += poly[i].x * poly[(i + 1) % poly.size()].y - poly[(i + 1) % poly.size()].x * poly[i].y;
        areas.push_back(-a / 2);
    }
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(areas[0], std::numbers::pi * 256, 25) << "the outer contour first, counter-clockwise";
    EXPECT_NEAR(areas[1], -std::numbers::pi * 64, 15) << "the hole second, the other way";
}

TEST_F(MaskTracerTest, AOneBitMaskTracesLikeItsEightBitTwin)
{
    Rect r { 0, 0, 30, 40 };
    GWorldPtr bits = nullptr;
    ASSERT_EQ(NewGWorld(&bits, 1, &r, nullptr, nullptr, 0), noErr);
    m_worlds.push_back(bits);
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    SetGWorld(bits, nullptr);
    EraseRect(&r);
    Rect oval { 4, 6, 26, 34 };
    PaintOval(&oval);
    SetGWorld(port, device);
    ASSERT_EQ(TraceMaskToPaths(bits), 0);
    const std::string fromBits = dump_working_path();
    ASSERT_FALSE(fromBits.empty());

    PixMapHandle pm = GetGWorldPixMap(bits);
    auto covered = [&](int x, int y) {
        const UInt8* row = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)) + std::ptrdiff_t(y) * GetPixRowBytes(pm);
        return (row[x / 8] >> (7 - x % 8)) & 1;
    };
    ASSERT_EQ(TraceMaskToPaths(mask(40, 30, covered)), 0);
    EXPECT_EQ(dump_working_path(), fromBits);
}

TEST_F(MaskTracerTest, TooManyNodesRetriesCoarserThenFails)
{
    // L-shaped blobs of six corners each stay polygons at every retry.
    auto blobs = [](int count) {
        return [count](int x, int y) {
            const int bx = x / 5, by = y / 5, lx = x % 5, ly = y % 5;
            return bx < count && by < count && ((lx < 3 && ly < 1) || (lx < 1 && ly < 3));
        };
    };
    ASSERT_EQ(TraceMaskToPaths(mask(200, 200, blobs(40))), 0);
    EXPECT_GT(CountPathNodes(), 10000);
    EXPECT_LE(CountPathNodes(), kMaxTracedNodes);
    EXPECT_EQ(gTraceTolerance, 1.2) << "no retry needed";

    EXPECT_EQ(TraceMaskToPaths(mask(300, 300, blobs(60))), -1);
    EXPECT_GT(CountPathNodes(), kMaxTracedNodes) << "the last attempt is kept";
    EXPECT_NEAR(gTraceTolerance, 1.2 + 11 * 0.6, 1e-9);
    EXPECT_EQ(gTraceWindow, 4 + 11 * 4);
}

// The mask in grey with the traced outline in red over it, `zoom` times as large.
Image overlay(const Image& mask, const std::vector<Polygon>& traced, int zoom)
{
    Image out(mask.width * zoom, mask.height * zoom);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.at(x, y) = (mask.pixels[std::size_t(y / zoom * mask.width + x / zoom)] & 0xFF) < 0x80 ? 0xFFB0B0B0 : 0xFFFFFFFF;
    for (const Polygon& poly : traced)
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const PolyPoint a = poly[i], b = poly[(i + 1) % poly.size()];
            const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) * zoom * 2));
            for (int s = 0; s <= steps; ++s) {
                const int x = int((a.x + (b.x - a.x) * s / steps) * zoom), y = int((a.y + (b.y - a.y) * s / steps) * zoom);
                if (x >= 0 && y >= 0 && x < out.width && y < out.height)
                    out.at(x, y) = 0xFFE00000;
            }
        }
    return out;
}

// Largest and mean distance from the points of one set of polygons to the other set's
// outline.
struct Distances {
    double worst = 0, mean = 0;
};
Distances directed_distances(const std::vector<Polygon>& from, const std::vector<Polygon>& to)
{
    auto segment_distance = [](PolyPoint p, PolyPoint a, PolyPoint b) {
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        double t = l2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
    };
    double worst = 0, sum = 0;
    long count = 0;
    for (const Polygon& poly : from)
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const PolyPoint a = poly[i], b = poly[(i + 1) % poly.size()];
            const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) * 2));
            for (int s = 0; s < steps; ++s) {
                const PolyPoint p { a.x + (b.x - a.x) * s / steps, a.y + (b.y - a.y) * s / steps };
                double best = 1e30;
                for (const Polygon& other : to)
                    for (std::size_t j = 0; j < other.size(); ++j)
                        best = std::min(best, segment_distance(p, other[j], other[(j + 1) % other.size()]));
                worst = std::max(worst, best);
                sum += best;
                ++count;
            }
        }
    return { worst, count ? sum / double(count) : 0 };
}

// The fit tolerance is 1.2 pixels of the pixel staircase, which itself lies up to half a
// pixel off the true outline: the traced outline keeps within two pixels everywhere (the
// tips of sharp corners are where it is farthest) and within a third of a pixel on average.
TEST_F(MaskTracerTest, TracedGlyphsFollowTheirOutlines)
{
    struct Size {
        double scale;
        int width, height;
    };
    for (const Size& size : { Size { 0.04, 100, 50 }, Size { 0.08, 190, 95 }, Size { 0.16, 370, 180 } }) {
        const Shape glyphs = text_shape("DejaVu Sans", u"Sg&", size.scale, 5, size.height - 12 * size.scale / 0.04);
        load_shape(glyphs);
        const std::vector<Polygon> source = flatten_working_path(16);
        const Image filled = rasterize(source, size.width, size.height, 8, true);
        ASSERT_EQ(TraceMaskToPaths(mask_from_image(filled)), 0) << size.scale;
        const std::vector<Polygon> traced = flatten_working_path(16);
        write_png(test_output_dir() + "/traced-glyphs-" + std::to_string(size.width) + ".png", overlay(filled, traced, 4).view());
        EXPECT_EQ(traced.size(), source.size()) << size.scale << ": one subpath per glyph contour";
        const Distances there = directed_distances(traced, source), back = directed_distances(source, traced);
        EXPECT_LE(std::max(there.worst, back.worst), 2.0) << "scale " << size.scale << ": traced to source "
                                                          << there.worst << ", source to traced " << back.worst;
        EXPECT_LE(std::max(there.mean, back.mean), 0.34) << "scale " << size.scale << ": mean distances " << there.mean
                                                         << " and " << back.mean;
        // No more than about one node per two pixels of outline: the fit is not the
        // pixel staircase.
        double perimeter = 0;
        for (const Polygon& p : source)
            for (std::size_t i = 0; i < p.size(); ++i)
                perimeter += std::hypot(p[(i + 1) % p.size()].x - p[i].x, p[(i + 1) % p.size()].y - p[i].y);
        EXPECT_LT(CountPathNodes(), perimeter / 2) << size.scale;
        EXPECT_EQ(gOutputErrorCode, 0);
    }
}

}
