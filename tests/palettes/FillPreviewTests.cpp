// The part swatches of the workshop: an off part, a plain fill, a blend and a stroke.
#include "palettes/FillPreview.h"

#include "palettes/OffscreenWorldFixture.h"
#include "styles/CurrentStyleSettings.h"

namespace {

struct FillPreviewTest : lv::test::OffscreenWorldTest {
    void SetUp() override { make_world(160, 40); }
};

TEST_F(FillPreviewTest, SwatchesShowOffPartsPlainFillsBlendsAndStrokes)
{
    const RGBColor red { 0xFFFF, 0, 0 }, blue { 0, 0, 0xFFFF };
    const Rect off { 0, 0, 40, 40 }, plain { 0, 40, 40, 80 }, blend { 0, 80, 40, 120 }, stroke { 0, 120, 40, 160 };
    DrawPartFillSwatch(0, false, &off, &red, &blue, 0);
    gCurrentStyleSettings.mainFillType = 1;
    DrawPartFillSwatch(1, false, &plain, &red, &blue, 0);
    gCurrentStyleSettings.mainFillType = 2;
    gCurrentStyleSettings.mainFillDirection = 90;
    DrawPartFillSwatch(1, false, &blend, &red, &blue, 0);
    DrawPartFillSwatch(1, true, &stroke, &red, &blue, 0);

    save("swatches.png");

    EXPECT_EQ(pixel(20, 5), 0xFFFFFFu) << "an off part is erased";
    EXPECT_EQ(pixel(10, 10), 0x000000u) << "with its cross";
    EXPECT_EQ(pixel(60, 20), 0xFF0000u) << "a plain fill in the fore colour";
    EXPECT_EQ(pixel(140, 20), 0xFF0000u) << "a stroke part ignores the fill type";
    const UInt32 a = pixel(82, 20), b = pixel(117, 20);
    EXPECT_NE(a, b) << "a blend changes across the swatch";
    EXPECT_FALSE(TestCurrentFillMode());
    gCurrentStyleSettings.mainFillType = 6;
    EXPECT_TRUE(TestCurrentFillMode());
}

}
