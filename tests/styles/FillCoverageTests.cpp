// The fill mask's own filler against the general antialiased renderer it stands in for:
// over a table of outlines (rings, holes, self-intersections, overlapping parts, edges on
// the world's sides, slivers, collinear and repeated points, empty and degenerate
// contours, seeded random polygons) every brightness byte must be the same, drawn whole
// and in bands, as the general renderer draws it whole; outlines it does not take are left
// to the general renderer.
#include "styles/LetterOutlines.h"
#include "styles/MaskTestHelpers.h"

#include "foundation/ParallelBands.h"
#include "model/ObjectOutlines.h"
#include "paths/GlyphOutlines.h"
#include "paths/PathNodeList.h"
#include "paths/PathServices.h"
#include "render/OutlineLists.h"
#include "platform/core/PascalStrings.h"
#include "styles/FillCoverage.h"
#include "styles/MaskReduction.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

using namespace lv::test;

namespace {

class FillCoverageTest : public MaskStateTest { };

// A list of contours with no part table: one part over every point, as a bare outline
// is painted.
class BareOutline {
public:
    BareOutline() { m_list = NewOutlinePointList(); }
    ~BareOutline() { DisposeOutlinePointList(m_list); }
    BareOutline(const BareOutline&) = delete;
    BareOutline& operator=(const BareOutline&) = delete;
    Handle handle() const { return m_list; }
    // Points in 1/65536 of a supersampled pixel; `close` repeats the first point.
    void add(const std::vector<std::pair<SInt32, SInt32>>& points, bool close = true)
    {
        for (std::size_t i = 0; i < points.size() + (close ? 1 : 0); ++i) {
            const SInt32 index = OutlineLastIndex(m_list) + 1;
            SetHandleSize(m_list, kOutlinePointListHeaderSize + Size(index + 1) * kOutlinePointRecordSize);
            OutlinePointRecord* r = OutlineRecord(m_list, index);
            std::memset(r, 0, sizeof *r);
            r->head = UInt32(i == 0 ? 1 : 2) << 24;
            const auto& p = points[i % points.size()];
            r->point = MyFixedPoint { p.second, p.first };
            SetOutlineLastIndex(m_list, index);
        }
    }

private:
    Handle m_list;
};

struct Outcome {
    bool taken = false;
    int mismatches = 0;
    int inked = 0;
    std::string first;
};

// Draws `outline` both ways into 8-bit worlds of w × h at (left, top) and compares. The
// general renderer draws the world whole: where edges tie in a cell at the top of one of
// its bands it starts them in an order of its own, which the rows above may not have left.
Outcome compare(Handle outline, int w, int h, int divisor, int left = 0, int top = 0)
{
    World general = new_world(8, w, h, left, top);
    World own = new_world(8, w, h, left, top);
    Outcome o;
    if (!general || !own)
        return o;
    const Rect d = bounds_of(own.get());
    {
        lv::SerialBands whole;
        lv::render_outline_mask(outline, general.get(), d, 0, divisor, true, false);
    }
    // Whatever the world held before is written over, every byte of it.
    fill_bytes(own.get(), 0x5A);
    o.taken = lv::fill_outline_brightness(outline, own.get(), d, divisor);
    if (!o.taken)
        return o;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = row_of(own.get(), y)[x], e = row_of(general.get(), y)[x];
            o.inked += e != 255;
            if (a != e && o.mismatches++ == 0)
                o.first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(a) + " for "
                    + std::to_string(e);
        }
    return o;
}

Contour star(double ch, double cv, double outer, double inner, int points, double turn = 0)
{
    Contour c;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = M_PI * i / points + turn, r = i % 2 ? inner : outer;
        c.emplace_back(ch + r * std::cos(a), cv + r * std::sin(a));
    }
    return c;
}

// A pentagram drawn as one self-crossing contour: its centre is wound twice.
Contour pentagram(double ch, double cv, double r)
{
    Contour c;
    for (int i = 0; i < 5; ++i) {
        const double a = 4 * M_PI * i / 5 - M_PI / 2;
        c.emplace_back(ch + r * std::cos(a), cv + r * std::sin(a));
    }
    return c;
}

