// The page view keeps the image of its last whole drawing and copies it back when nothing
// that drawing depends on has changed, so a window uncovered or a dialog gone away costs a
// copy rather than every object drawn again. The danger is a stale page: after each change
// below, a redraw of the page view must show exactly what a drawing from nothing shows.
#include "PageClickFixture.h"
#include "support/ImagePredicate.h"

#include "bench/BenchStyles.h"
#include "model/ActiveObject.h"
#include "model/ObjectCreation.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/PageViewState.h"
#include "model/StackingOrder.h"
#include "model/Undo.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "render/ObjectRendering.h"
#include "render/RenderServices.h"
#include "render/page/PageGeometry.h"
#include "shell/pageview/PageViewDrawing.h"
#include "shell/pageview/Rulers.h"
#include "shell/pageview/ScalingScroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The visualizer's label pictures as the page draws them on the template: here one square
// of a colour at the page's centre, and the key that follows it.
std::uint32_t g_labelColour = 0;
int draw_label_square(CGContextRef c, CGRect page, Boolean, float)
{
    if (!g_labelColour)
        return 0;
    CGContextSetRGBFillColor(c, ((g_labelColour >> 16) & 0xFF) / 255.0, ((g_labelColour >> 8) & 0xFF) / 255.0,
        (g_labelColour & 0xFF) / 255.0, 1);
    CGContextFillRect(c, CGRectMake(CGRectGetMidX(page), CGRectGetMidY(page), 20, 20));
    return 1;
}
std::uint64_t label_square_key() { return g_labelColour; }
decltype(lv::draw_visualizer_image)::Routine g_realDrawLabels = nullptr;
decltype(lv::visualizer_image_key)::Routine g_realLabelsKey = nullptr;
bool g_labelsFaked = false;

struct Shot {
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    bool operator==(const Shot&) const = default;
};

struct PageImageReuse : lv::test::PageClickTest {
    void SetUp() override
    {
        PageClickTest::SetUp();
        if (!lv::host_widget_visible(WindowOfBlock(m_doc)))
            GTEST_SKIP() << "no Qt application shows the window";
        // Overlapping styled panels (blend, outline, drop shadow), so that order, shadows
        // and neighbours all show in the pixels.
        for (int i = 0; i < 6; ++i) {
            const SInt16 top = SInt16(30 + 25 * i), left = SInt16(30 + 35 * i);
            NewObject(Rect { top, left, SInt16(top + 60), SInt16(left + 70) }, kPanelObject, nullptr, false, 0);
            lv::bench::apply_blend_style(gTopObjectHandle, 2, 2, 4);
            MarkObjectChanged(gTopObjectHandle, true);
        }
        SetAllObjectsSelected(false);
        whole();
    }
    void TearDown() override
    {
        if (g_labelsFaked) {
            lv::draw_visualizer_image.install(g_realDrawLabels);
            lv::visualizer_image_key.install(g_realLabelsKey);
            g_labelsFaked = false;
            g_labelColour = 0;
        }
        lv::forget_kept_page_image();
        PageClickTest::TearDown();
    }
    WindowRef window() const { return WindowOfBlock(m_doc); }
    // The page view marked as needing display and the window's next paint, as when
    // something that covered it goes away.
    Shot redraw()
    {
        if (const ScalingScrollerData* data = lv::test::scroller(m_doc))
            HIViewSetNeedsDisplay(data->wPageView, true);
        Shot s;
        EXPECT_TRUE(lv::render_window_update_pixels(window(), s.pixels, s.width, s.height));
        return s;
    }
    // The whole window drawn with no kept image: every shown object drawn again.
    Shot whole()
    {
        lv::forget_kept_page_image();
        Shot s;
        EXPECT_TRUE(lv::render_window_pixels(window(), s.pixels, s.width, s.height));
        return s;
    }
    ObjectRecHandle nth(int i) const { return objects().at(std::size_t(i)); }
};

