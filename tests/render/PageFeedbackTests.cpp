/*
 * Draws a small page and its editing feedback, and checks them against reference pictures, single
 * pixels and returned rectangles. The golden tests use two layers of one window: draw_page paints
 * objects, and usually guides, into the window's port, draw_overlay paints the selection feedback
 * over them, and shown reads both combined. Clearing the overlay must then bring the earlier page
 * back. The other tests draw into a PageWorld or just ask for rectangles. Zoom, tool, work
 * rectangle and template flags are globals, so they must be set before the drawing call that
 * depends on them.
 */
#include "model/CurrentDocument.h"
#include "platform/quartz/QuartzPorts.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "render/feedback/PageGuides.h"
#include "render/RenderFixture.h"
#include "render/feedback/SelectionFeedback.h"
#include "render/StateBadges.h"
#include "tools/state/ToolState.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace lv::test;

constexpr RGBColor kRed { 0xE000, 0x2000, 0x2000 };
constexpr RGBColor kNavy { 0x1000, 0x2000, 0x7000 };
constexpr RGBColor kGold { 0xF000, 0xC000, 0x3000 };

// The vector replaces the one the constructor made, so it must hold width x height pixels, row
// after row without padding.
Image to_image(const std::vector<UInt32>& pixels, int width, int height)
{
    Image img(width, height);
    img.pixels = pixels;
    return img;
}

// Holds the window and the two drawing helpers; the order in a test is make_document, draw_page,
// then draw_overlay, which needs m_active and its rendered bounds.
class PageFeedback : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        lv::input::begin_script();
        // Noted before the check below because TearDown also runs after a skip, and must then end
        // the script although no window was made.
        m_script = true;
        if (!lv::host_available())
            GTEST_SKIP() << "no Qt application";
        // A Point has its vertical part first: the page is 240 high and 320 wide, the same as the
        // window's content (340 - 100 by 420 - 100), so at 100 % the whole page shows. Size and
        // zoom come before the view rectangles are recomputed from them.
        gPageSize = { 240, 320 };
        gZoomPercent = 100;
        RecomputePageViewRects();
        Rect r { 100, 100, 340, 420 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &m_window), noErr);
        ShowWindow(m_window);
        gCurDocTemplate.backColor = { 0xFFFF, 0xFFFF, 0xFFFF };
    }
    void TearDown() override
    {
        // The window is null when SetUp skipped or failed early. It goes before the script ends
        // and before the base fixture is torn down, the reverse of the order in SetUp.
        if (m_window)
            DisposeWindow(m_window);
        gCurrentTool = 0;
        if (m_script)
            lv::input::end_script();
        RenderTest::TearDown();
    }
    void make_document()
    {
        StyleSpec a;
        a.fill = { 1, kRed, kGold, 0 };
        a.outline = { 1, kNavy, kNavy, 3 };
        ObjectRecHandle first = panel({ 50, 50, 130, 160 }, a);
        make_series(first, 2, { true, true, true });
        StyleSpec b;
        b.fill = { 1, kGold, kGold, 0 };
        b.outline = { 1, kRed, kRed, 2 };
        // Kept for draw_overlay, which takes its work rectangle from this panel, and for the
        // shaper test, which gives it an envelope.
        m_active = panel({ 120, 170, 190, 270 }, b);
        (*first)->set_active(1);
        (*m_active)->set_active(1);
    }
    // The page: objects, then the QuickDraw guides, in the window's port.
    void draw_page()
    {
        CGrafPtr port = GetWindowPort(m_window);
        CGrafPtr saved;
        GDHandle device;
        GetGWorld(&saved, &device);
        SetGWorld(port, nullptr);
        // Drawing the QuickDraw guides a second time takes them off again, so the page starts from
        // an erased port and draws them once.
        EraseRect(&gPageViewRect);
        DrawAllObjects(0, 0, port, nullptr, 0, false, false, nullptr, Point {}, 0, nullptr);
        if (!m_guidesInOverlay)
            DrawPageGuides(gPageViewRect);
        SetGWorld(saved, device);
    }
    // The selection feedback of the mover tool (and the Quartz guides) in the overlay.
    void draw_overlay()
    {
        CGrafPtr overlay = lv::window_overlay_port(m_window);
        ASSERT_NE(overlay, nullptr);
        CGrafPtr saved;
        GDHandle device;
        GetGWorld(&saved, &device);
        SetGWorld(overlay, nullptr);
        CGContextRef ctx = nullptr;
        ASSERT_EQ(CreateCGContextForPort(overlay, &ctx), noErr);
        Rect bounds;
        GetPortBounds(overlay, &bounds);
        // Quartz counts y upwards from the bottom, the page downwards from the top. Moving by the
        // port's height and flipping y makes the two agree: in a port 240 high, page y 0 lands at
        // Quartz y 240, the top edge.
        CGContextTranslateCTM(ctx, 0, bounds.bottom - bounds.top);
        CGContextScaleCTM(ctx, 1, -1);
        gCurrentTool = kMoverTool;
        // The whole image rectangle, outline included, rather than the panel's own rectangle.
        gWorkRect = (*m_active)->totalImageRect;
        DrawOverlayFeedback(ctx, 0, 0, 0, 1);
        // Uses the flipped context from above. Right and bottom stand in for width and height,
        // which is correct just while the page view begins at 0, 0.
        if (m_guidesInOverlay)
            DrawPageGuidesCG(CGRectMake(0, 0, gPageViewRect.right, gPageViewRect.bottom), ctx, 0, 0, 1);
        CGContextRelease(ctx);
        SetGWorld(saved, device);
        lv::window_overlay_changed(m_window);
    }
    Image shown()
    {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::composed_window_pixels(m_window, pixels, width, height));
        return to_image(pixels, width, height);
    }
    // Compared with the reviewed golden image; a missing one is written for review.
    void expect_golden(const std::string& name, const Image& actual)
    {
        // A missing golden fails the test, and the render goes to the output directory, not among
        // the fixtures, so a new reference is never adopted by itself.
        const std::string golden = fixture_path("render/" + name + ".png");
        Image expected;
        if (!read_png(golden, expected)) {
            write_png(test_output_dir() + "/" + name + ".png", actual.view());
            ADD_FAILURE() << "no golden image " << golden << "; the render is in " << test_output_dir();
            return;
        }
        EXPECT_TRUE(ImagesMatch(name, actual.view(), expected.view(), 2));
    }
    WindowRef m_window = nullptr;
    bool m_script = false;
    bool m_guidesInOverlay = false;
    ObjectRecHandle m_active = nullptr;
};

