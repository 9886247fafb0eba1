// What the window shows while a tool tracks the mouse: the overlay composed over the page
// at two points of a drag, compared with stored goldens, and the page exactly as before
// once the feedback is cleared.
#include "ToolTestSupport.h"

#include "model/SizeLimits.h"
#include "paths/StoredPaths.h"
#include "platform/core/FixMath.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "palettes/ToolPalette.h"
#include "paths/ShapeOutlines.h"
#include "tools/CreationTracking.h"
#include "tools/OverlayWindow.h"
#include "tools/PathPointSelection.h"
#include "tools/PenPaths.h"
#include "tools/SelectionTracking.h"

#include <string>
#include <vector>

namespace {

using lv::test::Image;

// The window's composed pixels of the page area 0..280 x 0..360 (page points).
struct Capture {
    static Capture* s_current;
    WindowControlBlock* block = nullptr;
    Rect area {};
    std::vector<Image> shots;

    Image take(WindowRef window) const
    {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::composed_window_pixels(window, pixels, width, height));
        Image out(area.right - area.left, area.bottom - area.top);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const int wx = area.left + x, wy = area.top + y;
                if (wx >= 0 && wy >= 0 && wx < width && wy < height)
                    out.at(x, y) = pixels[std::size_t(wy) * std::size_t(width) + std::size_t(wx)];
            }
        return out;
    }
    // The window paints between two passes of the loop, as the loop's wait for the mouse
    // lets it: the page first, then the overlay over it.
    static void hook(WindowRef window, int pass)
    {
        if (!s_current || (pass != 1 && pass != 3))
            return;
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::render_window_pixels(window, pixels, width, height));
        s_current->shots.push_back(s_current->take(window));
    }
};
Capture* Capture::s_current = nullptr;

struct OverlayFeedback : lv::test::ToolTest {
    void SetUp() override
    {
        ToolTest::SetUp();
        make_panel({ 40, 40, 120, 160 }, false);
        make_panel({ 160, 200, 240, 320 }, false);
        m_capture.block = m_doc;
        const Point tl = local({ 0, 0 });
        m_capture.area = { tl.v, tl.h, SInt16(tl.v + 280), SInt16(tl.h + 360) };
        // The page drawn once, as the window shows it before the click.
        std::vector<UInt32> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, h));
        Capture::s_current = &m_capture;
        lv::set_tracking_pass_hook(&Capture::hook);
    }
    void TearDown() override
    {
        lv::set_tracking_pass_hook(nullptr);
        Capture::s_current = nullptr;
        ToolTest::TearDown();
    }

    // Compares with the stored golden; a missing golden is written for review.
    static void expect_golden(const std::string& name, const Image& actual)
    {
        lv::test::write_png(lv::test::test_output_dir() + "/" + name + ".png", actual.view());
        const std::string path = lv::test::fixture_path("tools/" + name + ".png");
        Image expected;
        if (!lv::test::read_png(path, expected)) {
            lv::test::write_png(path, actual.view());
            GTEST_SKIP() << "golden written: " << path;
        }
        // Anti-aliased edges may move by a shade across rasteriser builds.
        EXPECT_TRUE(lv::test::ImagesMatch(name, actual.view(), expected.view(), 48, true));
    }

    Capture m_capture;
};

TEST_F(OverlayFeedback, MarqueeBandOverThePageAndThePageUnchangedAfterIt)
{
    const Image before = m_capture.take(window());
    press_and_script({ 20, 20 }, { { 60, 80 }, { 100, 140 }, { 140, 200 }, { 180, 260 }, { 200, 300 } });
    const Point click = local({ 20, 20 });
    TrackMarqueeWithOverlay(window(), nullptr, &click, nullptr);
    ASSERT_EQ(m_capture.shots.size(), 2u);
    const Image after = m_capture.take(window());
    EXPECT_TRUE(lv::test::ImagesMatch("marquee-after", after.view(), before.view())) << "the feedback is gone";
    expect_golden("marquee-pass1", m_capture.shots[0]);
    expect_golden("marquee-pass3", m_capture.shots[1]);
}

