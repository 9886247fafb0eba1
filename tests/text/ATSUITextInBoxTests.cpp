// Text drawn in a framed box in the port's style: font fallback for characters the
// port's font lacks, justified lines flush with the box's edge but the last, and
// vertical text running down the box.
#include "text/ATSUITextBoxes.h"
#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/Fonts.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "support/PortPixels.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The port's size, and the row stride behind every `y * kWidth + x` index into an Image below; an
// image of another width would be read askew.
constexpr int kWidth = 320, kHeight = 240;

// The inked area of an image: pixels clearly darker than the white background.
struct Ink {
    // Starts inside out, so the first dark pixel sets all four edges through min and max.
    // Untouched, bottom stays -1 and any() is false; width() would then be -1 - 320 + 1 = -320, so
    // any() is asserted before the size is used.
    int top = kHeight, left = kWidth, bottom = -1, right = -1;
    bool any() const { return bottom >= 0; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Looks at the red channel alone, which serves for black text on white. Pure red, 0xFF0000, does
// not count as dark, so the colour test classifies pixels itself.
bool dark(std::uint32_t pixel) { return ((pixel >> 16) & 0xFF) < 0x80; }

class TextInBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        Rect bounds { 0, 0, kHeight, kWidth };
        ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
        // Saved before the switch to the offscreen world; TearDown puts them back before disposing
        // of it, so the current port is not one that has been freed.
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(world, nullptr);
    }
    void TearDown() override
    {
        SetGWorld(savedPort, savedDevice);
        DisposeGWorld(world);
    }
    // Clears the port and draws the text in the family at the size.
    void draw(const std::u16string& text, const char* family, short size, const Rect& box, SInt16 flush,
        Fract justification, SInt16 orientation, bool fallback)
    {
        // The port's own bounds follow its origin: after SetOrigin(100, 50) a fixed rectangle at
        // 0, 0 would leave part of the earlier drawing standing.
        Rect all;
        GetPortBounds(world, &all);
        EraseRect(&all);
        Str255 name;
        CopyCStringToPascal(family, name);
        short number = 0;
        GetFNum(name, &number);
        TextFont(number);
        TextSize(size);
        // A failed ASSERT returns from this helper only; the calling test records the failure but
        // runs on with whatever was drawn.
        ASSERT_EQ(DrawUniTextInBox(reinterpret_cast<const UniChar*>(text.data()), UniCharCount(text.size()), &box,
                      flush, justification, orientation, fallback),
            noErr);
    }
    // Copies the pixels out, because the next draw() erases the same port and several tests
    // compare two drawings.
    lv::test::Image image() const
    {
        const lv::test::ImageView pixels = lv::test::port_pixels(world);
        lv::test::Image out(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                out.at(x, y) = pixels.at(x, y);
        return out;
    }
    // The ink strictly inside the box (the frame left out).
    static Ink ink_inside(const lv::test::Image& img, const Rect& box)
    {
        // Leaves out one pixel on each side: a box from 20 to 120 is searched in rows 21 to 118,
        // since its frame would otherwise always count as ink.
        Ink k;
        for (int y = box.top + 1; y < box.bottom - 1; ++y)
            for (int x = box.left + 1; x < box.right - 1; ++x)
                if (dark(img.pixels[std::size_t(y * kWidth + x)])) {
                    k.top = std::min(k.top, y);
                    k.bottom = std::max(k.bottom, y);
                    k.left = std::min(k.left, x);
                    k.right = std::max(k.right, x);
                }
        return k;
    }
    // Needs an Ink that holds something and an image kWidth wide. Cutting both drawings to their
    // ink compares the letters' shapes without their position in the box.
    static lv::test::Image crop(const lv::test::Image& img, const Ink& k)
    {
        lv::test::Image out(k.width(), k.height());
        for (int y = 0; y < k.height(); ++y)
            for (int x = 0; x < k.width(); ++x)
                out.at(x, y) = img.pixels[std::size_t((k.top + y) * kWidth + k.left + x)];
        return out;
    }
    GWorldPtr world = nullptr;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
};

}

