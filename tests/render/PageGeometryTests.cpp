/*
 * Checks that the page's sizes and rectangles, in page and in zoomed view coordinates, follow the
 * template's bounds and the zoom, and that output marks and the output scale keep to their limits.
 * The geometry functions take no arguments: a test first writes globals such as gPageSize and
 * gZoomPercent, then calls the update and reads the results from other globals.
 * UpdatePageGeometryFromSetup starts from the template's bounds, while RecomputePageViewRects is
 * called directly when a test has set the page and area sizes itself.
 */
#include "model/CurrentDocument.h"
#include "render/page/PageGeometry.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace lv::test;

// Rectangles are compared as text in the order top, left, bottom, right, so a failure prints all
// four edges at once.
std::string str(const Rect& r)
{
    return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," + std::to_string(r.right);
}

class PageGeometry : public DocumentTest { };

TEST_F(PageGeometry, ThePageFollowsTheSetupAndTheZoom)
{
    struct Case {
        Rect business;
        SInt32 zoom;
        Rect view;
    };
    const Case cases[] = {
        { { 0, 0, 792, 612 }, 150, { 0, 0, 1188, 918 } },
        { { 0, 0, 100, 100 }, 33, { 0, 0, 33, 33 } }, // an odd zoom truncates
        { { 10, 20, 110, 220 }, 100, { 0, 0, 100, 200 } },
    };
    for (const Case& c : cases) {
        gCurDocTemplate.businessBounds = c.business;
        gPageSize = { SInt16(c.business.bottom - c.business.top), SInt16(c.business.right - c.business.left) };
        gZoomPercent = c.zoom;
        // Bounds of 10, 20, 110, 220 at 100 % give a page 100 high and 200 wide that starts at 0,
        // 0, while gPageSetupRect keeps the corner 10, 20.
        UpdatePageGeometryFromSetup();
        EXPECT_EQ(str(gPageViewRect), str(c.view)) << c.zoom;
        EXPECT_EQ(gZoomedPageSize.v, c.view.bottom);
        EXPECT_EQ(gZoomedPageSize.h, c.view.right);
        EXPECT_EQ(str(gPageRect), str((Rect { 0, 0, SInt16(c.business.bottom - c.business.top), SInt16(c.business.right - c.business.left) })));
        EXPECT_EQ(str(gPageSetupRect), str(c.business));
        // Fixed holds the whole part in its upper 16 bits, so a width of 612 must appear as 612 <<
        // 16.
        EXPECT_EQ(gPageFixedRect.right, Fixed(gPageRect.right) << 16);
        EXPECT_EQ(gPageViewFixedRect.bottom, Fixed(gPageViewRect.bottom) << 16);
        EXPECT_EQ(str(gBackgroundViewRect), str(gPageViewRect));
    }
}

TEST_F(PageGeometry, ThePageSizeIsTakenFromTheSetup)
{
    // The page left by another document (or the default) gives way to the setup's page,
    // and the page area follows it.
    struct Case {
        Rect business;
        Point before; // v, h
        SInt32 zoom;
        Point page, view;
    };
    const Case cases[] = {
        { { 0, 0, 300, 900 }, { 792, 612 }, 100, { 300, 900 }, { 300, 900 } },
        { { 0, 0, 792, 612 }, { 100, 100 }, 150, { 792, 612 }, { 1188, 918 } },
        { { 36, 18, 136, 218 }, { 792, 612 }, 50, { 100, 200 }, { 50, 100 } },
        // A setup without a page keeps the page the document has.
        { { 0, 0, 0, 0 }, { 400, 500 }, 100, { 400, 500 }, { 400, 500 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.business));
        gCurDocTemplate.businessBounds = c.business;
        gPageSize = c.before;
        // A stale area that matches no expected page, so the checks below pass only if the update
        // rewrites it, even when the setup has no page.
        gPageAreaSize = { 10, 10 };
        gZoomPercent = c.zoom;
        UpdatePageGeometryFromSetup();
        EXPECT_EQ(gPageSize.v, c.page.v);
        EXPECT_EQ(gPageSize.h, c.page.h);
        EXPECT_EQ(gPageAreaSize.v, c.page.v);
        EXPECT_EQ(gPageAreaSize.h, c.page.h);
        EXPECT_EQ(str(gPageRect), str((Rect { 0, 0, c.page.v, c.page.h })));
        EXPECT_EQ(str(gPageViewRect), str((Rect { 0, 0, c.view.v, c.view.h })));
        EXPECT_EQ(str(gPageSetupRect), str(c.business));
    }
}

