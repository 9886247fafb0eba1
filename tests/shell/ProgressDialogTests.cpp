/*
 * Exercises the progress range, the bar and the user's cancel, first as bare arithmetic and then
 * through the real dialog. A caller sets a range, then reports steps with UpdateProgressBar, which
 * moves the bar within that range, looks for a cancel and returns 1 to go on or 0 to stop. Range,
 * bar value, shown flag and cancel latch are globals, so the fixture resets them before and after
 * each test and feeds keys from a scripted input.
 */
#include "shell/window/ProgressDialog.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::reset_progress();
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        lv::reset_progress();
    }
};

TEST_F(ProgressTest, RangesAndBarValues)
{
    // An end above 100 is pulled back to 100 and the span is kept by moving the start: 120 - 80 =
    // 40, so the range becomes 60 to 100.
    SetProgressRange(80, 120);
    EXPECT_EQ(gProgressRange.start, 60);
    EXPECT_EQ(gProgressRange.end, 100);
    EXPECT_EQ(gProgressRange.span, 40);

    // The flag is set by hand so that the bar can be tested with no dialog open.
    gProgressShown = 1;
    SetProgressRange(0, 10);
    // Steps count from zero and a reported step counts as done: step 4 of 10 gives 5 of 10, and
    // step 9 fills the range.
    EXPECT_EQ(UpdateProgressBar(4, 10), 1);
    EXPECT_EQ(lv::progress_bar_value(), 5);
    EXPECT_EQ(UpdateProgressBar(9, 10), 1);
    EXPECT_EQ(lv::progress_bar_value(), 10);
    // A phase that restarts lower creeps forward; values above 100 draw 100.
    UpdateProgressBar(0, 10);
    // Step 0 would work out at 1, below the 10 already shown, so the bar moves on by one instead.
    EXPECT_EQ(lv::progress_bar_value(), 11);
    SetProgressRange(90, 100);
    UpdateProgressBar(30, 10);
    // 90 plus 31 tenths of the span of 10 is 121, which is cut to 100.
    EXPECT_EQ(lv::progress_bar_value(), 100);
    // An indeterminate or empty total divides by nothing.
    UpdateProgressBar(3, 0);
    EXPECT_EQ(lv::progress_bar_value(), 100);
}

TEST_F(ProgressTest, CancelIsLatchedOnlyWhenAsked)
{
    EXPECT_EQ(CheckForUserCancel(true), 0);
    lv::input::key_down(kVK_Escape, 0x1B);
    gCancelCheckEnabled = 0;
    EXPECT_EQ(CheckForUserCancel(true), 0) << "checks switched off ignore the key";
    gCancelCheckEnabled = 1;
    // The ignored key was not used up: it is still found once checks are on again. With false the
    // cancel is reported but not latched.
    EXPECT_EQ(CheckForUserCancel(false), 1);
    EXPECT_EQ(gCancelLatched, 0);
    // The return value has the opposite sense to CheckForUserCancel: 0 means stop. Unlike the call
    // above, this one sets the latch.
    EXPECT_EQ(UpdateProgressBar(0, 10), 0);
    EXPECT_EQ(gCancelLatched, 1);
    lv::input::begin_script(); // the key is gone, the latch stays
    EXPECT_EQ(CheckForUserCancel(false), 1);
    EXPECT_EQ(UpdateProgressBar(1, 10), 0);
}

TEST_F(ProgressTest, TheDialogShowsTheTitleTheBarAndTheCancelAndIsOpenedOnce)
{
    lv::set_screens({ { 0, 0, 800, 1280 } }, { { 0, 0, 800, 1280 } });
    Str255 title;
    lv::set_pstring(title, "Exporting");
    OpenProgressDialog(title, 0, false);
    ASSERT_TRUE(gProgressDialog);
    EXPECT_EQ(gProgressShown, 1);
    DialogRef first = gProgressDialog;
    Str255 other;
    lv::set_pstring(other, "Nested");
    OpenProgressDialog(other, 0, true);
    EXPECT_EQ(gProgressDialog, first) << "a nested operation keeps the outer dialog";

    // Centred across on an even pixel, a third of the free height down.
    Rect frame;
    GetWindowBounds(GetDialogWindow(gProgressDialog), kWindowContentRgn, &frame);
    EXPECT_EQ(frame.left % 2, 0);
    EXPECT_NEAR(frame.left + (frame.right - frame.left) / 2, 640, 2);
    // A dialog 110 high, for example, would start at (800 - 110) / 3 = 230 plus the height of the
    // menu bar.
    EXPECT_EQ(frame.top, (800 - (frame.bottom - frame.top)) / 3 + GetMBarHeight());

    SetProgressRange(0, 100);
    EXPECT_EQ(UpdateProgressBar(49, 100), 1);
    EXPECT_EQ(lv::progress_bar_value(), 50);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(GetDialogWindow(gProgressDialog), pixels, width, height));
    lv::test::write_png(lv::test::test_output_dir() + "/progress.png",
        lv::test::ImageView { pixels.data(), width, height, width });
    // Half of the second quarter of the range: 25 + 25 / 2.
    EXPECT_EQ(UpdateProgressBarInSubrange(0, 2, 1, 2, 4), 1);
    // The position works out at 37, but the bar already stands at 50, so it creeps to 51.
    EXPECT_EQ(lv::progress_bar_value(), 51) << "never backwards";
    // The last of two steps completes the part from 2/4 to 4/4, which ends at 100.
    EXPECT_EQ(UpdateProgressBarInSubrange(1, 2, 2, 4, 4), 1);
    EXPECT_EQ(lv::progress_bar_value(), 100);
    EXPECT_EQ(UpdateProgressBarInSubrange(1, 0, 0, 4, 0), 1) << "a zero total or scale divides by nothing";

    lv::input::key_down(kVK_Escape, 0x1B);
    EXPECT_EQ(UpdateProgressBar(0, 10), 0);
    DialogItemType type;
    Handle item;
    Rect box;
    GetDialogItem(gProgressDialog, kProgressMessageItem, &type, &item, &box);
    Str255 shown;
    GetDialogItemText(item, shown);
    // rfind with position 0 tests whether the message begins with the word, whatever follows it.
    EXPECT_EQ(lv::pstring_to_std(shown).rfind("Cancelled", 0), 0u) << lv::pstring_to_std(shown);

    CloseProgressDialog();
    EXPECT_EQ(gProgressDialog, nullptr);
    EXPECT_EQ(gProgressShown, 0);
    CloseProgressDialog(); // with none open only the flag is cleared
    EXPECT_EQ(gProgressShown, 0);
}

}