struct Change {
    const char* name;
    std::function<void(PageImageReuse&)> apply;
    bool showsOnPage; // false: only the selection feedback over the page changes
};

void set_fill(ObjectRecHandle h, RGBColor rgb)
{
    lv::bench::set_slot(lv::styled_prefix(h)->style, 0, rgb);
    lv::bench::set_slot(lv::styled_prefix(h)->style, 1, rgb);
    MarkObjectChanged(h, true);
}

const Change kChanges[] = {
    { "move",
        [](PageImageReuse& t) {
            (*t.nth(2))->set_active(1);
            MoveSelectedObjects(9, 5, false, true);
        },
        true },
    { "restyle", [](PageImageReuse& t) { set_fill(t.nth(1), { 0x1000, 0xC000, 0x2000 }); }, true },
    // The caches remade by a drawing elsewhere (an export, a thumbnail) clear the
    // object's flags before the page view draws again.
    { "restyle drawn elsewhere first",
        [](PageImageReuse& t) {
            set_fill(t.nth(3), { 0x2000, 0x3000, 0xF000 });
            Rect r = gPageViewRect;
            GWorldPtr world = nullptr;
            ASSERT_EQ(NewGWorld(&world, 32, &r, nullptr, nullptr, 0), noErr);
            DrawAllObjects(0, 0, world, nullptr, 0, false, false, nullptr, Point {}, 0, nullptr);
            DisposeGWorld(world);
            ASSERT_FALSE((*t.nth(3))->needsCacheReMade());
        },
        true },
    { "delete", [](PageImageReuse& t) { DeleteObject(t.nth(4)); }, true },
    { "undo of a move",
        [](PageImageReuse& t) {
            (*t.nth(0))->set_active(1);
            MoveSelectedObjects(-12, 8, false, true);
            t.redraw();
            PerformUndo();
        },
        false },
    { "reorder",
        [](PageImageReuse& t) {
            (*t.nth(0))->set_active(1);
            SendSelectionToBack();
        },
        true },
    { "hide", [](PageImageReuse& t) { (*t.nth(1))->set_hidden(1); }, true },
    // Something drew over the page view in the window's pixels (one pixel, then a row):
    // the redraw puts the page back.
    { "a stray pixel in the window",
        [](PageImageReuse& t) {
            PixMapHandle pm = GetPortPixMap(GetWindowPort(t.window()));
            const Rect view = lv::test::scroller(t.m_doc)->pageViewBounds;
            auto* row = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + long((view.top + view.bottom) / 2) * GetPixRowBytes(pm));
            row[(view.left + view.right) / 2] ^= 0x00FFFFFF;
        },
        false },
    { "a stray row in the window",
        [](PageImageReuse& t) {
            PixMapHandle pm = GetPortPixMap(GetWindowPort(t.window()));
            const Rect view = lv::test::scroller(t.m_doc)->pageViewBounds;
            auto* row = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + long(view.top + 3) * GetPixRowBytes(pm));
            std::fill(row + view.left, row + view.right, 0xFF102030u);
        },
        false },
    { "selection", [](PageImageReuse& t) { (*t.nth(2))->set_active(1); }, false },
    { "scroll",
        [](PageImageReuse& t) {
            const CGPoint origin { 40, 30 };
            SendScrollEventToView(&origin, lv::test::scroller(t.m_doc)->wPageView);
        },
        true },
    { "zoom", [](PageImageReuse& t) { lv::test::send_window_command(t.m_doc, ZoomCommandForPercent(200)); }, true },
    { "page colour", [](PageImageReuse&) { gCurDocTemplate.backColor = { 0xFFFF, 0xE000, 0xE000 }; }, true },
    // A label of the visualizer gets a picture (or a movie's next frame) on the template.
    { "a label picture on the template",
        [](PageImageReuse&) {
            if (!g_labelsFaked) {
                g_realDrawLabels = lv::draw_visualizer_image.install(draw_label_square);
                g_realLabelsKey = lv::visualizer_image_key.install(label_square_key);
                g_labelsFaked = true;
            }
            g_labelColour = g_labelColour == 0xFF20C040u ? 0xFFC02040u : 0xFF20C040u;
        },
        true },
    // Guides are drawn over the kept image at every drawing: the first one must show.
    { "a guide shown",
        [](PageImageReuse&) {
            gGuidesAreVisible = 1;
            gHorGuidesZoomed[0] = 70;
            gVertGuidesZoomed[1] = 90;
        },
        true },
};

