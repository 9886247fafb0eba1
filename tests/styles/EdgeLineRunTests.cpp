// The edge line's steep lines, gathered sixteen rows to an entry and stamped down them,
// against the plain stroke: the pen disc stamped at every point of each line's walk
// into a cleared target, which is then reduced whole. Lines of every length around the
// pieces' size, every slope a steep line has, walked either way, at the worlds' sides
// and across the bands, for pens that fit a word and ones that do not.
#include "styles/MaskTestHelpers.h"

#include "foundation/ParallelBands.h"
#include "styles/MaskReduction.h"
#include "styles/StrokeMask.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace lv::test;

namespace {

// A line left open: its last point is not joined back to its first.
void add_open_line(OutlineList& list, int h0, int v0, int h1, int v1)
{
    add_open_contour(list, Contour { { double(h0), double(v0) }, { double(h1), double(v1) } });
}

// Steep lines of `rows` further rows and every kind of slope, walked down and up, moving
// right and left, laid out from (h, v) in columns `step` apart.
void add_steep_lines(OutlineList& list, int h, int v, int rows, int step)
{
    for (const int moves : { 0, 1, rows / 3, rows / 2, rows - 1, rows })
        for (const int dir : { 1, -1 })
            for (const bool down : { true, false }) {
                const int h1 = h + dir * std::max(moves, 0);
                if (down)
                    add_open_line(list, h, v, h1, v + rows);
                else
                    add_open_line(list, h1, v + rows, h, v);
                h += step;
            }
}

using EdgeLineRunTest = MaskStateTest;

} // namespace

TEST_F(EdgeLineRunTest, SteepLinesMatchThePlainStrokeAtEveryPenAndRate)
{
    // A target of 4096 × 2400 (over a megabyte) is built in bands of 192 rows at rate 4.
    constexpr int kW = 4096, kH = 2400;
    OutlineList list;
    // Lengths about the pieces' 16 rows and their multiples, and long ones across bands.
    const int lengths[] = { 0, 1, 2, 14, 15, 16, 17, 30, 31, 32, 33, 47, 48, 49, 190, 420 };
    int v = 8;
    for (const int rows : lengths) {
        add_steep_lines(list, 40, v, rows, std::min(rows, 60) + 12);
        v += std::min(rows, 120) + 20;
    }
    // Across band boundaries (rows 192, 384, …) at each offset of a piece, at the sides of
    // 64-bit words, and reaching past every side of the worlds.
    for (int i = 0; i < 16; ++i)
        add_open_line(list, 2000 + 9 * i, 192 * 3 - i, 2000 + 9 * i + i % 5, 192 * 3 - i + 17 + i);
    for (int i = 0; i < 16; ++i)
        add_open_line(list, 2400 + 64 * i + i, 1200, 2400 + 64 * i + i + 7, 1231);
    add_open_line(list, 0, 100, 3, 140);
    add_open_line(list, 1, 300, 0, 333);
    add_open_line(list, kW - 1, 100, kW - 2, 140);
    add_open_line(list, kW - 3, 300, kW - 1, 333);
    add_open_line(list, 3000, -40, 3010, 25);
    add_open_line(list, 3100, kH - 20, 3090, kH + 30);
    add_open_line(list, -5, -30, 20, 40);

    struct Case {
        SInt32 pen, factor;
        short depth;
        UInt8 dither;
    };
    // Pens in a word (the pen of 4 on its own path) and past it (58), rates 4, 2 and 1.
    const Case cases[] = {
        { 4, 4, 4, 0 },
        { 1, 4, 4, 0 },
        { 2, 4, 4, 0 },
        { 5, 4, 4, 0 },
        { 13, 4, 4, 0 },
        { 50, 4, 4, 0 },
        { 58, 4, 4, 0 },
        { 4, 2, 4, 0 },
        { 4, 1, 8, 0 },
        { 4, 4, 8, 0 },
        { 3, 4, 4, 1 },
    };
    for (const Case& c : cases) {
        const int w = kW / c.factor, h = kH / c.factor;
        const std::string what = "pen " + std::to_string(c.pen) + ", rate " + std::to_string(c.factor) + ", depth "
            + std::to_string(c.depth) + (c.dither ? ", dither" : "");
        World expectedTarget = new_world(1, kW, kH);
        World expectedOutput = new_world(c.depth, w, h);
        fill_bytes(expectedOutput.get(), 0x5A);
        PlainEdgeMask plain;
        ASSERT_EQ(plain.build(c.pen, list.handle(), expectedTarget.get(), expectedOutput.get(), c.factor, c.dither),
            noErr)
            << what;
        const std::vector<UInt8> stroked = bytes_of(expectedTarget.get());
        ASSERT_GT(std::count_if(stroked.begin(), stroked.end(), [](UInt8 b) { return b != 0; }), 1000) << what;
        // The edge leaves its target as it was with the table reducer; else it holds the stroke.
        const bool untouched = c.factor == 4 && c.depth == 4 && !c.dither;
        for (const bool oneThread : { true, false }) {
            std::optional<lv::SerialBands> serial;
            if (oneThread)
                serial.emplace();
            World target = new_world(1, kW, kH);
            World output = new_world(c.depth, w, h);
            fill_bytes(target.get(), 0xA5);
            fill_bytes(output.get(), 0x5A);
            CBevelMask mask;
            mask.Make(1, c.pen, nullptr, list.handle(), target.get(), nullptr, nullptr, nullptr, output.get(), c.factor,
                c.dither);
            const std::string where = what + (oneThread ? ", one thread" : ", in bands");
            if (untouched)
                EXPECT_TRUE(bytes_of(target.get()) == std::vector<UInt8>(stroked.size(), 0xA5)) << where << ": target";
            else
                EXPECT_TRUE(bytes_of(target.get()) == stroked) << where << ": target";
            EXPECT_TRUE(bytes_of(output.get()) == bytes_of(expectedOutput.get())) << where << ": output";
        }
    }
}

