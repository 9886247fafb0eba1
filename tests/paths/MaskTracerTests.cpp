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
#include "foundation/OutputState.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <unordered_map>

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
    if (simplify) {
        EXPECT_EQ(SimplifyMaskContours(&list), 0);
    }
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
    // The pieces pass within the fitting tolerance of the staircase's corner points, which
    // stand outside the pixels' centres: the area comes out a little above the disk's.
    EXPECT_NEAR(disk.area, std::numbers::pi * 81, 16);

    // Centred on a lattice point the disk is symmetric in both axes: a move, five cubics
    // and a close, beginning on its bottom edge and running counter-clockwise on the screen.
    ASSERT_EQ(TraceMaskToPaths(mask(24, 24, [](int x, int y) { return std::hypot(x - 12.0, y - 12.0) <= 9; })), 0);
    const Summary centred = summarise();
    std::vector<UInt16> pieces;
    std::copy_if(centred.kinds.begin(), centred.kinds.end(), std::back_inserter(pieces),
        [](UInt16 k) { return k != kPathControl1 && k != kPathControl2; });
    EXPECT_EQ(pieces, (std::vector<UInt16> { kPathMove, kPathCurveEnd, kPathCurveEnd, kPathCurveEnd, kPathCurveEnd,
                          kPathCurveEnd, kPathClose }));
    EXPECT_EQ(GetPathNode(FirstPathNode())->v, 22 << 16) << "starts on the bottom edge";
    EXPECT_GT(centred.area, 0) << "counter-clockwise on the screen";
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
    EXPECT_NEAR(areas[0], std::numbers::pi * 256, 32) << "the outer contour first, counter-clockwise";
    EXPECT_NEAR(areas[1], -std::numbers::pi * 64, 20) << "the hole second, the other way";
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

struct Segment {
    PolyPoint a, b;
};

std::vector<Segment> segments_of(const std::vector<Polygon>& polygons)
{
    std::vector<Segment> out;
    for (const Polygon& poly : polygons)
        for (std::size_t i = 0; i < poly.size(); ++i)
            out.push_back({ poly[i], poly[(i + 1) % poly.size()] });
    return out;
}

double segment_distance(PolyPoint p, const Segment& s)
{
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, l2 = dx * dx + dy * dy;
    const double t = l2 == 0 ? 0 : std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / l2, 0.0, 1.0);
    return std::hypot(p.x - s.a.x - t * dx, p.y - s.a.y - t * dy);
}

// Distances to a set of segments, looked up through a grid of buckets one pixel wide.
class SegmentIndex {
public:
    explicit SegmentIndex(std::vector<Segment> segments)
        : m_segments(std::move(segments))
    {
        for (std::size_t i = 0; i < m_segments.size(); ++i) {
            const Segment& s = m_segments[i];
            for (int y = cell(std::min(s.a.y, s.b.y)); y <= cell(std::max(s.a.y, s.b.y)); ++y)
                for (int x = cell(std::min(s.a.x, s.b.x)); x <= cell(std::max(s.a.x, s.b.x)); ++x)
                    m_buckets[key(x, y)].push_back(i);
        }
    }
    // The distance from `p` to the nearest segment, searching rings of buckets outwards
    // until no nearer segment can be found.
    double distance(PolyPoint p) const
    {
        double best = 1e30;
        const int cx = cell(p.x), cy = cell(p.y);
        for (int ring = 0; ring < 4096; ++ring) {
            if (best < ring - 1)
                break;
            for (int y = cy - ring; y <= cy + ring; ++y)
                for (int x = cx - ring; x <= cx + ring; ++x) {
                    if (std::abs(x - cx) != ring && std::abs(y - cy) != ring)
                        continue;
                    const auto it = m_buckets.find(key(x, y));
                    if (it != m_buckets.end())
                        for (std::size_t i : it->second)
                            best = std::min(best, segment_distance(p, m_segments[i]));
                }
        }
        return best;
    }
    const std::vector<Segment>& segments() const { return m_segments; }

private:
    static int cell(double c) { return int(std::floor(c)); }
    static long long key(int x, int y) { return (long long)(x) << 32 ^ (unsigned)(y); }
    std::vector<Segment> m_segments;
    std::unordered_map<long long, std::vector<std::size_t>> m_buckets;
};

// Points every tenth of a pixel along the segments.
template <typename Visit> void sample_segments(const std::vector<Segment>& segments, Visit visit)
{
    for (const Segment& s : segments) {
        const int steps = std::max(1, int(std::ceil(std::hypot(s.b.x - s.a.x, s.b.y - s.a.y) * 10)));
        for (int k = 0; k < steps; ++k)
            visit(PolyPoint { s.a.x + (s.b.x - s.a.x) * k / steps, s.a.y + (s.b.y - s.a.y) * k / steps });
    }
}