TEST_F(PageImageReuse, EachChangeRedrawsAsADrawingFromNothing)
{
    const RGBColor back = gCurDocTemplate.backColor;
    const UInt8 guidesVisible = gGuidesAreVisible;
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        SetAllObjectsSelected(false);
        const Shot before = whole();
        // A redraw with nothing changed copies the kept image, keeps the overlay as it is,
        // and shows the same.
        const unsigned long reused = lv::page_images_reused(), kept = lv::overlays_kept();
        EXPECT_EQ(redraw(), before);
        ASSERT_EQ(lv::page_images_reused(), reused + 1) << "the kept image was not used";
        EXPECT_EQ(lv::overlays_kept(), kept + 1) << "the overlay was drawn again";

        change.apply(*this);
        const Shot redrawn = redraw();
        const Shot fresh = whole();
        EXPECT_TRUE(redrawn == fresh) << "the redraw after the change shows a stale page";
        if (change.showsOnPage) {
            EXPECT_FALSE(fresh == before) << "the change did not show: the case tests nothing";
        }
        gCurDocTemplate.backColor = back;
        gGuidesAreVisible = guidesVisible;
        std::fill(std::begin(gHorGuidesZoomed), std::end(gHorGuidesZoomed), kNoGuide);
        std::fill(std::begin(gVertGuidesZoomed), std::end(gVertGuidesZoomed), kNoGuide);
    }
}

// Of an object beyond the view the key reads only what decides that the drawing leaves
// it out (and what selects it): each change below to such an object must still show as a
// drawing from nothing shows, and one that cannot reach the view keeps the kept image.
TEST_F(PageImageReuse, ChangesToAnObjectBeyondTheViewRedrawAsADrawingFromNothing)
{
    const ScalingScrollerData* data = lv::test::scroller(m_doc);
    ASSERT_TRUE(data);
    SInt32 h = 0, v = 0;
    ReadScrollerControlValues(data, &h, &v);
    Rect view = data->pageViewBounds;
    OffsetRect(&view, SInt16(-h), SInt16(-v));
    // A page taller than the view, with a panel well below what it shows.
    const Point oldSize = gPageSize;
    gPageSize = { SInt16(view.bottom + 400), std::max<SInt16>(gPageSize.h, SInt16(view.right)) };
    RecomputePageViewRects();
    const SInt16 top = SInt16(view.bottom + 150), left = SInt16(view.left + 40);
    NewObject(Rect { top, left, SInt16(top + 60), SInt16(left + 70) }, kPanelObject, nullptr, false, 0);
    ObjectRecHandle far = gTopObjectHandle;
    lv::bench::apply_blend_style(far, 2, 2, 4);
    MarkObjectChanged(far, true);
    // The current object is another (the key reads the current object whole).
    SetActiveObject(nth(1));
    SetAllObjectsSelected(false);
    whole();
    ReadScrollerControlValues(data, &h, &v);
    view = data->pageViewBounds;
    OffsetRect(&view, SInt16(-h), SInt16(-v));
    ASSERT_GT((*far)->totalImageRect.top, view.bottom + 8) << "the panel is not beyond the view: the test tests nothing";

    struct FarChange {
        const char* name;
        std::function<void()> apply;
        bool keepsImage;
    };
    const FarChange changes[] = {
        { "given a link", [&] { (*far)->URLKey = 7; }, true },
        { "restyled", [&] { set_fill(far, { 0x1000, 0xC000, 0x2000 }); }, false },
        { "selected", [&] { (*far)->set_active(1); }, false },
        { "moved into view",
            [&] {
                SetAllObjectsSelected(false);
                (*far)->set_active(1);
                MoveSelectedObjects(0, SInt16(view.top + 20 - (*far)->rect.top), false, true);
            },
            false },
    };
    for (const FarChange& change : changes) {
        SCOPED_TRACE(change.name);
        const Shot before = whole();
        const unsigned long reused = lv::page_images_reused();
        EXPECT_EQ(redraw(), before);
        EXPECT_EQ(lv::page_images_reused(), reused + 1) << "the kept image was not used";
        change.apply();
        const unsigned long beforeRedraw = lv::page_images_reused();
        const Shot redrawn = redraw();
        EXPECT_EQ(lv::page_images_reused() - beforeRedraw, change.keepsImage ? 1u : 0u);
        EXPECT_TRUE(redrawn == whole()) << "the redraw after the change shows a stale page";
        EXPECT_GE(lv::page_images_reused(), reused + 1);
    }
    gPageSize = oldSize;
    RecomputePageViewRects();
}

