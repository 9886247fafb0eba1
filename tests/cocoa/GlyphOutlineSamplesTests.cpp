// Help > Glyph Outlines and Help > Transparent Window: the outline sample draws each of its
// lines where it belongs, packs and unpacks its glyphs losslessly and echoes its outline in
// the front document window; the transparent window's slider sets the window's alpha and
// the image follows it (the pentagram from 0.7 down).
#include "cocoa/TextGlyphView.h"
#include "cocoa/TransparentWindow.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowAlpha.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Renders the glyph sample and the transparent window's images into bitmaps in memory and judges
// them by reading pixels. draw_into hands a drawing function a context over the buffer of a Pixels
// value, which is then asked for single colour channels or for the number of matching pixels in a
// band of rows. Other checks need no drawing: packing glyphs and unpacking them again, choosing an
// image for an alpha value, and setting and reading a window's alpha.
struct Pixels {
    int width = 0, height = 0;
    std::vector<UInt32> data;
    // Rows lie one after another from the top. There is no bounds check, so x and y must be inside
    // the image.
    UInt32 at(int x, int y) const { return data[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    // Pixels are read as 0xAARRGGBB: 0xFFFF8000 gives red 255, green 128 and blue 0.
    int red(int x, int y) const { return int((at(x, y) >> 16) & 0xFF); }
    int green(int x, int y) const { return int((at(x, y) >> 8) & 0xFF); }
    int blue(int x, int y) const { return int(at(x, y) & 0xFF); }
    // Pixels in the rows [top, bottom) that `test` accepts.
    int count(int top, int bottom, const std::function<bool(int, int, int)>& test) const
    {
        int n = 0;
        // Rows outside the image are cut off, so a band may reach past either edge; an empty band
        // counts 0.
        for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
            for (int x = 0; x < width; ++x)
                n += test(red(x, y), green(x, y), blue(x, y)) ? 1 : 0;
        return n;
    }
};

// A white-initialised context of the size, y down.
Pixels draw_into(int width, int height, const std::function<void(CGContextRef)>& draw)
{
    Pixels p { width, height, std::vector<UInt32>(std::size_t(width) * std::size_t(height), 0xFFFFFFFF) };
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // The context draws straight into p.data, which must therefore not be resized while the
    // context is alive. Each row takes width * 4 bytes, with no padding.
    CGContextRef c = CGBitmapContextCreate(p.data.data(), std::size_t(width), std::size_t(height), 8, std::size_t(width) * 4, space,
        kCGImageAlphaPremultipliedFirst);
    // The context holds its own reference to the colour space, so this one can go at once, also
    // when creation failed.
    CGColorSpaceRelease(space);
    EXPECT_TRUE(c);
    if (!c)
        return p;
    // Quartz bitmaps have y pointing up. Moving the origin by the height and then mirroring turns
    // y into height - y, so y = 0 is the top row.
    CGContextTranslateCTM(c, 0, height);
    CGContextScaleCTM(c, 1, -1);
    draw(c);
    // Released before p is handed out, since the context points into its buffer.
    CGContextRelease(c);
    return p;
}

class GlyphOutlineSamples : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(GlyphOutlineSamples, EachLineIsDrawnInItsColoursAtItsHeight)
{
    ShowTextGlyphWindow();
    WindowRef w = TextGlyphWindow();
    ASSERT_TRUE(w);
    HIViewRef content = nullptr;
    ASSERT_EQ(HIViewFindByID(HIViewGetRoot(w), kHIViewWindowContentID, &content), noErr);
    TextGlyphView* view = nullptr;
    // Looks only at the direct subviews of the content view. The cast gives null for views of
    // other classes, and the pointer goes through TView before it is narrowed to TextGlyphView.
    for (HIViewRef v = HIViewGetFirstSubview(content); v && !view; v = HIViewGetNextView(v))
        if (void* instance = HIObjectDynamicCast(v, CFSTR("com.brellansoftware.lettrovane.TextGlyphView")))
            view = static_cast<TextGlyphView*>(static_cast<TView*>(instance));
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->font());
    EXPECT_EQ(view->glyphArray().size(), std::string("Glyph Array.").size());
    ASSERT_EQ(view->packedGlyphArray().size(), std::string("Packed Glyphs").size());
    // Four bytes for each glyph and one more at the end: the 13 glyphs of "Packed Glyphs" take 53
    // bytes.
    EXPECT_EQ(view->packedGlyphs().size(), 4 * view->packedGlyphArray().size() + 1);
    EXPECT_EQ(TextGlyphView::unpackGlyphs(view->packedGlyphs(), view->packedGlyphArray().size()), view->packedGlyphArray());
    // Values on both sides of the one-byte limit, 255 and 256, and the largest 16-bit value show
    // that no byte is lost or swapped on the way.
    const std::vector<UInt32> wide { 0, 1, 255, 256, 65535 };
    EXPECT_EQ(TextGlyphView::unpackGlyphs(TextGlyphView::packGlyphs(wide), wide.size()), wide);

    const int W = 620, H = 340;
    const Pixels p = draw_into(W, H, [&](CGContextRef c) { view->drawSample(c, CGRectMake(0, 0, W, H)); });
    // Baselines in view coordinates (y up): 20, 100, 180, 260; rows from the top: H - y.
    auto purple = [](int r, int g, int b) { return r > 90 && r < 170 && g < 40 && b > 90 && b < 170; };
    // The colour tests accept ranges, so small differences in shade still count while the other
    // lines' colours stay out.
    auto yellow = [](int r, int g, int b) { return r > 220 && g > 220 && b < 60; };
    auto green = [](int r, int g, int b) { return r < 60 && g > 200 && b < 60; };
    auto orange = [](int r, int g, int b) { return r > 220 && g > 100 && g < 160 && b < 60; };
    // Each band runs from 70 rows above the baseline to 20 below it. For y = 20 in a height of 340
    // that is rows 250 to 339.
    EXPECT_GT(p.count(H - 20 - 70, H - 20 + 20, purple), 200) << "Single Glyphs, stroked in purple";
    EXPECT_GT(p.count(H - 100 - 70, H - 100 + 20, yellow), 200) << "Glyph Array., filled in yellow";
    EXPECT_GT(p.count(H - 180 - 70, H - 180 + 20, green), 100) << "Packed Glyphs, filled in green";
    EXPECT_GT(p.count(H - 260 - 70, H - 260 + 20, orange), 200) << "Packed Glyphs again, in orange";
    // 340 - 260 - 75 is 5, so the top five rows must hold no orange.
    EXPECT_EQ(p.count(0, H - 260 - 75, orange), 0) << "nothing orange above the top line";
    auto inked = [](int r, int g, int b) { return std::max({ r, g, b }) < 200; };
    // A band of one row, 319. More than 558 of its 620 pixels must be dark, which separate letters
    // would not reach but an unbroken rule does.
    EXPECT_GT(p.count(H - 21, H - 20, inked), W * 9 / 10) << "the rule across the view at y = 20";
    // The limit of 155 pixels is for all ten bottom rows together.
    EXPECT_LT(p.count(H - 10, H, inked), W / 4) << "below the rule only descenders";
}

TEST_F(GlyphOutlineSamples, TheSliderSetsTheWindowsAlphaAndTheImageFollows)
{
    EXPECT_EQ(CustomView::imageForAlpha(1.0), CustomView::Image::Circle);
    EXPECT_EQ(CustomView::imageForAlpha(0.71), CustomView::Image::Circle);
    EXPECT_EQ(CustomView::imageForAlpha(0.7), CustomView::Image::Pentagram) << "exactly 0.7 shows the pentagram";
    EXPECT_EQ(CustomView::imageForAlpha(0.2), CustomView::Image::Pentagram);

    ShowTransparentWindow();
    WindowRef w = TransparentSampleWindow();
    ControlRef slider = TransparentSampleSlider();
    ASSERT_TRUE(w && slider);
    CGFloat alpha = 0;
    ASSERT_EQ(GetWindowAlpha(w, &alpha), noErr);
    EXPECT_EQ(alpha, 1.0);
    SetControl32BitValue(slider, 40);
    // The slider holds whole percent, so 40 becomes an alpha of 0.4. The test passes the value on
    // to the controller itself.
    CustomController(w).changeTransparency(CGFloat(GetControl32BitValue(slider)) / 100.0);
    ASSERT_EQ(GetWindowAlpha(w, &alpha), noErr);
    EXPECT_NEAR(alpha, 0.4, 1e-6);

    // The two images differ where it matters: the circle fills its centre, the pentagram
    // (even-odd) leaves its centre empty.
    auto image = [](CustomView::Image which) {
        return draw_into(100, 100, [which](CGContextRef c) { CustomView::drawImage(c, which, CGRectMake(0, 0, 100, 100)); });
    };
    const Pixels circle = image(CustomView::Image::Circle), star = image(CustomView::Image::Pentagram);
    EXPECT_LT(circle.red(50, 50), 100);
    EXPECT_GT(circle.blue(50, 50), 180);
    // White means that the paper shows through: a star filled without the even-odd rule would be
    // coloured here.
    EXPECT_GT(star.red(50, 50), 240) << "the pentagram's centre is empty";
    EXPECT_GT(star.red(50, 25), 180) << "its top point is red";
    // White has full red as well, so only the low green proves that this point is painted red.
    EXPECT_LT(star.green(50, 25), 100);
}

// A plain TEST without the fixture, so it resets the program state itself at both ends.
TEST(WindowAlpha, IsKeptWithinZeroToOneAndRefusedForNoWindow)
{
    lv::test::reset_program_state();
    WindowRef w = nullptr;
    // Rect lists top, left, bottom, right: this window is 200 wide and 100 high.
    Rect bounds { 40, 40, 140, 240 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCompositingAttribute, &bounds, &w), noErr);
    CGFloat alpha = -1;
    const struct {
        CGFloat set, got;
    } cases[] = { { 0.5, 0.5 }, { -2, 0 }, { 7, 1 }, { 0, 0 }, { 1, 1 } };
    for (const auto& c : cases) {
        EXPECT_EQ(SetWindowAlpha(w, c.set), noErr);
        ASSERT_EQ(GetWindowAlpha(w, &alpha), noErr);
        EXPECT_NEAR(alpha, c.got, 1e-6) << c.set;
    }
    // NaN has no nearest value in the range and compares false with everything, so it is refused
    // instead of clamped.
    EXPECT_EQ(SetWindowAlpha(w, std::nan("")), paramErr);
    EXPECT_EQ(SetWindowAlpha(nullptr, 0.5), errInvalidWindowRef);
    EXPECT_EQ(GetWindowAlpha(nullptr, &alpha), errInvalidWindowRef);
    DisposeWindow(w);
    lv::test::reset_program_state();
}

}
