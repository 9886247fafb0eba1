// The grey frames of the older dialogs, pixel by pixel.
#include "views/DialogFrames.h"

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using lv::test::Image;

// A white 32-bit world made current for the test's drawing.
class DialogFrames : public ::testing::Test {
protected:
    // Stays null until make_world succeeds, which is how TearDown knows whether there is a port to
    // put back.
    GWorldPtr world = nullptr;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    int width = 0, height = 0;

    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        if (world) {
            // The old port comes back before the world is disposed of, so that the current port is
            // never one already freed.
            SetGWorld(savedPort, savedDevice);
            DisposeGWorld(world);
        }
        // Run for all tests, though just one begins a script, so that a script is ended even when
        // an assertion leaves the test early.
        lv::input::end_script();
        lv::test::reset_program_state();
    }
    void make_world(int w, int h)
    {
        width = w;
        height = h;
        // The port and device are saved before SetGWorld replaces them.
        GetGWorld(&savedPort, &savedDevice);
        Rect r { 0, 0, SInt16(h), SInt16(w) };
        ASSERT_EQ(NewGWorld(&world, 32, &r, nullptr, nullptr, 0), noErr);
        SetGWorld(world, nullptr);
        BackColor(whiteColor);
        // EraseRect paints with the background colour, so the white has to be set first.
        EraseRect(&r);
        // Something not black, to see that each routine ends black.
        ForeColor(redColor);
    }
    Image pixels() const
    {
        Image out(width, height);
        PixMapHandle pm = GetGWorldPixMap(world);
        const auto* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
        // A row in memory can be longer than its visible pixels, so rows are stepped by this byte
        // count and not by the width. The top byte is forced to 0xFF in the copy, because the
        // expected colours are all opaque.
        const long rowBytes = GetPixRowBytes(pm);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.at(x, y) = reinterpret_cast<const UInt32*>(base + y * rowBytes)[x] | 0xFF000000u;
        return out;
    }
    static void expect_black_fore()
    {
        RGBColor c;
        GetForeColor(&c);
        // The OR of the three channels is zero just when all of them are.
        EXPECT_EQ(c.red | c.green | c.blue, 0) << "the foreground ends black";
    }
};

// An opaque pixel with the level in all three channels: 0xE6 gives 0xFFE6E6E6.
UInt32 grey(UInt8 level) { return 0xFF000000u | UInt32(level) << 16 | UInt32(level) << 8 | level; }

// Case matters in the art: 'e' is 0xEE, but 'E' is the darker 0xE6.
const std::vector<std::pair<char, std::uint32_t>> kLegend = {
    { '.', grey(0xFF) }, { '#', grey(0x00) }, { 'a', grey(0xAA) }, { 'b', grey(0xBB) }, { 'c', grey(0xCC) },
    { 'd', grey(0xDD) }, { 'e', grey(0xEE) }, { 'E', grey(0xE6) }, { 'F', grey(0xF7) }, { '6', grey(0x66) },
    { '7', grey(0x77) }, { '8', grey(0x88) }, { '9', grey(0x99) },
};

// The image a set of rings makes around a rect: ring k holds the pixels k outside the
// rect's edge (0 the rect's own edge pixels), white where no ring is given.
Image rings_image(int w, int h, Rect r, const std::map<int, UInt8>& levels)
{
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The largest of the four signed distances makes square rings. With left 12, a pixel
            // in column 11 level with the rect is in ring 1 and one in column 12 is in ring 0.
            // Deeper pixels come out negative, match no entry and stay white.
            const int ring = std::max({ r.left - x, x - (r.right - 1), r.top - y, y - (r.bottom - 1) });
            auto it = levels.find(ring);
            out.at(x, y) = it == levels.end() ? grey(0xFF) : grey(it->second);
        }
    return out;
}

// The name labels both the failure trace and the image comparison; the rings are the whole
// expected picture, since a distance not listed must be white.
struct RingCase {
    const char* name;
    std::function<void(Rect)> draw;
    std::map<int, UInt8> rings;
};