Contour scaled(Contour c, double s)
{
    for (auto& [h, v] : c) {
        h *= s;
        v *= s;
    }
    return c;
}

} // namespace

TEST_F(FillCoverageTest, EveryOutlineOfTheTableFillsAsTheGeneralRendererFillsIt)
{
    struct Case {
        const char* name;
        std::vector<std::vector<Contour>> parts; // at the output scale
        int w, h;
    };
    const Case cases[] = {
        { "ring", { { circle(40, 40, 30), circle(40, 40, 12.5, true) } }, 80, 80 },
        { "ring, inner contour wound the same way", { { circle(40, 40, 30), circle(40, 40, 12.5) } }, 80, 80 },
        { "star and ring in one part", { { circle(30, 30, 25, false, 720), circle(30, 30, 10, true, 720),
                                            star(62, 62, 25, 10, 5) } },
            96, 96 },
        { "pentagram", { { pentagram(50, 50, 45) } }, 100, 100 },
        { "overlapping parts", { { circle(30, 30, 22) }, { circle(45, 35, 20) }, { star(40, 40, 30, 8, 7, 0.3) } }, 80,
            80 },
        { "on the world's sides", { { polygon({ { 0, -10 }, { 64, 3.3 }, { 64, 70 }, { 0, 40.7 } }) } }, 64, 48 },
        { "sliver", { { polygon({ { 3, 20.3 }, { 150.7, 21.1 }, { 150.7, 21.6 }, { 3, 20.9 } }) } }, 160, 40 },
        { "near horizontal and near vertical", { { polygon({ { 5.1, 5.2 }, { 70.3, 5.9 }, { 70.9, 60.4 },
                                                    { 5.6, 59.8 } }) } },
            80, 70 },
        { "collinear and repeated points", { { polygon({ { 10, 10 }, { 20, 15 }, { 30, 20 }, { 30, 20 }, { 40, 25 },
                                                { 35, 40 }, { 35, 40 }, { 22.5, 25 }, { 10, 10 }, { 10, 10 } }) } },
            50, 50 },
        { "empty and degenerate contours",
            { { polygon({ { 12, 12 } }), polygon({ { 5, 5 }, { 30, 30 } }), polygon({ { 5, 40 }, { 15, 42 }, { 25, 44 } }),
                  star(25, 25, 18, 6, 4) },
                {} },
            50, 50 },
        { "spiky", { { star(60, 60, 58, 2, 40, 0.01) } }, 120, 120 },
    };
    // At 11 times every world is large enough to be cut into bands, so that the edges
    // crossing each band's top are taken up there; below it the whole world is one band.
    for (const Case& c : cases)
        for (int scale : { 1, 3, 11 })
            for (bool banded : { false, true }) {
                OutlineList outline;
                for (const auto& part : c.parts) {
                    std::vector<Contour> contours;
                    for (const Contour& k : part)
                        contours.push_back(scaled(k, 4.0 * scale));
                    if (!contours.empty())
                        outline.add_part(contours);
                }
                std::optional<lv::SerialBands> serial;
                if (!banded)
                    serial.emplace();
                const Outcome o = compare(outline.handle(), c.w * scale, c.h * scale, 4);
                ASSERT_TRUE(o.taken) << c.name;
                EXPECT_GT(o.inked, 0) << c.name;
                EXPECT_EQ(o.mismatches, 0) << c.name << " at scale " << scale << (banded ? ", banded" : ", whole")
                                           << ": first " << o.first;
            }
}