// The largest distance from the points of one set of segments to the other set, and the
// point that has it.
struct Farthest {
    double distance = 0;
    PolyPoint at {};
};
Farthest directed_hausdorff(const std::vector<Segment>& from, const SegmentIndex& to)
{
    Farthest worst;
    sample_segments(from, [&](PolyPoint p) {
        const double d = to.distance(p);
        if (d > worst.distance)
            worst = { d, p };
    });
    return worst;
}

// The boundary of a mask's covered pixels with its corners cut, as the tracer follows it:
// each lattice corner joins the midpoints of its two crack edges; at a corner where two
// covered pixels touch diagonally the boundary passes from one to the other, so the
// midpoints are joined around each uncovered pixel there. Pixels outside the mask are
// uncovered.
std::vector<Segment> corner_cut_boundary(const Image& mask)
{
    auto covered = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < mask.width && y < mask.height
            && (mask.pixels[std::size_t(y * mask.width + x)] & 0xFF) < 0x80;
    };
    std::vector<Segment> out;
    for (int v = 0; v <= mask.height; ++v)
        for (int h = 0; h <= mask.width; ++h) {
            const bool ul = covered(h - 1, v - 1), ur = covered(h, v - 1), ll = covered(h - 1, v), lr = covered(h, v);
            const bool up = ul != ur, down = ll != lr, left = ul != ll, right = ur != lr;
            const PolyPoint pUp { double(h), v - 0.5 }, pDown { double(h), v + 0.5 }, pLeft { h - 0.5, double(v) },
                pRight { h + 0.5, double(v) };
            const int cracks = up + down + left + right;
            if (cracks == 2) {
                std::vector<PolyPoint> ends;
                for (auto [on, p] : { std::pair { up, pUp }, { down, pDown }, { left, pLeft }, { right, pRight } })
                    if (on)
                        ends.push_back(p);
                out.push_back({ ends[0], ends[1] });
            } else if (cracks == 4) {
                if (!ul)
                    out.push_back({ pUp, pLeft });
                if (!ur)
                    out.push_back({ pUp, pRight });
                if (!ll)
                    out.push_back({ pDown, pLeft });
                if (!lr)
                    out.push_back({ pDown, pRight });
            }
        }
    return out;
}

bool inside_nonzero(PolyPoint p, const std::vector<Polygon>& polygons)
{
    int winding = 0;
    for (const Polygon& poly : polygons)
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const PolyPoint a = poly[i], b = poly[(i + 1) % poly.size()];
            const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            if (a.y <= p.y && b.y > p.y && cross > 0)
                ++winding;
            else if (a.y > p.y && b.y <= p.y && cross < 0)
                --winding;
        }
    return winding != 0;
}

// Whether the glyph's ink, and the space beside it, near the outline point `q` are at least
// two pixels wide: on either side a disk of radius one lies wholly in it and comes within
// half a pixel of `q`. The tips of thin wedges of ink or of space, which no one-bit mask
// can hold, are not.
bool stroke_is_wide(PolyPoint q, const std::vector<Polygon>& source, const SegmentIndex& outline)
{
    bool ink = false, space = false;
    for (double r = 1.0; r <= 1.5 && !(ink && space); r += 0.125)
        for (int k = 0; k < 48; ++k) {
            const double a = k * std::numbers::pi / 24;
            const PolyPoint c { q.x + r * std::cos(a), q.y + r * std::sin(a) };
            if (outline.distance(c) >= 1.0 - 1e-9)
                (inside_nonzero(c, source) ? ink : space) = true;
        }
    return ink && space;
}

// The nearest point of the segments to `p`.
PolyPoint nearest_point(PolyPoint p, const std::vector<Segment>& segments)
{
    double best = 1e30;
    PolyPoint at {};
    for (const Segment& s : segments) {
        const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, l2 = dx * dx + dy * dy;
        const double t = l2 == 0 ? 0 : std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / l2, 0.0, 1.0);
        const PolyPoint q { s.a.x + t * dx, s.a.y + t * dy };
        const double d = std::hypot(p.x - q.x, p.y - q.y);
        if (d < best)
            best = d, at = q;
    }
    return at;
}

