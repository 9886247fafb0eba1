// The opacity-mask and bump-map grid popups: the cell a point chooses (with the last
// column and row taking the strips beyond them), the value kept when a press ends outside
// the grid, a scripted press and drag on a button, and the faces drawn.
#include "views/GridPopups.h"

#include "palettes/PopupWindows.h"
#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"
#include "views/SliderPopups.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

SInt16 g_mask = 0;
std::vector<SInt16> g_stores;
SInt16 read_mask() { return g_mask; }
void store_mask(SInt16 index)
{
    g_mask = index;
    g_stores.push_back(index);
}

class GridPopups : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    HIViewRef mask = nullptr;

    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::reopen_application_resources();
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        lv::input::begin_script();
        g_mask = 0;
        g_stores.clear();
        GridPopupBinding binding;
        binding.read = read_mask;
        binding.store = store_mask;
        SetGridPopupBinding(kOpacityMaskGrid, binding);
        CreateOpacityMaskPopupWindow();
        Rect r { 100, 100, 300, 400 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
                      &r, &window),
            noErr);
        ShowWindow(window);
        ControlRef root = nullptr;
        GetRootControl(window, &root);
        const Rect bounds { 20, 20, 51, 62 };
        mask = CreateOpacityMaskPopupButton(&bounds, FOUR_CHAR_CODE("OBOP"), root);
        ASSERT_NE(mask, nullptr);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::set_bundle_directory("");
        lv::test::reset_program_state();
    }
};

TEST_F(GridPopups, PointsChooseCellsAndTheStripsBeyondTakeTheLastColumnAndRow)
{
    EXPECT_EQ(gOpacityMaskPopupRect.bottom, 170);
    EXPECT_EQ(gOpacityMaskPopupRect.right, 175);
    struct Case {
        Point where;
        SInt16 index;
    } cases[] = { { { 5, 5 }, 0 }, { { 5, 40 }, 1 }, { { 40, 5 }, 5 }, { { 169, 174 }, 24 }, { { 100, 150 }, 14 } };
    for (const Case& c : cases) {
        ApplyOpacityMaskAtPoint(c.where);
        EXPECT_EQ(g_mask, c.index) << c.where.v << "," << c.where.h;
    }
    // Choosing the current mask again stores nothing.
    const size_t stores = g_stores.size();
    ApplyOpacityMaskAtPoint({ 100, 150 });
    EXPECT_EQ(g_stores.size(), stores);
}

TEST_F(GridPopups, AnOutsidePointBeforeTrackingDoesNothingAndOnceTrackingRestoresThePressIndex)
{
    g_mask = 7;
    ApplyOpacityMaskAtPoint({ 300, 300 });
    EXPECT_TRUE(g_stores.empty());
    EXPECT_EQ(gOpacityMaskTracking, 0);
    gOpacityMaskIndexAtPress = 7;
    ApplyOpacityMaskAtPoint({ 5, 5 });
    EXPECT_EQ(g_mask, 0);
    ApplyOpacityMaskAtPoint({ 300, 300 });
    EXPECT_EQ(g_mask, 7) << "released outside the grid: the mask of the press";
}

TEST_F(GridPopups, PressingAndDraggingOnTheButtonChoosesLive)
{
    // The popup opens at the button's bottom right less 30 when pressed; dragging over
    // it chooses, and the release outside the popup closes it.
    lv::input::mouse_down(Point { 130, 150 });
    lv::input::mouse_move(Point { 131, 151 });
    lv::input::mouse_up(Point { 131, 151 });
    RunCurrentEventLoop(kEventDurationNoWait);
    ASSERT_TRUE(IsWindowVisible(gOpacityMaskPopupWindow));
    Rect content {};
    GetWindowBounds(gOpacityMaskPopupWindow, kWindowContentRgn, &content);
    EXPECT_EQ(content.top, 100 + 51 - 30);
    EXPECT_EQ(content.left, 100 + 62);
    EXPECT_EQ(gCurrentPopupButton, mask);
    // A press in the open popup, dragged to cell 12 and released there.
    lv::input::mouse_down(Point { SInt16(content.top + 5), SInt16(content.left + 5) });
    lv::input::mouse_move(Point { SInt16(content.top + 80), SInt16(content.left + 80) });
    lv::input::mouse_up(Point { SInt16(content.top + 80), SInt16(content.left + 80) });
    lv::input::pause(2);
    TrackOpacityMaskPopup(Point { 5, 5 });
    EXPECT_EQ(g_mask, 12);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/mask_button.png", shot);
    ASSERT_TRUE(lv::render_window_pixels(gOpacityMaskPopupWindow, pixels, width, height));
    lv::test::ImageView popup { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/mask_popup.png", popup);
    // The chosen cell (column 2, row 2) is framed in red.
    const UInt32 frame = pixels[std::size_t((2 * 34 + 1) * width + 2 * 35 + 10)];
    EXPECT_EQ(frame, 0xFFFF0000u);
}

}
