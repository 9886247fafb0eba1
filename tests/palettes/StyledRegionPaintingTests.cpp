// The stepped extrusion of a region along the shadow offset (block shadows): its step
// count, its direction and its blend from the fore to the back colour.
#include "palettes/StyledRegionPainting.h"

#include "palettes/OffscreenWorldFixture.h"
#include "styles/CurrentStyleSettings.h"

namespace {

struct StyledRegionTest : lv::test::OffscreenWorldTest {
    void SetUp() override
    {
        make_world(80, 80);
        CurrentStyleSettings& s = gCurrentStyleSettings;
        s.shadowFillType = 5;
        s.threeDKind = 2;
        s.parts[kPartShadowFill].partValue = 1;
    }
};

TEST_F(StyledRegionTest, StepsRunFromTheFarEndToTheObjectAndLeaveTheRegionAtTheOffset)
{
    struct Case {
        SInt16 dh, dv;
        SInt32 steps;
    };
    for (const Case c : { Case { 12, -5, 12 }, Case { -3, 9, 9 }, Case { 0, 0, 0 } }) {
        gCurrentStyleSettings.scaledShadowHorOffset = c.dh;
        gCurrentStyleSettings.scaledShadowVertOffset = c.dv;
        RgnHandle region = NewRgn();
        const Rect r { 30, 30, 40, 40 };
        RectRgn(region, &r);
        PaintStyledRegion(region, 0, 0);
        EXPECT_EQ(lv::last_styled_region_steps(), c.steps) << c.dh << "," << c.dv;
        Rect after;
        GetRegionBounds(region, &after);
        EXPECT_EQ(after.left, r.left + (c.steps ? c.dh : 0));
        EXPECT_EQ(after.top, r.top + (c.steps ? c.dv : 0));
        DisposeRgn(region);
    }
}

TEST_F(StyledRegionTest, ABlendGoesFromTheForeColourAtTheFarEndToTheBackColourNearTheObject)
{
    gCurrentStyleSettings.scaledShadowHorOffset = 24;
    gCurrentStyleSettings.scaledShadowVertOffset = 24;
    const RGBColor red { 0xFFFF, 0, 0 }, blue { 0, 0, 0xFFFF };
    RGBForeColor(&red);
    RGBBackColor(&blue);
    RgnHandle region = NewRgn();
    const Rect r { 10, 10, 30, 30 };
    RectRgn(region, &r);
    PaintStyledRegion(region, 1, 0);
    save("block-shadow-blend.png");
    // The far end (bottom right) is painted first and nearly red; the step next to the
    // object (top left) last and nearly blue.
    const UInt32 far = pixel(52, 52), near = pixel(12, 12);
    EXPECT_GT((far >> 16) & 0xFF, 0xE0u);
    EXPECT_LT(far & 0xFF, 0x20u);
    EXPECT_GT(near & 0xFF, 0xC0u);
    EXPECT_LT((near >> 16) & 0xFF, 0x40u);
    EXPECT_EQ(pixel(70, 20), 0xFFFFFFu) << "nothing outside the extrusion";

    // The reverse flag swaps the ends.
    const Rect all { 0, 0, 80, 80 };
    BackColor(whiteColor);
    EraseRect(&all);
    RGBForeColor(&red);
    RGBBackColor(&blue);
    RectRgn(region, &r);
    gStyledRegionSelector = 1;
    PaintStyledRegion(region, 1, 0);
    EXPECT_GT(pixel(52, 52) & 0xFF, 0xE0u);
    gStyledRegionSelector = 0;
    DisposeRgn(region);
}

}
