// The opacity-mask and bump-map grid popups: the cell a point chooses (with the last
// column and row taking the strips beyond them), the value kept when a press ends outside
// the grid, a scripted press and drag on a button, and the faces drawn.
#include "views/GridPopups.h"

#include "palettes/popups/PopupWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "support/GridPopupHost.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"
#include "views/SliderPopups.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GridPopups : public ::testing::Test {
protected:
    lv::test::GridPopupHost host;
    SInt16& m_mask = lv::test::GridPopupHost::mask;
    std::vector<SInt16>& m_stores = lv::test::GridPopupHost::stores;

    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::test::GridPopupHost::begin();
        CreateOpacityMaskPopupWindow();
        host.open();
    }
    void TearDown() override
    {
        host.close();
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
        EXPECT_EQ(m_mask, c.index) << c.where.v << "," << c.where.h;
    }
    // Choosing the current mask again stores nothing.
    const size_t stores = m_stores.size();
    ApplyOpacityMaskAtPoint({ 100, 150 });
    EXPECT_EQ(m_stores.size(), stores);
}

TEST_F(GridPopups, AnOutsidePointBeforeTrackingDoesNothingAndOnceTrackingRestoresThePressIndex)
{
    m_mask = 7;
    ApplyOpacityMaskAtPoint({ 300, 300 });
    EXPECT_TRUE(m_stores.empty());
    EXPECT_EQ(gOpacityMaskTracking, 0);
    gOpacityMaskIndexAtPress = 7;
    ApplyOpacityMaskAtPoint({ 5, 5 });
    EXPECT_EQ(m_mask, 0);
    ApplyOpacityMaskAtPoint({ 300, 300 });
    EXPECT_EQ(m_mask, 7) << "released outside the grid: the mask of the press";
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
    EXPECT_EQ(gCurrentPopupButton, host.button);
    // A press in the open popup, dragged to cell 12 and released there.
    lv::input::mouse_down(Point { SInt16(content.top + 5), SInt16(content.left + 5) });
    lv::input::mouse_move(Point { SInt16(content.top + 80), SInt16(content.left + 80) });
    lv::input::mouse_up(Point { SInt16(content.top + 80), SInt16(content.left + 80) });
    lv::input::pause(2);
    TrackOpacityMaskPopup(Point { 5, 5 });
    EXPECT_EQ(m_mask, 12);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(host.window, pixels, width, height));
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