// Only a drawing of the whole view is kept. A paint of part of it after a change (here an
// area away from the hidden object) must not become the kept page: the next whole redraw
// draws again rather than trust pixels that paint never touched.
TEST_F(PageImageReuse, APartialPaintIsNotTakenForTheWholePage)
{
    redraw(); // whatever was waiting is painted: the paint below is of the corner alone
    (*nth(2))->set_hidden(1);
    const Rect view = lv::test::scroller(m_doc)->pageViewBounds;
    const Rect corner { SInt16(view.bottom - 12), SInt16(view.right - 12), SInt16(view.bottom - 2), SInt16(view.right - 2) };
    InvalWindowRect(window(), &corner);
    Shot partial;
    ASSERT_TRUE(lv::render_window_update_pixels(window(), partial.pixels, partial.width, partial.height));
    const unsigned long reused = lv::page_images_reused();
    const Shot redrawn = redraw();
    EXPECT_EQ(lv::page_images_reused(), reused);
    EXPECT_TRUE(redrawn == whole());
}

}

// The same danger for the paints a change asks for itself: the program makes invalid only
// what the change touched (a nudged object's old and new place with what it overlaps), the
// window draws and composes only that, and the overlay with the selection's handles is kept
// while nothing it shows changed. After each change below, as the event loop handles it,
// the window must show exactly what a drawing of everything from nothing shows.
struct IncrementalPaint : PageImageReuse {
    // What the window shows once the event loop has run and any paint still waiting is done.
    Shot shown()
    {
        run();
        Shot s;
        EXPECT_TRUE(lv::render_window_update_pixels(window(), s.pixels, s.width, s.height));
        return s;
    }
    // Everything drawn from nothing: no kept page image, the overlay cleared and its
    // standing feedback drawn again, the window composed whole.
    Shot fresh()
    {
        lv::clear_window_overlay(window());
        ClearDocumentOverlay(m_doc, false);
        return whole();
    }
    void key(UInt16 code, UInt8 ch)
    {
        lv::input::key_down(code, ch);
        lv::input::key_up(code);
    }
    // A page point inside the nth object (front to back).
    // A click as the hand makes it: the button is still down when the click is handled.
    void click(Point page) { drag(page, { page }); }
    Point inside(int i) const
    {
        const Rect r = (*nth(i))->rect;
        return { SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2) };
    }
};