TEST_F(PageFeedback, AVideoPageWithSafeAreasCentreMarksAndHandlesMatchesItsGoldenAndClearsBack)
{
    make_document();
    gCurDocTemplate.set_docIsVideoBased(1);
    gCurDocTemplate.set_showSafeAreas(1);
    gCurDocTemplate.set_showCenterMarks(1);
    gCurDocTemplate.set_showLayoutGrid(1);
    draw_page();
    EXPECT_FALSE(gCurDocTemplate.showLayoutGrid()) << "a video document keeps no layout grid";
    // Taken with the guides already in the page and before the overlay is touched; this is the
    // state that clearing must bring back.
    const Image page = shown();
    draw_overlay();
    const Image withFeedback = shown();
    write_png(test_output_dir() + "/video-page.png", withFeedback.view());
    expect_golden("video-page-feedback", withFeedback);
    lv::clear_window_overlay(m_window);
    EXPECT_TRUE(ImagesMatch("video-page-cleared", shown().view(), page.view()));
}

TEST_F(PageFeedback, APrintPageWithALayoutGridMatchesItsGoldenAndClearsBack)
{
    make_document();
    gCurDocTemplate.set_docIsVideoBased(0);
    // Safe areas are switched on so that the check after draw_page can see them switched off for a
    // print page.
    gCurDocTemplate.set_showSafeAreas(1);
    gCurDocTemplate.set_showLayoutGrid(1);
    gCurDocTemplate.gridColumns = 4;
    gCurDocTemplate.gridRows = 3;
    draw_page();
    EXPECT_FALSE(gCurDocTemplate.showSafeAreas()) << "only video documents show safe areas";
    const Image page = shown();
    draw_overlay();
    const Image withFeedback = shown();
    write_png(test_output_dir() + "/grid-page.png", withFeedback.view());
    expect_golden("grid-page-feedback", withFeedback);
    lv::clear_window_overlay(m_window);
    EXPECT_TRUE(ImagesMatch("grid-page-cleared", shown().view(), page.view()));
}

