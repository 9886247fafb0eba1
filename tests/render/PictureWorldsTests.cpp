#include "render/PictureWorlds.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

class PictureWorlds : public RenderTest {
protected:
    // A 256 x 256 picture: four quarters in four colours.
    PicHandle quarters()
    {
        const Rect frame { 0, 0, 256, 256 };
        PageWorld port(frame);
        PicHandle pic = OpenPicture(&frame);
        const RGBColor colours[4] = { { 0xFFFF, 0, 0 }, { 0, 0xFFFF, 0 }, { 0, 0, 0xFFFF }, { 0, 0, 0 } };
        for (int i = 0; i < 4; ++i) {
            Rect q { SInt16((i / 2) * 128), SInt16((i % 2) * 128), SInt16((i / 2) * 128 + 128), SInt16((i % 2) * 128 + 128) };
            RGBForeColor(&colours[i]);
            PaintRect(&q);
        }
        ClosePicture();
        return pic;
    }
};

TEST_F(PictureWorlds, ARasterizedPictureKeepsItsWholeFrame)
{
    PicHandle pic = quarters();
    RasterizePictureInPlace(&pic);
    ASSERT_NE(pic, nullptr);
    const Rect frame { 0, 0, 256, 256 };
    PageWorld world(frame);
    DrawPicture(pic, &frame);
    Image img = world.image();
    EXPECT_EQ(img.at(10, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.at(200, 10) & 0xFFFFFF, 0x00FF00u) << "the top-right quarter survives";
    EXPECT_EQ(img.at(10, 200) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.at(200, 200) & 0xFFFFFF, 0x000000u);
    KillPicture(pic);
}

TEST_F(PictureWorlds, APictureBecomesAWorldOfItsFrame)
{
    GWorldPtr world = reinterpret_cast<GWorldPtr>(1), mask = nullptr;
    EXPECT_FALSE(RenderPictureToWorld(&world, &mask, nullptr, nullptr, 32));
    EXPECT_EQ(world, nullptr);
    PicHandle pic = quarters();
    ASSERT_TRUE(RenderPictureToWorld(&world, &mask, pic, nullptr, 32));
    ASSERT_NE(world, nullptr);
    ASSERT_NE(mask, nullptr);
    Rect bounds = (*GetGWorldPixMap(world))->bounds;
    EXPECT_EQ(bounds.right, 256);
    DisposeGWorld(world);
    DisposeGWorld(mask);
    KillPicture(pic);
    const std::pair<SInt32, SInt32> cases[] = { { -250, -2 }, { 124, 0 }, { 250, 2 } };
    for (auto [v, q] : cases)
        EXPECT_EQ(DivideBy125(v), q);
}

}