// Where two shots differ, for the failure message.
std::string difference(const Shot& a, const Shot& b)
{
    if (a.width != b.width || a.height != b.height)
        return "sizes differ";
    int top = -1, left = a.width, bottom = 0, right = 0, count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.pixels[std::size_t(y * a.width + x)] != b.pixels[std::size_t(y * a.width + x)]) {
                if (top < 0)
                    top = y;
                bottom = y + 1;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                ++count;
            }
    return std::to_string(count) + " pixels differ in {" + std::to_string(top) + "," + std::to_string(left) + ","
        + std::to_string(bottom) + "," + std::to_string(right) + "}";
}

struct Step {
    const char* name;
    std::function<void(IncrementalPaint&)> apply;
};

const Step kSteps[] = {
    { "a click selects an object", [](IncrementalPaint& t) { t.click(t.inside(2)); } },
    { "the arrow key nudges it", [](IncrementalPaint& t) { t.key(kVK_RightArrow, 29); } },
    { "shift and the arrow key nudge it further",
        [](IncrementalPaint& t) {
            lv::input::key_down(kVK_Shift);
            t.key(kVK_DownArrow, 31);
            lv::input::key_up(kVK_Shift);
        } },
    { "a move of the selection", [](IncrementalPaint&) { MoveSelectedObjects(-7, 4, false, true); } },
    { "undo of the move", [](IncrementalPaint&) { PerformUndo(); } },
    { "a click elsewhere selects another", [](IncrementalPaint& t) { t.click(t.inside(4)); } },
    { "a click on the pasteboard selects nothing", [](IncrementalPaint& t) { t.click(Point { -5, -5 }); } },
    { "a click selects it again", [](IncrementalPaint& t) { t.click(t.inside(4)); } },
    { "the delete key removes it", [](IncrementalPaint& t) { t.key(kVK_Delete, 8); } },
    { "a scroll",
        [](IncrementalPaint& t) {
            const CGPoint origin { 40, 30 };
            SendScrollEventToView(&origin, lv::test::scroller(t.m_doc)->wPageView);
        } },
    { "a zoom", [](IncrementalPaint& t) { lv::test::send_window_command(t.m_doc, ZoomCommandForPercent(200)); } },
};

TEST_F(IncrementalPaint, EachChangeShowsAsADrawingFromNothing)
{
    choose(kMoverTool);
    fresh();
    shown();
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        const Shot before = shown();
        step.apply(*this);
        const Shot after = shown();
        EXPECT_FALSE(after == before) << "the change did not show: the step tests nothing";
        const Shot drawn = fresh();
        EXPECT_TRUE(lv::test::ImagesMatch(std::string("incremental-") + step.name,
            { after.pixels.data(), after.width, after.height, after.width },
            { drawn.pixels.data(), drawn.width, drawn.height, drawn.width }))
            << "the window shows a stale page or overlay: " << difference(after, drawn);
        // A paint with nothing changed since shows the same again.
        const Shot again = shown();
        EXPECT_TRUE(again == after) << difference(again, after);
    }
}

// A nudge draws again the nudged object and its neighbours, not every object of the page.
TEST_F(IncrementalPaint, ANudgeDrawsOnlyWhatItTouched)
{
    choose(kMoverTool);
    // Many more objects away from the nudged one, all in view.
    for (int i = 0; i < 40; ++i) {
        const SInt16 top = SInt16(250 + 12 * (i / 10)), left = SInt16(30 + 30 * (i % 10));
        NewObject(Rect { top, left, SInt16(top + 10), SInt16(left + 20) }, kPanelObject, nullptr, false, 0);
    }
    SetAllObjectsSelected(false);
    fresh();
    click(inside(int(objects().size()) - 1)); // the first panel, at the back
    shown();
    const unsigned long leftOut = lv::objects_left_out_of_drawing();
    key(kVK_RightArrow, 29);
    const Shot after = shown();
    const unsigned long count = (unsigned long)objects().size();
    EXPECT_GE(lv::objects_left_out_of_drawing() - leftOut, count - 8) << "a nudge drew most of the page again";
    EXPECT_TRUE(after == fresh());
}