TEST_F(TextInBoxTest, CharactersTheFontLacksAreDrawnInACoveringFont)
{
    // Hebrew is missing from the URW Helvetica stand-in; an installed font covers it.
    const std::u16string hebrew = u"\u05D0\u05D1\u05D2\u05D3";
    auto covering = lv::font_covering(0x05D0);
    // A machine without a Hebrew font fails here instead of skipping.
    ASSERT_TRUE(covering) << "no installed font covers Hebrew";
    // Glyph 0 is the missing glyph. If Helvetica had the letter, the test would pass without any
    // fallback taking place.
    ASSERT_EQ(lv::font_for_name("Helvetica")->glyph_for(0x05D0), 0u);
    const Rect box { 20, 20, 120, 300 };

    // The flush value -2 is TextEdit's forced flush left. The last argument turns fallback on; the
    // second drawing turns it off and names the covering font instead.
    draw(hebrew, "Helvetica", 36, box, -2, 0, 0, true);
    lv::test::Image fallback = image();
    Ink k = ink_inside(fallback, box);
    ASSERT_TRUE(k.any());
    EXPECT_GT(k.width(), 40); // four letters, not a stray pixel

    // The same letters drawn in the covering font itself look the same.
    draw(hebrew, covering->family().c_str(), 36, box, -2, 0, 0, false);
    lv::test::Image direct = image();
    Ink d = ink_inside(direct, box);
    ASSERT_TRUE(d.any());
    // Both crops must have the same size before they can be compared pixel by pixel.
    ASSERT_EQ(k.width(), d.width());
    ASSERT_EQ(k.height(), d.height());
    EXPECT_TRUE(lv::test::ImagesMatch("fallback-hebrew", crop(fallback, k).view(), crop(direct, d).view(), 96));
}

TEST_F(TextInBoxTest, FallbackRunSitsAfterTheLatinText)
{
    const Rect box { 20, 20, 120, 300 };
    // Gives the right edge of the Latin letters alone, against which the mixed text is measured.
    draw(u"ab", "Helvetica", 36, box, -2, 0, 0, true);
    Ink latin = ink_inside(image(), box);
    draw(u"ab\u05D0\u05D1", "Helvetica", 36, box, -2, 0, 0, true);
    Ink mixed = ink_inside(image(), box);
    ASSERT_TRUE(latin.any());
    ASSERT_TRUE(mixed.any());
    // An unchanged left edge shows that the Hebrew run did not push the Latin letters along or
    // land before them.
    EXPECT_EQ(mixed.left, latin.left);
    EXPECT_GT(mixed.right, latin.right + 30); // the two Hebrew letters follow
}

