// The page view's page: the visualizer's label pictures are asked for after the die lines,
// in the page coordinates the template is drawn in, at the page view's zoom, and only
// while the page is to show them.
#include "model/PageViewRecord.h"
#include "model/WindowControlBlock.h"
#include "render/RenderFixture.h"
#include "render/page/PageBackground.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace lv::test;

struct VisualizerCall {
    CGRect rect {};
    Boolean forPhotoshop = true;
    float scale = 0;
    CGPoint pageCorner {}; // where the page's top-left lands in the caller's coordinates
};
std::vector<VisualizerCall> g_calls;
std::vector<char> g_order; // 't' template, 'v' visualizer

int record_visualizer(CGContextRef c, CGRect rect, Boolean forPhotoshop, float scale)
{
    g_order.push_back('v');
    const CGAffineTransform m = CGContextGetCTM(c);
    const CGPoint corner = CGPointApplyAffineTransform(CGPointMake(gPageViewRect.left, gPageViewRect.top), m);
    g_calls.push_back({ rect, forPhotoshop, scale, corner });
    return 1;
}

void record_template(float, float, ScalingScrollerData*, CGContextRef, SInt32) { g_order.push_back('t'); }

class PageBackground : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        g_calls.clear();
        g_order.clear();
        m_oldVisualizer = lv::draw_visualizer_image.install(record_visualizer);
        m_oldTemplate = lv::draw_construction_template.install(record_template);
        m_view.wPageZoomFactor = 1.5;
        m_block->wDocumentWindow.wScalingScrollerData = lv::register_scaling_scroller(&m_view);
        gPageViewRect = { 30, 20, 230, 170 };
    }
    void TearDown() override
    {
        gPageShowsVisualizerImage = true;
        gCurDocTemplate.set_drawContructionTemplateInOverlay(false);
        lv::unregister_scaling_scroller(m_block->wDocumentWindow.wScalingScrollerData);
        m_block->wDocumentWindow.wScalingScrollerData = {};
        lv::draw_visualizer_image.install(m_oldVisualizer);
        lv::draw_construction_template.install(m_oldTemplate);
        RenderTest::TearDown();
    }
    // The page drawn as the page view draws it: the frame outset by half a point, in a
    // context whose page rectangle is moved by (dx, dy).
    void draw_page(CGFloat dx, CGFloat dy)
    {
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        CGContextRef c = CGBitmapContextCreate(nullptr, 300, 300, 8, 300 * 4, rgb,
            CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
        ASSERT_NE(c, nullptr);
        const CGRect page = CGRectMake(gPageViewRect.left + dx - 0.5, gPageViewRect.top + dy - 0.5,
            gPageViewRect.right - gPageViewRect.left + 1, gPageViewRect.bottom - gPageViewRect.top + 1);
        DrawPageBackgroundCG(c, page);
        CGContextRelease(c);
    }

    ScalingScrollerData m_view {};
    int (*m_oldVisualizer)(CGContextRef, CGRect, Boolean, float) = nullptr;
    void (*m_oldTemplate)(float, float, ScalingScrollerData*, CGContextRef, SInt32) = nullptr;
};

TEST_F(PageBackground, TheLabelPicturesComeOverTheDieLinesInPageCoordinatesAtTheZoom)
{
    const struct {
        const char* name;
        bool overlay, shows;
        const char* order;
    } cases[] = {
        { "template on the page", false, true, "tv" },
        { "template in the overlay", true, true, "v" },
        { "labels switched off", false, false, "t" },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        g_calls.clear();
        g_order.clear();
        gCurDocTemplate.set_drawContructionTemplateInOverlay(k.overlay);
        gPageShowsVisualizerImage = k.shows;
        draw_page(-10, 7);
        EXPECT_EQ(std::string(g_order.begin(), g_order.end()), k.order);
        if (!k.shows)
            continue;
        ASSERT_EQ(g_calls.size(), 1u);
        const VisualizerCall& v = g_calls.front();
        EXPECT_FALSE(v.forPhotoshop);
        EXPECT_FLOAT_EQ(v.scale, 1.5f);
        // The page itself, in the coordinates the template is drawn in.
        EXPECT_EQ(v.rect.origin.x, 20);
        EXPECT_EQ(v.rect.origin.y, 30);
        EXPECT_EQ(v.rect.size.width, 150);
        EXPECT_EQ(v.rect.size.height, 200);
        // The page's corner lands where the caller's page rectangle has it.
        EXPECT_NEAR(v.pageCorner.x, 20 - 10, 1e-6);
        EXPECT_NEAR(v.pageCorner.y, 30 + 7, 1e-6);
    }
}

TEST_F(PageBackground, WithoutAPageViewNothingIsAskedFor)
{
    lv::unregister_scaling_scroller(m_block->wDocumentWindow.wScalingScrollerData);
    m_block->wDocumentWindow.wScalingScrollerData = {};
    draw_page(0, 0);
    EXPECT_TRUE(g_order.empty());
}

}
