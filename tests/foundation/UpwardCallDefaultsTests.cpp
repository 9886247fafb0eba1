// The engine's and the writers' routines that ask the window layer through a slot: the
// program installs every one of them, and with nothing installed (an engine without
// windows) each answers as "nothing to show" or, for a dialog, as Cancel does.
#include "cocoa/DelayedAlerts.h"
#include "documents/ObjectPresets.h"
#include "export/PictureImportOptions.h"
#include "export/WebExportOptions.h"
#include "foundation/BusyCursorState.h"
#include "foundation/MessageAlert.h"
#include "model/OverlayRefresh.h"
#include "model/PaletteNotices.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "render/cache/WindowBackBuffer.h"
#include "render/feedback/WindowBackWorld.h"
#include "render/page/WindowPagePoints.h"
#include "styles/WorkshopSelection.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the slot's routine out for the scope.
template<typename Slot>
struct Uninstalled {
    Slot& slot;
    // Declared after slot, so it is initialised second; install hands back the routine it
    // replaces, and that one is kept here.
    typename Slot::Routine saved;
    // Class template argument deduction supplies Slot, so a test writes only Uninstalled
    // name(slot). The slot is held by reference and must outlive this object.
    explicit Uninstalled(Slot& s) : slot(s), saved(s.install(nullptr)) { }
    // Puts the routine back at the end of the scope, also when a failed ASSERT leaves the test
    // early.
    ~Uninstalled() { slot.install(saved); }
};

// Resets the program state on both sides of each test, so that globals set here, such as
// gBusyCursorEnabled, do not carry over into the next one.
struct UpwardCallDefaults : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

// Looks only at whether a routine is present and calls none. The list is written by hand, so a new
// slot is checked only once it has its own line here.
TEST_F(UpwardCallDefaults, TheProgramInstallsEverySlot)
{
    EXPECT_NE(lv::adjust_cursor_at_mouse.routine(), nullptr);
    EXPECT_NE(lv::show_indexed_message_alert.routine(), nullptr);
    EXPECT_NE(lv::copy_object_area_to_window.routine(), nullptr);
    EXPECT_NE(lv::window_to_page_call.routine(), nullptr);
    EXPECT_NE(lv::refresh_front_overlay_window.routine(), nullptr);
    EXPECT_NE(lv::redraw_object_list.routine(), nullptr);
    EXPECT_NE(lv::draw_tool_palette.routine(), nullptr);
    EXPECT_NE(lv::object_list_is_open.routine(), nullptr);
    EXPECT_NE(lv::refresh_workshop_fill_type_buttons.routine(), nullptr);
    EXPECT_NE(lv::run_web_export_options_dialog.routine(), nullptr);
    EXPECT_NE(lv::run_picture_import_options_dialog.routine(), nullptr);
    EXPECT_NE(lv::ask_object_preset_slot.routine(), nullptr);
}

TEST_F(UpwardCallDefaults, WithoutTheWindowLayerNothingIsShown)
{
    {
        Uninstalled cursor(lv::adjust_cursor_at_mouse);
        // The active flag must still go to 1 and back to 0 with the slot empty: the bookkeeping
        // does not depend on a routine being there.
        gBusyCursorEnabled = 1;
        StartBusyCursor();
        EXPECT_EQ(gBusyCursorActive, 1);
        StopBusyCursor();
        EXPECT_EQ(gBusyCursorActive, 0);
    }
    {
        Uninstalled alert(lv::show_indexed_message_alert);
        (void)lv::take_pending_cocoa_alert();
        // The pending alert was taken just before, so a nonzero answer afterwards could only come
        // from this call.
        ShowIndexedMessageAlert(62);
        EXPECT_EQ(lv::take_pending_cocoa_alert(), 0);
    }
    {
        Uninstalled copy(lv::copy_object_area_to_window);
        const Rect area { 1, 2, 30, 40 };
        CopyObjectAreaToWindow(&area, nullptr);
        EXPECT_TRUE(lv::copied_object_areas().empty());
    }
    {
        Uninstalled buttons(lv::refresh_workshop_fill_type_buttons);
        // The counter is compared with its earlier value, so the check does not depend on where it
        // started.
        const unsigned before = lv::workshop_button_refresh_count();
        RefreshWorkshopFillTypeButtons();
        EXPECT_EQ(lv::workshop_button_refresh_count(), before);
    }
    {
        Uninstalled list(lv::redraw_object_list);
        Uninstalled palette(lv::draw_tool_palette);
        Uninstalled open(lv::object_list_is_open);
        // These two calls have no result to check; they only have to return with the slots empty.
        // The open question does have an answer, and it must be false.
        SendControlRedrawEvent(false);
        DrawToolPalette();
        EXPECT_FALSE(lv::object_list_is_open());
    }
}

TEST_F(UpwardCallDefaults, WithoutAPageViewAWindowPointIsTakenAsItStands)
{
    Uninstalled page(lv::window_to_page_call);
    // Point lists v before h, so { 7, 9 } is v 7 and h 9. The two differ, so swapped coordinates
    // would be noticed.
    const Point p = lv::window_to_page(nullptr, { 7, 9 });
    EXPECT_EQ(p.v, 7);
    EXPECT_EQ(p.h, 9);
}

TEST_F(UpwardCallDefaults, WithoutTheWindowLayerDialogsAnswerCancelAndChangeNothing)
{
    {
        Uninstalled dialog(lv::run_web_export_options_dialog);
        std::string folder = "page_images";
        gWebExportMergeButtonSeries = 1;
        EXPECT_FALSE(RunWebExportOptionsDialog(&folder));
        EXPECT_EQ(folder, "page_images");
        EXPECT_EQ(gWebExportMergeButtonSeries, 1);
    }
    {
        Uninstalled dialog(lv::run_picture_import_options_dialog);
        // The digits all differ, so a change to any part of the word would show in the comparison.
        UInt32 options = 0x12345678;
        // False is the Cancel answer. A caller may go on using its options after it, since they
        // keep the value passed in.
        EXPECT_FALSE(RunPictureImportOptionsDialog(&options, true, true, false, false));
        EXPECT_EQ(options, 0x12345678u);
    }
}

}