TEST_F(FillCoverageTest, SeededRandomPolygonsFillAsTheGeneralRendererFillsThem)
{
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> coordinate(0, 1);
    for (int round = 0; round < 60; ++round) {
        const int w = 40 + int(random() % 200), h = 30 + int(random() % 200);
        const int divisor = round % 3 == 0 ? 1 : round % 3 == 1 ? 2 : 4;
        const int left = round % 5 == 0 ? -13 : 0, top = round % 7 == 0 ? 9 : 0;
        BareOutline outline;
        const int contours = 1 + int(random() % 3);
        for (int k = 0; k < contours; ++k) {
            const int n = 3 + int(random() % 30);
            std::vector<std::pair<SInt32, SInt32>> points;
            for (int i = 0; i < n; ++i) {
                // Any 1/65536 of a supersampled pixel, with rows above and below the world.
                // The world's origin is subtracted before the division.
                const double x = coordinate(random) * w * divisor + left;
                const double y = (coordinate(random) * 1.2 - 0.1) * h * divisor + top;
                points.emplace_back(SInt32(x * 65536), SInt32(y * 65536));
            }
            outline.add(points, round % 2 == 0);
        }
        std::optional<lv::SerialBands> serial;
        if (round % 4 == 0)
            serial.emplace();
        const Outcome o = compare(outline.handle(), w, h, divisor, left, top);
        ASSERT_TRUE(o.taken) << "round " << round;
        EXPECT_EQ(o.mismatches, 0) << "round " << round << " (" << w << " × " << h << ", divisor " << divisor
                                   << "): first " << o.first;
    }
}

// Where a row is measured whole from its top, two of the general renderer's rules show: an
// edge starting on the row's first sample line is measured from above its start, which may
// reach a pixel past the part's extent, and that pixel is left alone; and the edges starting
// together are put in order by a merge that is not stable, which settles whether a row is
// measured whole at all.
TEST_F(FillCoverageTest, RowsMeasuredWholeFillAsTheGeneralRendererFillsThem)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points; // pixels, in the part's order
        int w, h;
    };
    const double x0 = 20.0023; // two edges cross the world's top here, a cell apart below it
    const Case cases[] = {
        { "a vertex on a row's first sample line, measured past the part's right side",
            { { 101.583, 5.031 }, { 60.523, 7.583 }, { 23.286, 15.204 } }, 125, 35 },
        { "edges cut by the world's top, two of them in one cell",
            { { x0 - 2.6, -5 }, { x0 + 9.36, 18 }, { 5.6, -0.5 }, { x0 + 0.6, 1.2 }, { x0 - 2.5, -5 } }, 60, 20 },
    };
    for (const Case& c : cases) {
        BareOutline outline;
        std::vector<std::pair<SInt32, SInt32>> points;
        for (const auto& [x, y] : c.points)
            points.emplace_back(SInt32(x * 65536), SInt32(y * 65536));
        outline.add(points);
        const Outcome o = compare(outline.handle(), c.w, c.h, 1);
        ASSERT_TRUE(o.taken) << c.name;
        EXPECT_GT(o.inked, 0) << c.name;
        EXPECT_EQ(o.mismatches, 0) << c.name << ": first " << o.first;
    }
}

// Two edges crossing at the top of a band, in one cell there, went into the general
// renderer's order in the rows above: the one coming from the left first, though it is
// the later of the part. In that order the row cannot be measured whole.
TEST_F(FillCoverageTest, EdgesTiedAtABandsTopKeepTheOrderTheRowsAboveGaveThem)
{
    // The bands the filler cuts a world of this size into.
    const int w = 600, h = 600;
    const long rowBytes = GetPixRowBytes(GetGWorldPixMap(new_world(8, w, h).get()));
    const auto bands = lv::split_into_bands(h, lv::mask_band_rows(w, h, rowBytes), 1);
    if (bands.size() < 2)
        GTEST_SKIP() << "one thread draws one band";
    const double x = 300.3, reach = 20;
    for (const auto& band : bands) {
        if (band.first < reach || band.first + reach > h)
            continue;
        // The edges cross just above the band's first sample line, which lies 1/30 of a
        // pixel below its top.
        const double y = band.first + 8.5 / 256;
        BareOutline outline;
        std::vector<std::pair<SInt32, SInt32>> points;
        for (const auto& [px, py] : std::vector<std::pair<double, double>> { { x + reach / 2, y - reach },
                 { x - reach / 2, y + reach }, { x - reach / 2, y - reach }, { x + reach / 2, y + reach } })
            points.emplace_back(SInt32(px * 65536), SInt32(py * 65536));
        outline.add(points);
        const Outcome o = compare(outline.handle(), w, h, 1);
        ASSERT_TRUE(o.taken);
        EXPECT_EQ(o.mismatches, 0) << "band from row " << band.first << ": first " << o.first;
    }
}

