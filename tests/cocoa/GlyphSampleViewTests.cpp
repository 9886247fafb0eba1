// Help > Glyph Drawing Modes: each of the five modes draws its own name; any other mode
// draws nothing; a fresh view starts in the layout manager mode.
#include "cocoa/GlyphSampleView.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/MacWindows.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Dark pixels of a drawing of 500 x 500 points, y down, and their horizontal extent.
struct Ink {
    int count = 0, left = 500, right = -1, top = 500;
};

template <typename Draw> Ink ink_of(Draw draw)
{
    std::vector<UInt32> pixels(500 * 500);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(pixels.data(), 500, 500, 8, 500 * 4, space, kCGImageAlphaPremultipliedFirst);
    CGColorSpaceRelease(space);
    EXPECT_TRUE(c);
    if (!c)
        return {};
    CGContextTranslateCTM(c, 0, 500);
    CGContextScaleCTM(c, 1, -1);
    draw(c);
    CGContextRelease(c);
    Ink ink;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x)
            if (((pixels[std::size_t(y) * 500 + std::size_t(x)] >> 8) & 0xFF) < 128) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
            }
    return ink;
}

TEST(GlyphSampleView, EachModeDrawsItsNameItsOwnWay)
{
    lv::test::reset_program_state();
    // A fresh view draws the layout manager mode from the top left.
    const Ink fresh = ink_of([](CGContextRef c) { EXPECT_EQ(DrawCGlyphSampleView(c), noErr); });
    EXPECT_GT(fresh.count, 50);
    EXPECT_LT(fresh.left, 10);
    EXPECT_LT(fresh.top, 20);

    WindowRef w = nullptr;
    Rect bounds { 0, 0, 500, 500 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCompositingAttribute, &bounds, &w), noErr);
    CGlyphView* view = nullptr;
    ASSERT_EQ(CGlyphView::Create(w, &view), noErr);
    EXPECT_EQ(view->mode(), 8);
    std::vector<Ink> inks;
    for (SInt32 mode = 3; mode <= 9; ++mode) {
        view->selectDrawingMode(mode);
        inks.push_back(ink_of([&](CGContextRef c) { view->drawMode(c, CGRectMake(0, 0, 500, 500)); }));
    }
    EXPECT_EQ(inks[0].count, 0) << "mode 3 draws nothing";
    EXPECT_EQ(inks[6].count, 0) << "mode 9 draws nothing";
    // 4: one large outlined "B" from the centre; 5: the whole name's outlines from there.
    EXPECT_GT(inks[1].count, 100);
    EXPECT_GE(inks[1].left, 248);
    EXPECT_LT(inks[1].right, 250 + 100);
    EXPECT_GT(inks[2].right, 490) << "the outlines of the whole name run off the view";
    // 6: the name from the centre; 7: centred on it.
    EXPECT_GE(inks[3].left, 249);
    EXPECT_LT(inks[4].left, 249);
    EXPECT_GT(inks[4].right, 251);
    EXPECT_NEAR((inks[4].left + inks[4].right) / 2.0, 250, 6);
    DisposeWindow(w);
    lv::test::reset_program_state();
}

}
