/*
 * Draws theme text into an offscreen world and checks both the rectangles the calls report and the
 * pixels they leave. The fixture makes a fresh white world for each test, sets it as the current
 * port and puts the former port back afterwards. Tests read the picture through pixels, which
 * gives 300 values per row whatever the world's real row length is.
 */
#include "foundation/strings/ThemeText.h"

#include "platform/core/PascalStrings.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A white 32-bit world as the current port, black text colour.
struct ThemeTextPort : ::testing::Test {
    GWorldPtr world = nullptr;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    Rect bounds { 0, 0, 60, 300 };
    void SetUp() override
    {
        lv::test::reset_program_state();
        ASSERT_TRUE(lv::host_available());
        ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
        // The former port must be read before the world becomes current, or TearDown would have
        // nothing to go back to.
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(world, nullptr);
        RGBColor white { 0xFFFF, 0xFFFF, 0xFFFF }, black { 0, 0, 0 };
        // EraseRect paints with the background colour, so white has to be set before the erase.
        RGBBackColor(&white);
        RGBForeColor(&black);
        EraseRect(&bounds);
        // Set after the program state reset, so that the reset cannot undo it.
        gThemeFontID = kThemeCurrentPortFont;
    }
    void TearDown() override
    {
        SetGWorld(savedPort, savedDevice);
        DisposeGWorld(world);
    }
    std::vector<UInt32> pixels()
    {
        PixMapHandle pm = GetGWorldPixMap(world);
        auto* base = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm));
        // The stride in pixels may exceed 300, because rows can be padded. Each copy steps by the
        // stride but takes 300 pixels, so pixel (x, y) is at y * 300 + x in the result.
        long row = GetPixRowBytes(pm) / 4;
        std::vector<UInt32> out;
        for (int y = 0; y < 60; ++y)
            out.insert(out.end(), base + y * row, base + y * row + 300);
        return out;
    }
    static std::string str(const Str255 s) { return lv::pstring_to_std(s); }
};

TEST_F(ThemeTextPort, CentredBoxOffsets)
{
    Str255 text;
    lv::set_pstring(text, "Label");
    short width = GetThemeTextWidth(text, kThemeCurrentPortFont);
    ASSERT_GT(width, 0);
    // Half of the spare width goes on the left: a box 10 wider than the text starts it at 20 + 5 =
    // 25. A box one pixel too narrow still starts it at 20, and the reported rectangle keeps the
    // full text width.
    struct Case {
        short boxWidth, expectLeft;
    } cases[] = { { width, 20 }, { short(width + 10), 25 }, { short(width - 1), 20 } };
    for (auto c : cases) {
        Rect r;
        ASSERT_EQ(DrawThemeTextCenteredGetRect(20, 30, text, c.boxWidth, false, &r), noErr);
        EXPECT_EQ(r.left, c.expectLeft) << c.boxWidth;
        EXPECT_EQ(r.right - r.left, width);
    }
    EXPECT_EQ(DrawThemeTextCentered(20, 30, nullptr, 10, false), paramErr);
    Str255 empty;
    empty[0] = 0;
    EXPECT_EQ(GetThemeTextWidth(empty, kThemeSystemFont), 0);
}

TEST_F(ThemeTextPort, TextLandsInsideItsBoxOnTheBaseline)
{
    Str255 text;
    lv::set_pstring(text, "Ty");
    // MoveTo takes the horizontal position first, so the pen is at h 10 and v 40.
    MoveTo(10, 40);
    Rect r;
    ASSERT_EQ(DrawThemeTextAtPenGetRect(text, kCFStringEncodingMacRoman, &r), noErr);
    FontInfo info;
    GetThemeFontInfo(&info);
    EXPECT_EQ(r.bottom - info.descent, 40);  // the baseline is the pen's v
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(info.ascent + info.descent, r.bottom - r.top);
    auto px = pixels();
    int inside = 0, outside = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 300; ++x) {
            // The top byte of a 32-bit pixel carries no colour, so it is masked off before the
            // comparison with white.
            bool drawn = (px[std::size_t(y * 300 + x)] & 0xFFFFFF) != 0xFFFFFF;
            // Anti-aliasing may spill one pixel past the advance box.
            bool inBox = x >= r.left - 1 && x <= r.right + 1 && y >= r.top - 1 && y <= r.bottom;
            (inBox ? inside : outside) += drawn;
        }
    }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
}

TEST_F(ThemeTextPort, TextInRectKeepsThirtyOneCharacters)
{
    Str255 longText, shortText;
    // Nine X's follow the 31 W's. The picture has to equal that of the W's alone, so nothing after
    // the 31st character may leave a mark.
    lv::set_pstring(longText, std::string(31, 'W').append("XXXXXXXXX"));
    lv::set_pstring(shortText, std::string(31, 'W'));
    Rect r { 10, 0, 40, 300 };
    DrawThemeTextInRect(longText, kThemeSmallSystemFont, kCFStringEncodingMacRoman, &r);
    auto a = pixels();
    // The first drawing must be wiped, or the second would land on top of it and the comparison
    // would prove nothing.
    EraseRect(&bounds);
    DrawThemeTextInRect(shortText, kThemeSmallSystemFont, kCFStringEncodingMacRoman, &r);
    EXPECT_EQ(a, pixels());
}

}