TEST_F(PageGeometry, ThePageAreaIsOffsetAndMappedToTheView)
{
    gPageSize = { 200, 100 };
    gPageAreaSize = { 100, 50 };
    gPageAreaOffset = { 20, 10 }; // v, h
    gZoomPercent = 200;
    RecomputePageViewRects();
    EXPECT_EQ(str(gPageAreaRect), str((Rect { 20, 10, 120, 60 })));
    EXPECT_EQ(str(gPageAreaViewRect), str((Rect { 40, 20, 240, 120 })));
    EXPECT_EQ(gPageAreaViewSize.v, 200);
    EXPECT_EQ(gPageAreaViewSize.h, 100);
}

TEST_F(PageGeometry, OutputMarksChooseTheDrawableKinds)
{
    ObjectRecHandle panel = make(kPanelObject, { 10, 10, 40, 40 }, false);
    ObjectRecHandle picture = make(kPictureObject, { 50, 10, 90, 40 }, false);
    ObjectRecHandle frame = make(kFrameObject, { 100, 10, 140, 40 }, false);
    (*panel)->set_active(1);
    (*frame)->set_active(1);
    (*picture)->set_marked(1);

    // The picture was marked by hand above, so this call must clear old marks as well as set new
    // ones.
    MarkObjectsForOutput(0, 0, false);
    EXPECT_TRUE((*panel)->marked());
    EXPECT_FALSE((*picture)->marked()) << "not selected";
    EXPECT_FALSE((*frame)->marked()) << "frames are never output";

    // With true as the last argument the inactive picture is marked too, but the active frame
    // still is not.
    MarkObjectsForOutput(0, 0, true);
    EXPECT_TRUE((*panel)->marked());
    EXPECT_TRUE((*picture)->marked());
    EXPECT_FALSE((*frame)->marked());
}

TEST_F(PageGeometry, TheOutputScaleIsLoweredInHundreds)
{
    struct Case {
        SInt32 scale, maxDim, expected;
    };
    // The scale drops by 100 while dimension x scale / 100 exceeds 2303: 1000 at 400 gives 4000,
    // at 300 gives 3000, at 200 gives 2000 and stops. A scale of 100 or less stays, even for 5000.
    // The last two rows sit on either side of the limit: 2280 at 101 gives 2302, 2304 at 101 gives
    // 2327.
    const Case cases[] = {
        { 400, 1000, 200 }, { 400, 500, 400 }, { 250, 3000, 50 }, { 100, 5000, 100 }, { 80, 5000, 80 },
        { 2400, 100, 2300 }, { 101, 2280, 101 }, { 101, 2304, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::limit_scale_for_dimension(c.scale, c.maxDim), c.expected) << c.scale << " " << c.maxDim;
}

TEST_F(PageGeometry, TheLargestDimensionCountsTextsAndShadedPanelsInPoints)
{
    set_zoom(200);
    ObjectRecHandle plain = make(kPanelObject, { 0, 0, 600, 100 }, true);
    lv::styled_prefix(plain)->style.set_mainFillType(1);
    lv::styled_prefix(plain)->style.ShadowFill = 0;
    (*plain)->totalImageRect = { 0, 0, 600, 100 };
    ObjectRecHandle blend = make(kPanelObject, { 0, 0, 100, 400 }, true);
    lv::styled_prefix(blend)->style.set_mainFillType(2);
    (*blend)->totalImageRect = { 0, 0, 100, 400 };
    // Neither the picture nor the plain panel may count: at 200 % they would give 500 and 300
    // points, both above the 200 of the blend.
    make(kPictureObject, { 0, 0, 1000, 1000 }, true);
    EXPECT_EQ(lv::largest_output_dimension(true, false), 200) << "400 view pixels at 200 %";
    EXPECT_EQ(LimitOutputScale(1200, true), 1100) << "200 x 1200 / 100 = 2400 > 2303";
}

}