TEST_F(DialogFrames, RingRoutinesDrawTheirGreysAtTheirDistances)
{
    // With both options the halo moves out past the bevel: alone it fills rings 2 to 5, together
    // with the bevel 6 to 9. The variant without an outline keeps a white gap at ring 4 when both
    // are drawn, and an empty map means nothing is painted at all.
    const RingCase cases[] = {
        { "bevel_plain", [](Rect r) { DrawBevelFrame(r, false, false); }, { { 1, 0x00 } } },
        { "bevel_halo", [](Rect r) { DrawBevelFrame(r, true, false); },
            { { 5, 0xDD }, { 4, 0xBB }, { 3, 0x99 }, { 2, 0x77 }, { 1, 0x00 } } },
        { "bevel_bevel", [](Rect r) { DrawBevelFrame(r, false, true); },
            { { 5, 0x00 }, { 4, 0x77 }, { 3, 0x99 }, { 2, 0xBB }, { 1, 0xDD } } },
        { "bevel_both", [](Rect r) { DrawBevelFrame(r, true, true); },
            { { 9, 0xDD }, { 8, 0xBB }, { 7, 0x99 }, { 6, 0x77 }, { 5, 0x00 }, { 4, 0x77 }, { 3, 0x99 }, { 2, 0xBB },
                { 1, 0xDD } } },
        { "no_outline_both", [](Rect r) { DrawBevelFrameWithoutOutline(r, true, true); },
            { { 8, 0xDD }, { 7, 0xBB }, { 6, 0x99 }, { 5, 0x77 }, { 3, 0x77 }, { 2, 0x99 }, { 1, 0xBB }, { 0, 0xDD } } },
        { "no_outline_halo", [](Rect r) { DrawBevelFrameWithoutOutline(r, true, false); },
            { { 4, 0xDD }, { 3, 0xBB }, { 2, 0x99 }, { 1, 0x77 } } },
        { "no_outline_bevel", [](Rect r) { DrawBevelFrameWithoutOutline(r, false, true); },
            { { 3, 0x77 }, { 2, 0x99 }, { 1, 0xBB }, { 0, 0xDD } } },
        { "no_outline_none", [](Rect r) { DrawBevelFrameWithoutOutline(r, false, false); }, {} },
        { "double", [](Rect r) { DrawDoubleFrame(r); }, { { 0, 0x00 }, { 1, 0x99 } } },
    };
    // The world leaves room for the widest case: ring 9 round the frame's left edge at 12 falls in
    // column 3, and below its bottom edge at 21 in row 29.
    make_world(40, 32);
    const Rect frame { 11, 12, 21, 28 };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rect all { 0, 0, 32, 40 };
        EraseRect(&all);
        // The previous case ended black, so red is set again; otherwise a routine that left the
        // colour alone would pass.
        ForeColor(redColor);
        c.draw(frame);
        expect_black_fore();
        const Image expected = rings_image(40, 32, frame, c.rings);
        Image actual = pixels();
        EXPECT_TRUE(lv::test::ImagesMatch(std::string("rings_") + c.name, actual.view(), expected.view(), 1));
    }
}

TEST_F(DialogFrames, GrooveLinesPutTheLightAndDarkSidesByOrientation)
{
    make_world(12, 9);
    // Both end points are painted, so 2 to 9 is eight pixels. The black line lies on the given
    // row, with the 0xAA line above it when sunken and below it when raised.
    DrawGrooveLine(2, 2, 9, 2, true);   // sunken: dark above, light below
    DrawGrooveLine(2, 6, 5, 6, false);  // raised: light above, dark below
    expect_black_fore();
    // Nothing to see of the white lines on white: a grey world shows them.
    EXPECT_TRUE(lv::test::ImagesMatch("groove_horizontal", pixels().view(),
        lv::test::image_from_art({ "............", "..aaaaaaaa..", "..########..", "............",
                                       "............", "............", "..####......", "..aaaa......", "............" },
            kLegend)
            .view(),
        1));

    const RGBColor mid { 0x8888, 0x8888, 0x8888 };
    RGBBackColor(&mid);
    Rect all { 0, 0, 9, 12 };
    EraseRect(&all);
    // Black falls on column 5, the 0xAA line to its left and the white one to its right, in rows 1
    // to 6.
    DrawGrooveLine(5, 1, 5, 6, true);  // vertical: sunken makes no difference
    EXPECT_TRUE(lv::test::ImagesMatch("groove_vertical", pixels().view(),
        lv::test::image_from_art({ "888888888888", "8888a#.88888", "8888a#.88888", "8888a#.88888", "8888a#.88888",
                                       "8888a#.88888", "8888a#.88888", "888888888888", "888888888888" },
            kLegend)
            .view(),
        1));
}