// A close-up of the mask (grey) around `centre`, `zoom` times as large, with the glyph's
// outline in green, the mask's cut-corner boundary in blue and the trace in red.
Image close_up(const Image& mask, PolyPoint centre, int radius, int zoom, const std::vector<Segment>& source,
    const std::vector<Segment>& boundary, const std::vector<Segment>& traced)
{
    const int x0 = int(centre.x) - radius, y0 = int(centre.y) - radius, side = 2 * radius * zoom;
    Image out(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int mx = x0 + x / zoom, my = y0 + y / zoom;
            const bool covered = mx >= 0 && my >= 0 && mx < mask.width && my < mask.height
                && (mask.pixels[std::size_t(my * mask.width + mx)] & 0xFF) < 0x80;
            out.at(x, y) = covered ? 0xFFC8C8C8 : 0xFFFFFFFF;
        }
    auto draw = [&](const std::vector<Segment>& segments, std::uint32_t colour) {
        sample_segments(segments, [&](PolyPoint p) {
            const int x = int((p.x - x0) * zoom), y = int((p.y - y0) * zoom);
            if (x >= 0 && y >= 0 && x < side && y < side)
                out.at(x, y) = colour;
        });
    };
    draw(source, 0xFF00A000);
    draw(boundary, 0xFF0000E0);
    draw(traced, 0xFFE00000);
    return out;
}

// What the tracer must reproduce is the mask it is given, so the traced outline is measured
// against the mask's own boundary: the Hausdorff distance between the traced curves (each
// cubic in 64 chords, sampled every tenth of a pixel) and the mask's pixel boundary with its
// corners cut (the polygon through the midpoints of its crack edges) is at most the fitting
// tolerance, 1.2 pixels, both ways. Against the glyph's outline the mask itself loses what is
// thinner than a pixel (the wedges of the g, the narrowing counters of the &), so there every
// traced point lies within the tolerance and half a pixel of the outline wherever the glyph's
// ink and the space beside it are at least two pixels wide and the mask's own boundary keeps
// within half a pixel of the outline. The fit keeps to about one node per two pixels of outline: it is not the pixel
// staircase.
TEST_F(MaskTracerTest, TracedGlyphsFollowTheirMasks)
{
    constexpr double kFitTolerance = 1.2;
    struct Size {
        double scale;
        int width, height;
    };
    for (const Size& size : { Size { 0.04, 100, 50 }, Size { 0.08, 190, 95 }, Size { 0.16, 370, 180 } }) {
        SCOPED_TRACE(size.scale);
        const Shape glyphs = text_shape("DejaVu Sans", u"Sg&", size.scale, 5, size.height - 12 * size.scale / 0.04);
        load_shape(glyphs);
        const std::vector<Polygon> source = flatten_working_path(64);
        const Image filled = rasterize(source, size.width, size.height, 8, true);
        ASSERT_EQ(TraceMaskToPaths(mask_from_image(filled)), 0);
        EXPECT_EQ(gOutputErrorCode, 0);
        const std::vector<Polygon> traced = flatten_working_path(64);
        write_png(test_output_dir() + "/traced-glyphs-" + std::to_string(size.width) + ".png", overlay(filled, traced, 4).view());
        EXPECT_EQ(traced.size(), source.size()) << "one subpath per glyph contour";

        const SegmentIndex boundary(corner_cut_boundary(filled)), tracedIndex(segments_of(traced));
        const Farthest there = directed_hausdorff(tracedIndex.segments(), boundary);
        const Farthest back = directed_hausdorff(boundary.segments(), tracedIndex);
        EXPECT_LE(there.distance, kFitTolerance) << "traced point " << there.at.x << ", " << there.at.y << " from the mask";
        EXPECT_LE(back.distance, kFitTolerance) << "mask point " << back.at.x << ", " << back.at.y << " from the trace";
        for (const Farthest& f : { there, back })
            if (f.distance > kFitTolerance)
                write_png(test_output_dir() + "/farthest-" + std::to_string(size.width) + "-" + std::to_string(int(f.at.x))
                        + "-" + std::to_string(int(f.at.y)) + ".png",
                    close_up(filled, f.at, 8, 24, segments_of(source), boundary.segments(), tracedIndex.segments()).view());

        const std::vector<Segment> sourceSegments = segments_of(source);
        const SegmentIndex outline(sourceSegments);
        double worstWide = 0;
        PolyPoint worstAt {};
        sample_segments(tracedIndex.segments(), [&](PolyPoint p) {
            const double d = outline.distance(p);
            if (d > worstWide && outline.distance(nearest_point(p, boundary.segments())) <= 0.5
                && stroke_is_wide(nearest_point(p, sourceSegments), source, outline))
                worstWide = d, worstAt = p;
        });
        EXPECT_LE(worstWide, kFitTolerance + 0.5) << "at " << worstAt.x << ", " << worstAt.y;
        if (worstWide > kFitTolerance + 0.5)
            write_png(test_output_dir() + "/outline-" + std::to_string(size.width) + "-" + std::to_string(int(worstAt.x)) + "-"
                    + std::to_string(int(worstAt.y)) + ".png",
                close_up(filled, worstAt, 8, 24, sourceSegments, boundary.segments(), tracedIndex.segments()).view());

        double perimeter = 0;
        for (const Segment& s : sourceSegments)
            perimeter += std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
        EXPECT_LT(CountPathNodes(), perimeter / 2);
    }
}

}