TEST_F(PageFeedback, QuartzGuidesInTheOverlayMatchTheirGoldenAndClearBack)
{
    make_document();
    // Must be set before draw_page: that helper then leaves the guides out and draw_overlay adds
    // them, so clearing the overlay has to remove guides and feedback together.
    m_guidesInOverlay = true;
    gCurDocTemplate.set_docIsVideoBased(1);
    gCurDocTemplate.set_showSafeAreas(1);
    gCurDocTemplate.set_showCenterMarks(1);
    gCurDocTemplate.backColor = { 0x8000, 0x8000, 0x8000 }; // neither black nor white: blue-grey lines
    draw_page();
    const Image page = shown();
    draw_overlay();
    const Image withFeedback = shown();
    write_png(test_output_dir() + "/quartz-guides.png", withFeedback.view());
    expect_golden("quartz-guides-feedback", withFeedback);
    lv::clear_window_overlay(m_window);
    EXPECT_TRUE(ImagesMatch("quartz-guides-cleared", shown().view(), page.view()));
}

TEST_F(PageFeedback, QuickDrawGuidesDrawnTwiceRestoreThePage)
{
    make_document();
    for (bool video : { true, false }) {
        gCurDocTemplate.set_docIsVideoBased(video);
        // Set anew for each kind of page, since drawing switches some off: the video pass drops
        // the layout grid that the print pass needs.
        gCurDocTemplate.set_showSafeAreas(1);
        gCurDocTemplate.set_showCenterMarks(1);
        gCurDocTemplate.set_showLayoutGrid(1);
        gCurDocTemplate.gridColumns = 65; // out of range: the 8 x 10 grid
        PageWorld world(gPageViewRect);
        DrawAllObjects(0, 0, world.world, nullptr, 0, false, false, nullptr, Point {}, 0, nullptr);
        // The objects are already in this picture, so the second drawing must restore coloured
        // pixels as well as white paper.
        const Image before = world.image();
        DrawPageGuides(gPageViewRect);
        EXPECT_FALSE(ImagesMatch("guides-drawn", world.image().view(), before.view())) << video;
        DrawPageGuides(gPageViewRect);
        EXPECT_TRUE(ImagesMatch("guides-undrawn", world.image().view(), before.view())) << video;
    }
}

TEST_F(PageFeedback, WorkRectangleHandlesByItsSize)
{
    make_document();
    struct Case {
        Rect work;
        int handles;
    };
    // Corner handles always; middle handles on sides longer than 11 pixels.
    const Case cases[] = { { { 40, 40, 50, 80 }, 6 }, { { 40, 40, 51, 51 }, 4 }, { { 40, 40, 80, 80 }, 8 } };
    gCurrentTool = kMoverTool;
    for (const Case& c : cases) {
        PageWorld world(gPageViewRect);
        // With no object active, the handles counted below belong to the work rectangle alone.
        for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h))
            (*h)->set_active(0);
        gWorkRect = c.work;
        DrawOverlayFeedback(nullptr, 0, 0, 0, 1);
        Image img = world.image();
        int handles = 0;
        // A handle is a 7 x 7 ring: its centre pixel stays white, its rim is drawn.
        const Point points[] = { { c.work.top, c.work.left }, { c.work.top, c.work.right }, { c.work.bottom, c.work.left },
            { c.work.bottom, c.work.right }, { c.work.top, SInt16((c.work.left + c.work.right) >> 1) },
            { c.work.bottom, SInt16((c.work.left + c.work.right) >> 1) }, { SInt16((c.work.top + c.work.bottom) >> 1), c.work.left },
            { SInt16((c.work.top + c.work.bottom) >> 1), c.work.right } };
        // Two rim pixels are tested because neighbouring handles can touch one of them. In the 10
        // high case the left middle would be at (40, 45): its corner pixel (37, 42) lies on the
        // rim of the handle at (40, 40), but (37, 45) falls between the corner handles and stays
        // white, so no middle handle is counted.
        for (Point p : points)
            handles += (img.at(p.h - 3, p.v - 3) != 0xFFFFFFFFu && img.at(p.h - 3, p.v) != 0xFFFFFFFFu) ? 1 : 0;
        EXPECT_EQ(handles, c.handles) << c.work.right - c.work.left << " x " << c.work.bottom - c.work.top;
    }
}