TEST_F(TextInBoxTest, JustifiedLinesEndAtTheBoxEdgeButTheLast)
{
    const std::u16string text = u"the quick brown fox jumps over the lazy dog and then keeps on running";
    const Rect box { 10, 20, 230, 220 };
    // A run of neighbouring rows with ink, and the rightmost dark column in any of them.
    struct Band {
        int top, bottom, right;
    };
    // Stands in for the text's lines: a blank row closes the band and the next inked row opens
    // another. One line makes one band only as long as no blank row passes through its letters.
    auto bands = [&](const lv::test::Image& img) {
        std::vector<Band> out;
        bool in = false;
        for (int y = box.top + 1; y < box.bottom - 1; ++y) {
            // Stays -1 for a row without ink, which is how a gap is told from a line.
            int right = -1;
            for (int x = box.left + 1; x < box.right - 1; ++x)
                if (dark(img.pixels[std::size_t(y * kWidth + x)]))
                    right = x;
            if (right >= 0 && !in)
                out.push_back({ y, y, right });
            else if (right >= 0)
                out.back() = { out.back().top, y, std::max(out.back().right, right) };
            in = right >= 0;
        }
        return out;
    };

    // A justification of fract1 stretches lines to the full width, 0 leaves them as they are.
    draw(text, "DejaVu Sans", 14, box, -2, fract1, 0, false);
    std::vector<Band> justified = bands(image());
    ASSERT_GE(justified.size(), 3u);
    // Stops short of the last band, which is not stretched. The others must reach column 216,
    // where the search itself ends at 218.
    for (std::size_t i = 0; i + 1 < justified.size(); ++i)
        EXPECT_GE(justified[i].right, box.right - 4) << "line " << i;
    EXPECT_LT(justified.back().right, box.right - 20);

    // Unjustified, the same lines end ragged.
    draw(text, "DejaVu Sans", 14, box, -2, 0, 0, false);
    std::vector<Band> ragged = bands(image());
    // Justifying may widen a line but must not change where the text breaks; otherwise the two
    // sets of lines could not be compared.
    ASSERT_EQ(ragged.size(), justified.size());
    int shortest = box.right;
    for (std::size_t i = 0; i + 1 < ragged.size(); ++i)
        shortest = std::min(shortest, ragged[i].right);
    // At least one plain line ends left of column 212, so the flush edges above come from
    // justification and not from words that happen to fit.
    EXPECT_LT(shortest, box.right - 8);
}

TEST_F(TextInBoxTest, VerticalTextRunsDownTheBox)
{
    const Rect box { 10, 20, 230, 300 };
    // Orientation 1 sets the text vertically; the other tests pass 0.
    draw(u"vertical", "DejaVu Sans", 24, box, -2, 0, 1, false);
    Ink k = ink_inside(image(), box);
    ASSERT_TRUE(k.any());
    EXPECT_GT(k.height(), 2 * k.width());
    EXPECT_GE(k.right, box.right - 30); // the first line stands at the right edge
    EXPECT_LE(k.top, box.top + 10);     // and starts at the top
}

TEST_F(TextInBoxTest, PortOriginMovesTheTextWithTheBox)
{
    const Rect box { 20, 20, 120, 300 };
    draw(u"ab", "DejaVu Sans", 30, box, -2, 0, 0, false);
    lv::test::Image plain = image();
    // Horizontal first, then vertical, while a Rect starts with its top. The box moves by the same
    // amounts, top 20 + 50 = 70 and left 20 + 100 = 120, so it covers the same pixels as before.
    SetOrigin(100, 50);
    const Rect moved { 70, 120, 170, 400 };
    draw(u"ab", "DejaVu Sans", 30, moved, -2, 0, 0, false);
    // Back to the origin under which the plain image was taken.
    SetOrigin(0, 0);
    EXPECT_TRUE(lv::test::ImagesMatch("origin-moved", image().view(), plain.view()));
}

TEST_F(TextInBoxTest, TextTakesThePortsForegroundColour)
{
    const RGBColor red { 0xFFFF, 0, 0 }, black { 0, 0, 0 };
    // Set before draw(), whose EraseRect paints in the background colour and so stays white.
    RGBForeColor(&red);
    const Rect box { 20, 20, 120, 300 };
    draw(u"Red", "DejaVu Sans", 40, box, -2, 0, 0, false);
    RGBForeColor(&black);
    lv::test::Image img = image();
    int redInk = 0, otherInk = 0;
    for (int y = box.top + 2; y < box.bottom - 2; ++y)
        for (int x = box.left + 2; x < box.right - 2; ++x) {
            std::uint32_t p = img.pixels[std::size_t(y * kWidth + x)];
            // Edge pixels blended from red and white, such as 0xFF8080, keep their red high and
            // fall in neither count, as does the white ground. Text in black would have low red
            // and land in otherInk.
            int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r > 0xC0 && g < 0x40 && b < 0x40)
                ++redInk;
            else if (r < 0xC0)
                ++otherInk;
        }
    EXPECT_GT(redInk, 100);
    EXPECT_EQ(otherInk, 0);
}