TEST_F(FillCoverageTest, TheProgramsOwnLettersFillAsTheGeneralRendererFillsThem)
{
    AllocatePathNodeArrays();
    struct Case {
        const char* font;
        const char* letters;
    };
    const Case cases[] = { { "DejaVu Sans", "Og8@&" }, { "Liberation Serif", "QaS%R" } };
    int taken = 0;
    for (const Case& c : cases)
        for (double size : { 9.3, 31.0, 117.6 })
            for (const char* letter = c.letters; *letter; ++letter) {
                // One part per letter, and the letter again as a second part beside itself,
                // overlapping it and reaching past the world's top and bottom.
                const int w = int(size * 2.2) + 4, h = int(size * 0.8) + 4;
                OutlineList outline;
                gOutlinePointList = outline.handle();
                add_glyph(outline.handle(), c.font, UInt8(*letter), size, 1.3, -0.1 * size);
                add_glyph(outline.handle(), c.font, UInt8(*letter), size * 1.05, size * 0.6, -0.2 * size);
                gOutlinePointList = nullptr;
                const Outcome o = compare(outline.handle(), w, h, 4);
                if (!o.taken)
                    continue;
                ++taken;
                EXPECT_GT(o.inked, 0) << c.font << " " << *letter << " at " << size;
                EXPECT_EQ(o.mismatches, 0) << c.font << " " << *letter << " at " << size << ": first " << o.first;
            }
    EXPECT_GE(taken, 25);
    ReleasePathNodeArrays();
}

TEST_F(FillCoverageTest, OutlinesItDoesNotTakeAreLeftToTheGeneralRenderer)
{
    struct Case {
        const char* name;
        Contour contour;
        int divisor;
        bool antialiased;
    };
    const Case cases[] = {
        { "rectilinear", polygon({ { 10, 10 }, { 50, 10 }, { 50, 30 }, { 10, 30 } }), 4, true },
        { "past the left side", polygon({ { -3, 10 }, { 50, 12 }, { 30, 30 } }), 4, true },
        { "past the right side", polygon({ { 3, 10 }, { 64.5, 12 }, { 30, 30 } }), 4, true },
        { "divisor 3", polygon({ { 3, 10 }, { 50, 12 }, { 30, 30 } }), 3, true },
        { "not antialiased", polygon({ { 3, 10 }, { 50, 12 }, { 30, 30 } }), 4, false },
    };
    for (const Case& c : cases) {
        (*gCurObjectHandle)->set_overSampleRate(c.antialiased ? 4 : 1);
        OutlineList outline;
        outline.add_part({ scaled(c.contour, c.divisor) });
        World own = new_world(8, 64, 40);
        const Rect d = bounds_of(own.get());
        for (int y = 0; y < 40; ++y)
            std::memset(row_of(own.get(), y), 0x5A, 64);
        EXPECT_FALSE(lv::fill_outline_brightness(outline.handle(), own.get(), d, c.divisor)) << c.name;
        int changed = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x)
                changed += row_of(own.get(), y)[x] != 0x5A;
        EXPECT_EQ(changed, 0) << c.name << " drew";
    }
    World deep = new_world(4, 64, 40);
    OutlineList outline;
    outline.add_part({ scaled(star(30, 20, 15, 5, 5), 4) });
    EXPECT_FALSE(lv::fill_outline_brightness(outline.handle(), deep.get(), bounds_of(deep.get()), 4)) << "4-bit world";
}
