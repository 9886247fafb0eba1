// Layouts drawn in boxes into a Quartz bitmap: lines stay inside the box, centred lines
// sit in the middle, and rotations other than 0 and -90 degrees draw nothing.
#include "paths/ATSUIAttributes.h"
#include "paths/ATSUITextBoxes.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGImage.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Side of both the bitmap and the QuickDraw port; they must match for box coordinates to equal
// pixel rows and columns.
constexpr int kSize = 200;

// The box of the inked pixels in QuickDraw orientation (row 0 at the top).
struct Ink {
    // The limits start inside out, so the first inked pixel sets all four through min and max, and
    // bottom stays -1 when nothing was drawn.
    int top = kSize, left = kSize, bottom = -1, right = -1;
    bool any() const { return bottom >= 0; }
};

// Draws layouts into a Quartz bitmap whose memory the test owns, then scans that memory for ink.
// layout_of ties a layout to the bitmap context, DrawLayoutInBox draws, and ink returns the bounds
// of what appeared.
class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        Str255 name;
        CopyCStringToPascal("DejaVu Sans", name);
        ASSERT_EQ(NewStyleFromFontName(name, 16, 0, nullptr, &style), noErr);
        // Cleared to transparent before the context is made. The context keeps writing to this
        // buffer, so the vector must not be resized afterwards.
        pixels.assign(kSize * kSize, 0);
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        context = CGBitmapContextCreate(pixels.data(), kSize, kSize, 8, kSize * 4, rgb,
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
        ASSERT_TRUE(context);
        // A port of the same size supplies the bottom the Quartz origin is taken from.
        Rect bounds { 0, 0, kSize, kSize };
        ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
        // The current port is saved before the switch so that TearDown can put it back.
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(world, nullptr);
    }
    void TearDown() override
    {
        // The saved port becomes current again before the world is disposed, so the current port
        // is never a disposed one.
        SetGWorld(savedPort, savedDevice);
        DisposeGWorld(world);
        CGContextRelease(context);
        ATSUDisposeStyle(style);
    }
    ATSUTextLayout layout_of(const std::u16string& s)
    {
        // The layout refers to the characters rather than owning them, so they are kept in the
        // fixture. A second call replaces them, so dispose of the earlier layout first; that is
        // the caller's job.
        text = s;
        UniCharCount n = UniCharCount(text.size());
        ATSUTextLayout layout = nullptr;
        EXPECT_EQ(ATSUCreateTextLayoutWithTextPtr(reinterpret_cast<const UniChar*>(text.data()), 0, n, n, 1, &n,
                      &style, &layout),
            noErr);
        // Setting the context as a layout control sends the glyphs to the bitmap instead of the
        // port.
        ATSUAttributeTag tag = kATSUCGContextTag;
        ByteCount size = sizeof context;
        ATSUAttributeValuePtr value = &context;
        EXPECT_EQ(ATSUSetLayoutControls(layout, 1, &tag, &size, &value), noErr);
        return layout;
    }
    Ink ink() const
    {
        Ink k;
        for (int row = 0; row < kSize; ++row)
            for (int col = 0; col < kSize; ++col)
                if ((pixels[std::size_t(row * kSize + col)] >> 24) > 0x40) {
                    k.top = std::min(k.top, row);
                    k.bottom = std::max(k.bottom, row);
                    k.left = std::min(k.left, col);
                    k.right = std::max(k.right, col);
                }
        return k;
    }
    ATSUStyle style = nullptr;
    CGContextRef context = nullptr;
    std::vector<std::uint32_t> pixels;
    std::u16string text;
    GWorldPtr world = nullptr;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
};

}

TEST_F(TextBoxTest, LinesWrapInsideTheBox)
{
    ATSUTextLayout layout = layout_of(u"pack the box with words");
    // A Rect lists top, left, bottom, right: this box is 100 wide and 160 high, too narrow for the
    // text on one line.
    Rect box { 20, 30, 180, 130 };
    ASSERT_EQ(DrawLayoutInBox(layout, &box), noErr);
    Ink k = ink();
    ASSERT_TRUE(k.any());
    EXPECT_GE(k.left, box.left - 1);
    EXPECT_LE(k.right, box.right);
    EXPECT_GE(k.top, box.top);
    EXPECT_GT(k.bottom - k.top, 3 * 16); // several lines
    ATSUDisposeTextLayout(layout);
}

TEST_F(TextBoxTest, CentredLineSitsInTheMiddle)
{
    ATSUTextLayout layout = layout_of(u"mid");
    Rect box { 20, 0, 60, 200 };
    SetLayoutFixedControl(layout, Long2Fix(200), kATSULineWidthTag);
    // A flush factor of one half centres the line in its width of 200, the full width of the box,
    // so the ink's middle should be near 100. Ink from 85 to 114, for example, gives 99.5.
    SetLayoutFractControl(layout, fract1 / 2, kATSULineFlushFactorTag);
    ASSERT_EQ(DrawLayoutInBox(layout, &box), noErr);
    Ink k = ink();
    ASSERT_TRUE(k.any());
    EXPECT_NEAR((k.left + k.right) / 2.0, 100, 3);
    ATSUDisposeTextLayout(layout);
}

TEST_F(TextBoxTest, OtherRotationsDrawNothing)
{
    ATSUTextLayout layout = layout_of(u"tilted");
    SetLayoutFixedControl(layout, Long2Fix(45), kATSULineRotationTag);
    Rect box { 20, 20, 180, 180 };
    // An unsupported angle is not reported as an error; only the untouched bitmap shows that
    // drawing was skipped.
    EXPECT_EQ(DrawLayoutInBox(layout, &box), noErr);
    EXPECT_FALSE(ink().any());
    ATSUDisposeTextLayout(layout);
}
