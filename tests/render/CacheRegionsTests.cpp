/*
 * Exercises the regions made from drawn objects and from pictures, and the pixel hit test that
 * decides whether a point touches an object. The region tests carry a `first` flag from call to
 * call: true starts the output region afresh, and the call clears it so that later objects are
 * united with what is there. Tests that read rendered results draw the panel into a PageWorld
 * first, while the fallback test leaves that step out on purpose.
 */
#include "render/cache/CacheRegions.h"
#include "render/DrawObject.h"
#include "render/ObjectRendering.h"
#include "render/RenderFixture.h"

#include "foundation/QDStateSavers.h"

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

// A shadow 12 away on a diagonal moves about 8 pixels on each axis (12 x 0.707), so the checks
// below for more than 4 pixels leave room for rounding.
StyleSpec plain_style(bool shadow)
{
    StyleSpec s;
    s.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    if (shadow) {
        s.shadow = { 1, { 0x5000, 0x5000, 0x5000 }, {}, 0 };
        s.shadowDistance = 12;
        s.shadowAngle = 135;
    }
    return s;
}

class CacheRegions : public RenderTest { };

TEST_F(CacheRegions, FrameRegionFollowsTheRenderedOutlineAndTheShadow)
{
    PageWorld page({ 0, 0, 140, 200 });
    ObjectRecHandle h = panel({ 20, 20, 70, 100 }, plain_style(true));
    draw_all(page.world);
    // Without a draw object and its outline the region would come from the plain rectangle, and
    // the bounds below would pass without testing the outline.
    ASSERT_TRUE(GetObjectDrawObject(h));
    ASSERT_TRUE(GetDrawObjectOutlineHandle(h));

    StRegion out, scratch;
    Boolean first = true;
    ASSERT_TRUE(MakeObjectFrameRegion(h, out, scratch, &first, 1, false, false));
    EXPECT_FALSE(first);
    Rect bounds;
    GetRegionBounds(out, &bounds);
    EXPECT_NEAR(bounds.left, 20, 1);
    EXPECT_NEAR(bounds.top, 20, 1);
    EXPECT_NEAR(bounds.right, 100, 1);
    EXPECT_NEAR(bounds.bottom, 70, 1);
    const Point inside { 45, 60 };
    EXPECT_TRUE(PtInRgn(inside, out));

    StRegion withShadow;
    // The call above cleared the flag, so it is set again to start a new region instead of adding
    // to one.
    first = true;
    ASSERT_TRUE(MakeObjectFrameRegion(h, withShadow, scratch, &first, 1, true, false));
    Rect shadowBounds;
    GetRegionBounds(withShadow, &shadowBounds);
    EXPECT_GT(shadowBounds.right, bounds.right + 4) << "the shadow reaches beyond the object";
    EXPECT_GT(shadowBounds.bottom, bounds.bottom + 4);
    EXPECT_EQ(gLastRegionError, noErr);

    // A second draw rebuilds the region in place: the result does not creep.
    StRegion again;
    first = true;
    ASSERT_TRUE(MakeObjectFrameRegion(h, again, scratch, &first, 1, false, false));
    EXPECT_TRUE(EqualRgn(again, out));
}

TEST_F(CacheRegions, WithoutCachesTheRectangleOrItsFrameIsUsed)
{
    // Nothing is drawn here, so the panel has no caches and its image rectangle has to be set by
    // hand.
    ObjectRecHandle h = panel({ 10, 10, 30, 40 }, plain_style(false));
    (*h)->totalImageRect = { 10, 10, 30, 40 };
    StRegion out, scratch;
    Boolean first = true;
    ASSERT_TRUE(MakeObjectFrameRegion(h, out, scratch, &first, 1, true, true));
    EXPECT_FALSE(PtInRgn(Point { 20, 25 }, out)) << "only the one-pixel frame";
    EXPECT_TRUE(PtInRgn(Point { 10, 25 }, out));
    // Bottom and right are exclusive: a rectangle ending at 30 and 40 has its last pixel at row
    // 29, column 39, which belongs to the frame.
    EXPECT_TRUE(PtInRgn(Point { 29, 39 }, out));
    // Adding to a non-empty region unites.
    ObjectRecHandle k = panel({ 50, 50, 60, 60 }, plain_style(false));
    (*k)->totalImageRect = { 50, 50, 60, 60 };
    // `first` is still false from the call above, so the second panel joins the first one's frame.
    // The last argument is now false, which fills the rectangle, so its middle is inside.
    ASSERT_TRUE(MakeObjectFrameRegion(k, out, scratch, &first, 1, true, false));
    EXPECT_TRUE(PtInRgn(Point { 55, 55 }, out));
    EXPECT_TRUE(MakeObjectFrameRegion(nullptr, out, scratch, &first, 1, true, false)) << "a nil object succeeds";
}