// The shape tool's drag of a half oval: its translucent outline grows with the mouse, and
// the page is as it was once the drag is over (the object is made after it).
TEST_F(OverlayFeedback, HalfOvalCreationDragShowsItsOutline)
{
    const Image before = m_capture.take(window());
    gCurrentTool = gEffectiveTool = kShapeTool;
    gCurrentShapeVariant = kOvalVariant;
    gOvalChoice = 1; // standing on the bottom edge
    press_and_script({ 20, 20 }, { { 60, 80 }, { 100, 140 }, { 140, 200 }, { 180, 260 }, { 200, 300 } });
    EXPECT_EQ(TrackCreationDrag(window(), nullptr, local({ 20, 20 })), noErr);
    ASSERT_EQ(m_capture.shots.size(), 2u);
    EXPECT_EQ(gCurPanelShapeKind, kShapeHalfOvalBottom);
    const Image after = m_capture.take(window());
    EXPECT_TRUE(lv::test::ImagesMatch("half-oval-after", after.view(), before.view())) << "the feedback is gone";
    expect_golden("half-oval-pass1", m_capture.shots[0]);
    expect_golden("half-oval-pass3", m_capture.shots[1]);
}

TEST_F(OverlayFeedback, ObjectDragShowsTheObjectsWhereTheyAreDragged)
{
    ObjectRecHandle h = make_panel({ 40, 200, 100, 300 });
    std::vector<UInt32> pixels;
    int w = 0, hgt = 0;
    ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, hgt));
    press_and_script({ 60, 220 }, { { 80, 210 }, { 100, 200 }, { 120, 190 }, { 140, 180 }, { 150, 170 } });
    TrackObjectDragWithOverlay(window(), nullptr, local({ 60, 220 }).h, local({ 60, 220 }).v);
    ASSERT_EQ(m_capture.shots.size(), 2u);
    EXPECT_EQ((*h)->rect.top, 130);
    expect_golden("drag-pass1", m_capture.shots[0]);
    expect_golden("drag-pass3", m_capture.shots[1]);
    // Painted once more, the window shows the objects where the drag left them, the moved
    // selection framed with its handles in the standing overlay.
    ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, hgt));
    expect_golden("drag-end", m_capture.take(window()));
}

// The window's paints during an object drag draw again only the area the object left and
// entered, and what they leave is what a drawing of the whole window shows.
int g_partialPaints = 0;
void paint_update(WindowRef window, int)
{
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    const Rect area = lv::invalid_bounds(window);
    if (area.right - area.left < (content.right - content.left) / 2
        && area.bottom - area.top < (content.bottom - content.top) / 2)
        ++g_partialPaints;
    std::vector<UInt32> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(lv::render_window_update_pixels(window, pixels, w, h));
}

TEST_F(OverlayFeedback, AnObjectDragPaintsOnlyWhatMovedAndShowsWhatAWholePaintShows)
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        lv::test::paint_for_look(h);
    ObjectRecHandle moved = make_panel({ 40, 200, 100, 300 });
    lv::test::paint_for_look(moved);
    std::vector<UInt32> whole, updated;
    int w = 0, hgt = 0;
    ASSERT_TRUE(lv::render_window_update_pixels(window(), updated, w, hgt));
    g_partialPaints = 0;
    lv::set_tracking_pass_hook(&paint_update);
    // Across the other objects and back over its own first place.
    press_and_script({ 60, 220 }, { { 80, 180 }, { 120, 120 }, { 170, 90 }, { 200, 150 }, { 90, 240 } });
    TrackObjectDragWithOverlay(window(), nullptr, local({ 60, 220 }).h, local({ 60, 220 }).v);
    lv::set_tracking_pass_hook(nullptr);
    EXPECT_GE(g_partialPaints, 4) << "the steps made only the object's area invalid";
    ASSERT_TRUE(lv::render_window_update_pixels(window(), updated, w, hgt));
    ASSERT_TRUE(lv::render_window_pixels(window(), whole, w, hgt));
    EXPECT_TRUE(lv::test::ImagesMatch("drag-updated", { updated.data(), w, hgt, w }, { whole.data(), w, hgt, w }));
}

}

