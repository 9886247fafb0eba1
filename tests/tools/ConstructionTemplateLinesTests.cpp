// The die lines of a fold-up box in the document window: on the page under the objects,
// or in the overlay over them, in the same place at every zoom and scroll position.
#include "ToolTestSupport.h"
#include "support/BoxDocument.h"

#include "documents/ConstructionTemplate.h"
#include "documents/records/PageSetupRecord.h"
#include "model/CurrentDocument.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"

#include <cstring>
#include <vector>

namespace {

using lv::TemplateLine;
using lv::TemplatePathOp;

struct Pixels {
    std::vector<UInt32> p;
    int width = 0, height = 0;
    UInt32 at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? p[std::size_t(y) * std::size_t(width) + std::size_t(x)]
                                                           : 0;
    }
};

// The template's light blue over the white page: much more blue than red.
bool template_ink(UInt32 argb)
{
    const int r = (argb >> 16) & 0xFF, b = argb & 0xFF;
    return b > 200 && b - r > 25;
}

struct ConstructionTemplateLines : lv::test::ToolTest {
    void SetUp() override
    {
        ToolTest::SetUp();
        lv::test::make_box_template();
        FitPageToTemplateBounds();
        m_doc->wDocumentWindow.wDocTemplate = gCurDocTemplate;
        UpdateScrollerPageBounds(lv::test::scroller(m_doc));
        LayoutDocumentWindowViews(m_doc, true);
    }

    // What the window shows with the overlay over the page view's drawing, and that
    // drawing alone (the window's port).
    void draw(Pixels* page, Pixels* composed)
    {
        ASSERT_TRUE(lv::render_window_pixels(window(), composed->p, composed->width, composed->height));
        ASSERT_TRUE(lv::composed_window_pixels(window(), composed->p, composed->width, composed->height));
        PixMapHandle pm = GetPortPixMap(GetWindowPort(window()));
        ASSERT_TRUE(pm && GetPixBaseAddr(pm) && GetPixDepth(pm) == 32);
        Rect bounds {};
        GetPortBounds(GetWindowPort(window()), &bounds);
        page->width = bounds.right - bounds.left;
        page->height = bounds.bottom - bounds.top;
        page->p.resize(std::size_t(page->width) * std::size_t(page->height));
        for (int y = 0; y < page->height; ++y)
            std::memcpy(&page->p[std::size_t(y) * std::size_t(page->width)],
                GetPixBaseAddr(pm) + long(y) * GetPixRowBytes(pm), std::size_t(page->width) * 4);
    }

    // Of the front panel's left fold, from the glue tab's top to its bottom (page points),
    // the share of rows that show the template's ink within a pixel of the line, and the
    // same share a few pixels into the front panel, where no line runs.
    struct Fold {
        double onLine, beside;
    };
    Fold left_fold(const Pixels& shown) const
    {
        const auto strokes = lv::fold_up_box_strokes(gCurDocTemplate.foldUpDescription);
        const TemplatePathOp* from = nullptr;
        for (const auto& s : strokes)
            if (s.line == TemplateLine::Fold) {
                from = &s.ops[0]; // (x0, y2) to (x0, y1) first
                break;
            }
        EXPECT_TRUE(from);
        if (!from)
            return {};
        const double zoom = lv::test::scroller(m_doc)->wPageZoomFactor;
        SInt32 h = 0, v = 0;
        ReadScrollerControlValues(lv::test::scroller(m_doc), &h, &v);
        const double x = from[0].v[0] * zoom + h, bottom = from[0].v[1] * zoom + v, top = from[1].v[1] * zoom + v;
        int rows = 0, on = 0, off = 0;
        for (int y = int(top) + 2; y < int(bottom) - 2; ++y) {
            ++rows;
            bool hit = false;
            for (int dx = -1; dx <= 1; ++dx)
                hit |= template_ink(shown.at(int(x) + dx, y));
            on += hit;
            off += template_ink(shown.at(int(x) + 6, y)) || template_ink(shown.at(int(x) + 7, y));
        }
        EXPECT_GT(rows, 10);
        return { rows ? double(on) / rows : 0, rows ? double(off) / rows : 0 };
    }
};

// The fold's dashes (8, 3, 1, 3) ink about 60 % of its length; the line is where the
// panels are at every zoom, scrolled or not, whether the page or the overlay draws it,
// and a change of where it is drawn (or its hiding) is drawn at once, not a kept picture
// of the page before.
TEST_F(ConstructionTemplateLines, TheFoldLiesOnThePanelEdgeAtEveryZoomOnThePageOrInTheOverlay)
{
    struct Case {
        SInt32 zoom;
        bool scrolled; // by an odd number of pixels both ways
        bool inOverlay;
        bool hidden;
    };
    const Case cases[] = {
        // Each of the first four differs from the one before in one flag alone.
        { 100, false, false, false },
        { 100, false, true, false },
        { 100, false, true, true },
        { 100, false, false, true },
        { 200, false, false, false },
        { 50, false, false, false },
        { 200, true, false, false },
        { 200, true, true, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.zoom << " %, scrolled " << k.scrolled << ", overlay " << k.inOverlay
                                        << ", hidden " << k.hidden);
        gCurDocTemplate.set_drawContructionTemplateInOverlay(k.inOverlay);
        gCurDocTemplate.set_templateIsHidden(k.hidden);
        m_doc->wDocumentWindow.wDocTemplate = gCurDocTemplate;
        SetPageViewZoom(m_doc, k.zoom);
        ScalingScrollerData* data = lv::test::scroller(m_doc);
        if (k.scrolled)
            ScrollPageViewTo(data, CGPoint { data->wScrollOrigin.x + 37, data->wScrollOrigin.y + 23 });
        LayoutDocumentWindowViews(m_doc, true);
        Pixels page, composed;
        draw(&page, &composed);
        const Fold shown = left_fold(composed), onPage = left_fold(page);
        EXPECT_EQ(shown.beside, 0);
        if (k.hidden) {
            EXPECT_EQ(shown.onLine, 0) << "a hidden template is drawn nowhere";
            continue;
        }
        EXPECT_GT(shown.onLine, 0.4);
        EXPECT_LT(shown.onLine, 0.9) << "dashed, not solid";
        if (k.inOverlay) {
            EXPECT_EQ(onPage.onLine, 0) << "the page itself is plain";
        } else {
            EXPECT_GT(onPage.onLine, 0.4);
        }
    }
}

}
