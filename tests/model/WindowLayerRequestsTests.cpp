// What the engine asks of the window layer (alerts, progress, redisplay, the page view)
// goes through slots the window layer fills. The program installs every one of them, and
// without the window layer each request has the harmless answer an engine alone needs.
#include "foundation/AlertRequests.h"
#include "foundation/ProgressState.h"
#include "model/PageViewRecord.h"
#include "model/WindowRefresh.h"
#include "model/WindowTable.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// The slots and the globals used here outlive a single test, so program state is reset both before
// and after each one.
class WindowLayerRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

// Empties a slot for the test's scope and puts the program's routine back after it.
template <typename Slot>
class Emptied {
public:
    // install returns the routine it replaces, so a single call both empties the slot and yields
    // what the destructor has to put back.
    explicit Emptied(Slot& slot)
        : m_slot(slot)
        , m_saved(slot.install(nullptr))
    {
    }
    // Runs on every way out of the scope, a failed assertion included, so later tests find the
    // slot filled again.
    ~Emptied() { m_slot.install(m_saved); }

private:
    Slot& m_slot;
    typename Slot::Routine m_saved;
};

}

TEST_F(WindowLayerRequestsTest, TheProgramInstallsTheWindowLayersRoutines)
{
    // One row for each slot, so a missing routine is reported by its name. A new slot needs a row
    // here to be covered.
    const struct {
        const char* name;
        bool installed;
    } cases[] = {
        { "show_os_error_alert", lv::show_os_error_alert.routine() != nullptr },
        { "show_file_error_alert", lv::show_file_error_alert.routine() != nullptr },
        { "show_localized_alert", lv::show_localized_alert.routine() != nullptr },
        { "run_modal_alert_dialog", lv::run_modal_alert_dialog.routine() != nullptr },
        { "show_alert_delayed", lv::show_alert_delayed.routine() != nullptr },
        { "draw_progress_bar", lv::draw_progress_bar.routine() != nullptr },
        { "set_progress_message", lv::set_progress_message.routine() != nullptr },
        { "invalidate_window_content", lv::invalidate_window_content.routine() != nullptr },
        { "main_screen_depth", lv::main_screen_depth.routine() != nullptr },
        { "set_page_view_zoom", lv::set_page_view_zoom.routine() != nullptr },
        { "layout_document_window_views", lv::layout_document_window_views.routine() != nullptr },
        { "show_object_popup_at_click", lv::show_object_popup_at_click.routine() != nullptr },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.installed) << c.name;
}

TEST_F(WindowLayerRequestsTest, WithoutTheWindowLayerAModalAlertIsNotedAndAnswersCancel)
{
    Emptied emptied(lv::run_modal_alert_dialog);
    // 2 is the answer for Cancel, and the alert's number is still noted so that a caller or test
    // can ask what would have been shown.
    EXPECT_EQ(RunModalAlertDialog(1228), 2);
    EXPECT_EQ(lv::last_alert_shown(), 1228);
}

TEST_F(WindowLayerRequestsTest, WithoutTheWindowLayerTheCachedScreenDepthKeepsItsValue)
{
    Emptied emptied(lv::main_screen_depth);
    const SInt16 saved = gScreenDepthCache;
    // With no routine to ask, even a forced refresh must return the cached 16 and leave it in
    // place.
    gScreenDepthCache = 16;
    EXPECT_EQ(RefreshScreenDepthCache(true, 0), 16);
    EXPECT_EQ(gScreenDepthCache, 16);
    gScreenDepthCache = saved;
}

TEST_F(WindowLayerRequestsTest, WithoutThePageViewNoObjectMenuIsShown)
{
    Emptied emptied(lv::show_object_popup_at_click);
    // Starts at a value that is not the expected answer, so the 0 below proves that the function
    // wrote it.
    SInt32 chosen = 7;
    EXPECT_FALSE(ShowObjectPopupAtClick(nullptr, nullptr, Point { 10, 10 }, nullptr, &chosen));
    EXPECT_EQ(chosen, 0);
}

TEST_F(WindowLayerRequestsTest, WithoutTheProgressDialogTheStepsStillGoOn)
{
    Emptied bar(lv::draw_progress_bar);
    Emptied message(lv::set_progress_message);
    SetProgressRange(0, 100);
    // 1 tells the caller to carry on. An empty slot must not read as a cancel, or long work would
    // stop without a dialog.
    EXPECT_EQ(UpdateProgressBar(3, 10), 1);
    EXPECT_EQ(UpdateProgressBarInSubrange(3, 10, 0, 50, 100), 1);
    SetProgressMessage(kCancelledMessage);
}