TEST_F(EdgeLineRunTest, MarkedBlocksAreReducedAndTheScratchLeftClearForTheNextBuild)
{
    // Two builds in turn on one thread share its scratch bands: whatever the first stamped
    // must be gone before the second, whose stroke lies elsewhere. Widths that are not a
    // multiple of 32 pixels leave a last block the reducer reads only in part, and a height
    // that is not a multiple of 4 a last target row no output row covers.
    struct Size {
        int w, h; // target pixels
    };
    for (const Size s : { Size { 4096, 2400 }, Size { 4000, 2403 }, Size { 2077, 1601 } }) {
        OutlineList first, second;
        first.add_part({ circle(s.w * 0.3, s.h * 0.4, s.h * 0.3), polygon({ { 2, 2 }, { s.w - 3.0, s.h - 2.0 } }) });
        add_steep_lines(first, 50, s.h - 60, 40, 30);
        add_open_line(first, s.w - 2, 0, s.w - 1, s.h - 1);
        second.add_part({ circle(s.w * 0.7, s.h * 0.6, s.h * 0.25, true) });
        add_open_line(second, s.w / 2, 0, s.w / 2 + 5, s.h - 1);
        const std::string what = std::to_string(s.w) + " × " + std::to_string(s.h);
        lv::SerialBands serial;
        for (Handle list : { first.handle(), second.handle() }) {
            World expectedTarget = new_world(1, s.w, s.h);
            World expectedOutput = new_world(4, s.w / 4, s.h / 4);
            fill_bytes(expectedOutput.get(), 0x5A);
            PlainEdgeMask plain;
            ASSERT_EQ(plain.build(4, list, expectedTarget.get(), expectedOutput.get(), 4, 0), noErr) << what;
            World target = new_world(1, s.w, s.h);
            World output = new_world(4, s.w / 4, s.h / 4);
            fill_bytes(output.get(), 0x5A);
            CBevelMask mask;
            mask.Make(1, 4, nullptr, list, target.get(), nullptr, nullptr, nullptr, output.get(), 4, 0);
            EXPECT_TRUE(bytes_of(output.get()) == bytes_of(expectedOutput.get()))
                << what << (list == first.handle() ? ", first" : ", second");
        }
    }
}
