// The save-under popup: its buffer's size, and the port's pixels put back exactly after
// the frame was shown over them.
#include "palettes/popups/BufferedPopups.h"

#include "palettes/OffscreenWorldFixture.h"
#include "platform/toolbox/InputScript.h"

#include <gtest/gtest.h>

namespace {

struct BufferedPopupTest : lv::test::OffscreenWorldTest { };

TEST_F(BufferedPopupTest, TheBufferHoldsFrameAndSavedAreaInWholeGroupsOfFour)
{
    make_world(200, 200);
    CBufferedPopupWindow plain;
    plain.Init({ 10, 20, 40, 120 }, 0);
    EXPECT_EQ(plain.offscreenBounds.right - plain.offscreenBounds.left, 100);
    EXPECT_EQ(plain.offscreenBounds.bottom - plain.offscreenBounds.top, 60);
    EXPECT_EQ(plain.saveRect.top, 40);
    CBufferedDisplay odd;
    odd.Init({ 0, 0, 21, 37 }, 0);
    EXPECT_EQ(odd.offscreenBounds.right - odd.offscreenBounds.left, 40);
    EXPECT_EQ(odd.offscreenBounds.bottom - odd.offscreenBounds.top, 44);
    EXPECT_TRUE(odd.offscreen);
}

TEST_F(BufferedPopupTest, ThePortUnderTheFrameComesBackAsItWas)
{
    make_world(200, 120);
    // A pattern of two colours, so that a shifted copy shows.
    for (SInt16 x = 0; x < 200; x += 10) {
        const RGBColor c = (x / 10) % 2 ? RGBColor { 0xFFFF, 0, 0 } : RGBColor { 0, 0, 0xFFFF };
        RGBForeColor(&c);
        const Rect stripe { 0, x, 120, SInt16(x + 10) };
        PaintRect(&stripe);
    }
    const UInt32 before[3] = { pixel(25, 15), pixel(35, 15), pixel(118, 38) };
    CBufferedPopupWindow popup;
    popup.Init({ 10, 20, 40, 120 }, 0);
    ASSERT_TRUE(popup.offscreen);
    EXPECT_EQ((*GetGWorldPixMap(popup.offscreen))->pixelSize, 32);
    popup.SaveBackground();
    popup.DrawFrame();
    popup.Show();
    save("buffered-popup-shown.png");
    EXPECT_EQ(pixel(20, 20), 0x000000u) << "the frame's black edge";
    popup.RestoreBackground();
    save("buffered-popup-restored.png");
    EXPECT_EQ(pixel(25, 15), before[0]);
    EXPECT_EQ(pixel(35, 15), before[1]);
    EXPECT_EQ(pixel(118, 38), before[2]);
    EXPECT_EQ(pixel(20, 20), pixel(20, 100)) << "the stripe under the edge is back";
}

// The demonstration waits for a press, shows its frame at the mouse while the button is
// held and leaves the port as it found it.
TEST_F(BufferedPopupTest, TheDemonstrationPutsThePortBackAfterThePress)
{
    make_world(200, 120);
    const RGBColor blue { 0, 0, 0xFFFF };
    RGBForeColor(&blue);
    const Rect all { 0, 0, 120, 200 };
    PaintRect(&all);
    lv::input::begin_script();
    lv::input::pause(0.2);
    lv::input::mouse_down({ 30, 40 });
    lv::input::pause(0.2);
    lv::input::mouse_up({ 30, 40 });
    CBufferedDisplay::RunDemo();
    lv::input::end_script();
    for (const Point p : { Point { 30, 40 }, Point { 59, 139 }, Point { 45, 90 } })
        EXPECT_EQ(pixel(p.h, p.v), 0x0000FFu) << p.v << "," << p.h;
}

}