TEST_F(CacheRegions, HitTestReadsTheImageTheFrameProbeAndTheShadow)
{
    PageWorld page({ 0, 0, 140, 200 });
    StyleSpec ring = plain_style(true);
    ObjectRecHandle h = panel({ 20, 20, 80, 120 }, ring);
    draw_all(page.world);
    const Rect r = (*h)->totalImageRect;
    struct Probe {
        const char* name;
        Point pt;
        bool hit;
    };
    // Points are (v, h). The shadow probe at row 84 lies below the panel's bottom edge at 80 but
    // within the shadow, which reaches about 8 pixels further down.
    const Probe probes[] = {
        { "inside the fill", { 40, 60 }, true },
        { "far outside", { 5, 5 }, false },
        { "two pixels outside the rectangle", { 40, SInt16(r.left - 3) }, false },
        { "one pixel outside the rectangle", { SInt16(r.top + 1), SInt16(r.left - 1) }, true },
        { "in the shadow only", { 84, 70 }, true },
    };
    for (const Probe& p : probes)
        EXPECT_EQ(bool(HitTestObjectPixels(h, p.pt)), p.hit) << p.name;
}

TEST_F(CacheRegions, RegionFromPictureKeepsTheNonWhitePixels)
{
    const Rect frame { 0, 0, 20, 20 };
    GWorldPtr port = nullptr;
    ASSERT_EQ(NewGWorld(&port, 32, &frame, nullptr, nullptr, 0), noErr);
    // OpenPicture records drawing in the current port, so the new world has to be current before
    // either picture is opened.
    StSaveGWorld saved(port);
    PicHandle pic = OpenPicture(&frame);
    ASSERT_TRUE(pic);
    EraseRect(&frame);
    // Only the blue component differs from white, so a test on brightness or on red alone would
    // miss the square.
    RGBColor yellow { 0xFFFF, 0xFFFF, 0x8000 };
    RGBForeColor(&yellow);
    const Rect square { 5, 5, 10, 10 };
    PaintRect(&square);
    ForeColor(blackColor);
    ClosePicture();
    PicHandle white = OpenPicture(&frame);
    EraseRect(&frame);
    ClosePicture();

    StRegion region;
    ASSERT_EQ(RegionFromPicture(pic, &frame, region, false), noErr);
    Rect bounds;
    GetRegionBounds(region, &bounds);
    EXPECT_TRUE(EqualRect(&bounds, &square)) << "a light colour counts as drawn";
    // The region still holds the square from the call before; finding it empty afterwards shows
    // that the result replaces the old contents.
    ASSERT_EQ(RegionFromPicture(white, &frame, region, false), noErr);
    EXPECT_TRUE(EmptyRgn(region));
    ASSERT_EQ(RegionFromPicture(white, &frame, region, true), noErr);
    GetRegionBounds(region, &bounds);
    EXPECT_TRUE(EqualRect(&bounds, &frame)) << "inverted: the whole rectangle";
    EXPECT_EQ(gSearchKeepColor.red, 0xFFFF);
    KillPicture(pic);
    KillPicture(white);

    SafeCopyRgn(nullptr, region); // nothing to copy
    SafeCopyRgn(region, nullptr);
    DisposeGWorld(port);
}

} // namespace
