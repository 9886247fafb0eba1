// The glyph outline tests of the text engine's demonstrations: each glyph outlined, fitted
// proportionally into the window and mapped onto a quadrilateral narrower at the top.
#include "paths/commands/GlyphOutlineDemo.h"
#include "paths/GlyphOutlines.h"
#include "paths/PathNodeList.h"
#include "model/CurrentObject.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/Fonts.h"
#include "platform/quickdraw/Quickdraw.h"
#include "support/PortPixels.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Draws glyph outlines into a real window and judges them by the pixels that come back as well as
// by return values. The fixture opens a window 400 wide and 300 high after a state reset, and
// ink() boils a capture of it down to a few extents. The first test takes the steps singly: choose
// a font, load a glyph into the working path, set the port, draw. The second hands the window to
// the demonstration runs and checks how many glyphs they report.
class GlyphOutlineDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
        const Rect content { 40, 40, 340, 440 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &content, &window), noErr);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        lv::test::reset_program_state();
    }
    // The ink's extent within `area` of the window: its topmost and bottommost inked rows
    // with their widths, and its leftmost and rightmost columns.
    struct Ink {
        // A top of -1 means no ink was found; left and right start past opposite ends so the first
        // inked row replaces both.
        int top = -1, bottom = -1, topWidth = 0, bottomWidth = 0, left = 1 << 30, right = -1;
    };
    Ink ink(const std::string& png, const Rect& area)
    {
        const lv::test::ImageView pixels = lv::test::window_pixels(window, png);
        Ink out;
        for (int y = area.top; y < area.bottom; ++y) {
            int first = -1, last = -1;
            for (int x = area.left; x < area.right; ++x)
                if (lv::test::inked(pixels.at(x, y))) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            if (first < 0)
                continue;
            if (out.top < 0)
                out.top = y, out.topWidth = last - first;
            // Overwritten by each inked row, so the last one stays. A width is last minus first,
            // gaps included: ink from column 5 to 9 gives 4.
            out.bottom = y, out.bottomWidth = last - first;
            out.left = std::min(out.left, first);
            out.right = std::max(out.right, last);
        }
        return out;
    }
    WindowRef window = nullptr;
};

TEST_F(GlyphOutlineDemoTest, AGlyphFillsTheWindowNarrowerAtTheTop)
{
    Str255 family;
    CopyCStringToPascal("DejaVu Sans", family);
    ASSERT_TRUE(SetUpGlyphOutlineFont(family, 0));
    GetGlyphOutlinesOfText('H', false);
    ASSERT_NE(FirstPathNode(), kPathListHead);
    CGrafPtr port = GetWindowPort(window);
    SetPort(port);
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    EraseRect(&bounds);
    Rect frame = bounds;
    InsetRect(&frame, 20, 20);
    ASSERT_TRUE(DrawDemoGlyphOutline(&frame));
    // Leaves the frame's outer three pixels unmeasured, so nothing drawn along its edge can pass
    // for the glyph.
    Rect inside = frame;
    InsetRect(&inside, 3, 3);
    const Ink h = ink("glyph-H.png", inside);
    // The H is taller than wide: its height fills the frame less the margins, centred across.
    EXPECT_NEAR(h.top, frame.top + 10, 2);
    EXPECT_NEAR(h.bottom, frame.bottom - 10, 2);
    EXPECT_NEAR((h.left + h.right) / 2.0, (frame.left + frame.right) / 2.0, 3);
    EXPECT_LT(h.topWidth, h.bottomWidth) << "mapped onto a quadrilateral narrower at the top";

    ResetPathNodeList();
    EXPECT_FALSE(DrawDemoGlyphOutline(&frame)) << "nothing to draw";
}

TEST_F(GlyphOutlineDemoTest, TestsDrawEveryGlyphWithAnOutline)
{
    Str255 family;
    CopyCStringToPascal("DejaVu Sans", family);
    EXPECT_EQ(RunDemoGlyphIDTest(window, family, { 36, 37, 38, 0x7FFFF }), 3) << "no outline past the font's glyphs";
    const std::vector<UInt32> glyphs = DemoGlyphIDTestGlyphs();
    ASSERT_EQ(glyphs.size(), 455u);
    EXPECT_EQ(glyphs[450], 450u);
    EXPECT_EQ(glyphs.back(), 2441u);

    CopyCStringToPascal("DejaVu Serif", family);
    short number = 0;
    GetFNum(family, &number);
    ASSERT_NE(number, 0);
    // The character run receives only the window, so the font reaches it through this global.
    gCurTextFont = number;
    const SInt32 drawn = RunDemoCharacterOutlineTest(window);
    // The codes 0x21 to 0x7E make 126 - 33 + 1 = 94 characters.
    EXPECT_GE(drawn, 94) << "every printable ASCII character but the space";
    EXPECT_LE(drawn, 97);
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    InsetRect(&bounds, 2, 2);
    const Ink last = ink("last-character.png", bounds);
    EXPECT_GE(last.top, 0) << "the last character stays in the window";
}

}
