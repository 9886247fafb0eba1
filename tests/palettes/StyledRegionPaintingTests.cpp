// The stepped extrusion of a region along the shadow offset (block shadows): its step
// count, its direction and its blend from the fore to the back colour.
#include "styles/StyledRegionPainting.h"

#include "palettes/OffscreenWorldFixture.h"
#include "render/page/OutputRenderState.h"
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

// The stepped fill types paint a region in the step pattern the stepped shadow left, for
// the blended kinds only; the other kinds paint the shadow fill's own pattern.
TEST_F(StyledRegionTest, SteppedFillTypesPaintTheStepPatternOfBlendedKinds)
{
    gSteppedShadowPattern = { { 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55 } };
    CurrentStylePart& fill = gCurrentStyleSettings.parts[kPartShadowFill];
    fill.fore.rgb = { 0, 0, 0 };
    fill.back.rgb = { 0xFFFF, 0xFFFF, 0xFFFF };
    fill.fore.qdColor = SInt16(blackColor);
    fill.back.qdColor = SInt16(whiteColor);
    const Rect r { 16, 16, 32, 32 }, all { 0, 0, 80, 80 };
    for (SInt16 type : { 6, 7, 8 }) {
        for (SInt16 kind : { 5, 6, 1 }) {
            SCOPED_TRACE(testing::Message() << "type " << type << " kind " << kind);
            BackColor(whiteColor);
            EraseRect(&all);
            gCurrentStyleSettings.shadowFillType = type;
            gCurrentStyleSettings.threeDKind = kind;
            RgnHandle region = NewRgn();
            RectRgn(region, &r);
            PaintRegionWithCurrentFill(region, 64, &gSteppedShadowPattern);
            DisposeRgn(region);
            if (type == 6 && kind == 5)
                save("stepped-pattern.png");
            int black = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    black += pixel(x, y) == 0;
            const bool stepped = kind != 1;
            EXPECT_EQ(black, stepped ? 128 : 256) << "a checkerboard, or the solid shadow fill";
            if (stepped) {
                EXPECT_NE(pixel(16, 16), pixel(17, 16));
            }
            EXPECT_EQ(pixel(15, 16), 0xFFFFFFu) << "nothing outside the region";
        }
    }
}

}