TEST_F(DialogFrames, RoundedBevelShadowMatchesItsGolden)
{
    make_world(15, 12);
    // The black box covers columns 1 to 9 and rows 1 to 6, because right and bottom are exclusive.
    // The shadow extends four pixels beyond it to the right and below, and the inside stays white.
    DrawRoundedBevelFrame(Rect { 1, 1, 7, 10 });
    expect_black_fore();
    const Image golden = lv::test::image_from_art(
        {
            "...............",
            ".#########Ee...",
            ".#.......#ccEF.",
            ".#.......#9ade.",
            ".#.......#79cE.",
            ".#.......#68bd.",
            ".#########68bd.",
            ".Ec976666679cE.",
            ".eca9888889ade.",
            "..EdcbbbbbccEF.",
            "...FeEddddEeF..",
            "...............",
        },
        kLegend);
    Image actual = pixels();
    EXPECT_TRUE(lv::test::ImagesMatch("rounded_bevel", actual.view(), golden.view(), 1));
    lv::test::write_png(lv::test::test_output_dir() + "/rounded_bevel_face.png", actual.view());
}

TEST_F(DialogFrames, NarrowRoundedBevelStillDrawsEveryEndPixel)
{
    make_world(14, 14);
    // Three pixels wide: the runs between the end pixels run backwards.
    DrawRoundedBevelFrame(Rect { 1, 1, 9, 4 });
    Image actual = pixels();
    // The row ends and column ends lie where the tables put them.
    EXPECT_EQ(actual.at(1, 9), grey(0xE6));
    // These positions are counted from the rect's right edge, 4, and its bottom edge, 9, and hold
    // the same greys as the matching pixels of the wider golden above. A run that goes backwards
    // must not paint over them.
    EXPECT_EQ(actual.at(4 + 3, 9), grey(0xE6));
    EXPECT_EQ(actual.at(4 + 2, 12), grey(0xF7));
    EXPECT_EQ(actual.at(4 + 3, 2), grey(0xF7));
    expect_black_fore();
}

TEST_F(DialogFrames, GrooveBoxRingsInward)
{
    make_world(10, 10);
    const RGBColor mid { 0x8888, 0x8888, 0x8888 };
    // On a mid-grey ground the white lines show, and so does any pixel painted outside the box.
    RGBBackColor(&mid);
    Rect all { 0, 0, 10, 10 };
    EraseRect(&all);
    // The box fills pixels 1 to 8. White takes the outer top and left with both shared corners,
    // 0xAA the outer bottom and right. Inside an 0xEE ring the sides are swapped, 0xAA at top and
    // left and white at bottom and right, round a black centre of two by two.
    DrawGrooveBox(Rect { 1, 1, 9, 9 });
    expect_black_fore();
    EXPECT_TRUE(lv::test::ImagesMatch("groove_box", pixels().view(),
        lv::test::image_from_art({ "8888888888", "8........8", "8.eeeeeea8", "8.eaaaaea8", "8.ea##.ea8", "8.ea##.ea8",
                                       "8.ea...ea8", "8.eeeeeea8", "8.aaaaaaa8", "8888888888" },
            kLegend)
            .view(),
        1));
}

TEST_F(DialogFrames, ErasingLeavesTheBackgroundWhite)
{
    make_world(6, 4);
    lv::input::begin_script();
    struct Case {
        UInt16 key;
        UInt8 level;
    };
    // 0xFFFF stands for no key held, and the loop sends no key events for it.
    const Case cases[] = { { 0xFFFF, 0xEE }, { 56, 0xFB }, { 55, 0xF7 } };
    for (const Case& c : cases) {
        EventRecord held;
        if (c.key != 0xFFFF) {
            // Read the key's press, so it is held down while the routine looks.
            lv::input::key_down(c.key);
            GetNextEvent(everyEvent, &held);
        }
        Rect area { 1, 1, 3, 5 };
        EraseRectWithKeyColor(&area);
        if (c.key != 0xFFFF) {
            // The release is read as well, so that the key no longer counts as held in the next
            // case.
            lv::input::key_up(c.key);
            GetNextEvent(everyEvent, &held);
        }
        EXPECT_EQ(pixels().at(2, 2), grey(c.level)) << "key " << c.key;
        RGBColor back;
        GetBackColor(&back);
        // The AND of the channels is 0xFFFF just when all three are full, that is, white.
        EXPECT_EQ(back.red & back.green & back.blue, 0xFFFF);
    }
    // Pixel (0, 0) lies outside the area erased above, so its grey can come from this call alone.
    Rect area { 0, 0, 1, 1 };
    EraseRectWithColor(&area);
    EXPECT_EQ(pixels().at(0, 0), grey(0xEE));
}

}