TEST_F(PageFeedback, StateTabsByCount)
{
    const Rect frame { 50, 40, 90, 140 };
    Rect label, left, right;
    // The label runs from 12 pixels above the frame's top (50 - 12 = 38) to 1 below it, and its
    // centre is (40 + 140) / 2 = 90. The side rectangles start uninitialised, so the call has to
    // empty them itself.
    DrawAlternateStateTabs(&frame, 1, 1, false, &label, &left, &right, false);
    EXPECT_EQ(label.top, 38);
    EXPECT_EQ(label.bottom, 51);
    EXPECT_EQ((label.left + label.right) / 2, 90) << "centred on the frame";
    EXPECT_TRUE(EmptyRect(&left));
    EXPECT_TRUE(EmptyRect(&right));
    // Here the side tabs appear, each sharing one pixel column with the label so that their
    // borders coincide.
    DrawAlternateStateTabs(&frame, 2, 3, false, &label, &left, &right, false);
    EXPECT_EQ(left.right, label.left + 1);
    EXPECT_EQ(right.left, label.right - 1);
    EXPECT_EQ(right.right - right.left, 15);
}

// The shaper shows the active object's envelope where it lies, curved edge and all:
// glowing edges when the overlay stands, a translucent fill while a drag tracks it.
TEST_F(PageFeedback, TheShaperDrawsTheActiveObjectsEnvelopeWhereItLies)
{
    make_document();
    DistortionRec arch {};
    arch.boundsR = { 40, 40, 160, 200 };
    arch.curveTop = 1;
    // Points are vertical first. Halfway along a cubic curve the ends weigh 1 and the controls 3,
    // out of 8: v = (100 + 3 * 40 + 3 * 40 + 100) / 8 = 55 and h = (40 + 3 * 80 + 3 * 160 + 200) /
    // 8 = 120, the apex sampled below.
    arch.topPt1 = { 100, 40 };
    arch.topPt2 = { 100, 200 };
    arch.topCtlPt1 = { 40, 80 };
    arch.topCtlPt2 = { 40, 160 };
    arch.botPt1 = { 160, 40 };
    arch.botPt2 = { 160, 200 };
    // Controls lying on the ends make the bottom edge a straight line at v 160.
    arch.botCtlPt1 = arch.botPt1;
    arch.botCtlPt2 = arch.botPt2;
    lv::panel_data(m_active)->shape = arch;
    gCurObjectHandle = m_active;
    gCurDistortion = {}; // stale: the active object's own envelope is drawn
    gCurrentTool = kShaperTool;
    gWorkRect = { 40, 40, 160, 200 };
    ASSERT_TRUE(EqualRect(&gPageRect, &gPageViewRect)) << "page and view coincide at 100 %";

    // Draws the feedback without the objects, so a pixel it leaves alone stays white. The context
    // is flipped as in draw_overlay, which lets page coordinates serve as pixel positions.
    auto draw = [&](Boolean fill, Boolean glow, const char* name) {
        PageWorld world(gPageViewRect);
        CGContextRef ctx = nullptr;
        EXPECT_EQ(CreateCGContextForPort(world.world, &ctx), noErr);
        CGContextTranslateCTM(ctx, 0, gPageViewRect.bottom - gPageViewRect.top);
        CGContextScaleCTM(ctx, 1, -1);
        DrawOverlayFeedback(ctx, 0, 0, fill, glow);
        CGContextRelease(ctx);
        Image img = world.image();
        write_png(test_output_dir() + "/" + name + ".png", img.view());
        return img;
    };
    // The limit on red is what keeps white out, as white also has a high green value.
    auto green = [](UInt32 p) { return ((p >> 8) & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0xD0; };
    auto white = [](UInt32 p) { return (p & 0xFFFFFF) == 0xFFFFFF; };

    Image standing = draw(0, 1, "shaper-envelope-standing");
    // The top edge's apex is a quarter of the way from its ends to its controls: (120, 55).
    EXPECT_TRUE(green(standing.at(120, 55))) << std::hex << standing.at(120, 55);
    EXPECT_TRUE(green(standing.at(120, 160))) << "the bottom edge";
    EXPECT_TRUE(white(standing.at(120, 100))) << "nothing on the chord of the curved edge";
    EXPECT_TRUE(white(standing.at(120, 130))) << "the standing envelope is not filled";
    EXPECT_TRUE(white(standing.at(120, 30))) << "nothing above the apex";

    // The samples at 60 and 50 lie either side of the apex at 55. Filling the bounds, which start
    // at 40, would colour 50; filling up to the chord at 100 would leave 60 white.
    Image tracking = draw(1, 0, "shaper-envelope-tracking");
    EXPECT_FALSE(white(tracking.at(120, 130))) << "filled while tracking";
    EXPECT_FALSE(white(tracking.at(120, 60))) << "the fill reaches into the arch";
    EXPECT_TRUE(white(tracking.at(120, 50))) << "and stops at its edge";
    EXPECT_FALSE(green(tracking.at(120, 160))) << "no glow while tracking";
}

}