namespace {

// The pen's drag: the path so far with its node marks and the new anchor's handles,
// out with the mouse and in mirrored, over the page; the page as before afterwards, and
// the stored path drawn as an object.
TEST_F(OverlayFeedback, PenDragShowsThePathAndTheHandles)
{
    gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kPenTool;
    lv::set_tracking_pass_hook(nullptr);
    press_and_script({ 60, 60 }, {});
    TrackPenTool(window(), nullptr, local({ 60, 60 }));
    std::vector<UInt32> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, h));
    Image before = m_capture.take(window());
    lv::set_tracking_pass_hook(&Capture::hook);
    press_and_script({ 140, 260 }, { { 150, 270 }, { 160, 280 }, { 170, 290 }, { 180, 300 }, { 190, 310 } });
    TrackPenTool(window(), nullptr, local({ 140, 260 }));
    ASSERT_EQ(m_capture.shots.size(), 2u);
    expect_golden("pen-pass1", m_capture.shots[0]);
    expect_golden("pen-pass3", m_capture.shots[1]);
    EXPECT_EQ(CountObjects(), 3) << "the second click made the path object beside the two panels";
    // Away from the new object, the page is as it was before the drag.
    lv::set_tracking_pass_hook(nullptr);
    ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, h));
    Image after = m_capture.take(window());
    int changedOutside = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            const bool nearPath = x >= 40 && x <= 330 && y >= 40 && y <= 220;
            if (!nearPath && after.at(x, y) != before.at(x, y))
                ++changedOutside;
        }
    EXPECT_EQ(changedOutside, 0);
}

}

namespace {

// The standing overlay of a path tool: the one selected path object's outline and its
// points (hollow squares, a selected one solid with its handles), none with the mover.
TEST_F(OverlayFeedback, PathToolsShowTheSelectedPathsOutlineAndPoints)
{
    lv::set_tracking_pass_hook(nullptr);
    ResetPathNodeList();
    const struct {
        UInt16 kind;
        double v, h;
    } nodes[] = { { kPathMove, 200, 40 }, { kPathLine, 200, 120 }, { kPathControl1, 160, 160 },
        { kPathControl2, 160, 240 }, { kPathCurveEnd, 250, 280 } };
    for (const auto& n : nodes)
        ASSERT_TRUE(AppendPathNodeWithFlags(X2Fix(n.h), X2Fix(n.v), n.kind, 0));
    ASSERT_TRUE(NewPathObject());
    ObjectRecHandle path = gTopObjectHandle;
    WindowControlBlock* block = nullptr;
    Boolean created = false;
    ASSERT_TRUE(CreateDocumentOverlay(window(), &block, &created));
    auto shown = [&](SInt32 tool) {
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = tool;
        ClearDocumentOverlay(block, false);
        return m_capture.take(window());
    };
    // An anchor's square is the selection colour; the page there is white.
    auto blue = [](UInt32 p) { return (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0xA0; };
    Image mover = shown(kMoverTool);
    EXPECT_FALSE(blue(mover.at(120 - 2, 200 - 2)));
    Image direct = shown(kDirectSelectionTool);
    EXPECT_TRUE(blue(direct.at(120 - 2, 200 - 2))) << std::hex << direct.at(118, 198);
    EXPECT_TRUE(blue(direct.at(120 + 1, 200 + 1))) << "the square's edge";
    EXPECT_EQ(direct.at(120, 200) & 0xFFFFFF, 0xFFFFFFu) << "an unselected anchor is hollow";
    expect_golden("path-points", direct);
    // A selected point is solid and shows its handles.
    ASSERT_TRUE(LoadObjectPathForEditing(path, nullptr));
    GetPathNode(4)->flags |= kPathNodeSelected;
    SyncPathSelectionToObject(path);
    Image selected = shown(kDirectSelectionTool);
    EXPECT_TRUE(blue(selected.at(280, 250))) << "solid";
    EXPECT_TRUE(blue(selected.at(240, 160))) << "its handle's disc";
    expect_golden("path-selected-point", selected);
    gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kMoverTool;
    if (created)
        DisposeOverlayWindow(block);
}

}
