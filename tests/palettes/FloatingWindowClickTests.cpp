// The floating windows' click dispatcher: a press in the open opacity-mask grid popup is
// tracked by the popup, which chooses the cell it is let go over.
#include "palettes/ToolPalette.h"

#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/InputScript.h"
#include "support/ProgramState.h"
#include "views/GridPopups.h"

#include <gtest/gtest.h>

namespace {

SInt16 g_mask = 0;
SInt16 read_mask() { return g_mask; }
void store_mask(SInt16 index) { g_mask = index; }

struct FloatingWindowClicks : ::testing::Test {
    WindowRef window = nullptr;
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::reopen_application_resources();
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        lv::input::begin_script();
        g_mask = 0;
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
        ASSERT_NE(CreateOpacityMaskPopupButton(&bounds, FOUR_CHAR_CODE("OBOP"), root), nullptr);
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

TEST_F(FloatingWindowClicks, APressInTheOpacityMaskPopupChoosesTheCellItIsLetGoOver)
{
    // The button's press opens the popup.
    lv::input::mouse_down(Point { 130, 150 });
    lv::input::mouse_move(Point { 131, 151 });
    lv::input::mouse_up(Point { 131, 151 });
    RunCurrentEventLoop(kEventDurationNoWait);
    ASSERT_TRUE(IsWindowVisible(gOpacityMaskPopupWindow));
    Rect content {};
    GetWindowBounds(gOpacityMaskPopupWindow, kWindowContentRgn, &content);
    // A press in the open popup, dragged to cell 12 (column 2, row 2) and let go there.
    const Point press { SInt16(content.top + 5), SInt16(content.left + 5) };
    const Point release { SInt16(content.top + 80), SInt16(content.left + 80) };
    lv::input::mouse_down(press);
    lv::input::mouse_move(release);
    lv::input::mouse_up(release);
    lv::input::pause(2);
    HandleFloatingWindowClick(gOpacityMaskPopupWindow, press, 0);
    EXPECT_EQ(g_mask, 12);
}

}
