#include "shell/ProgressDialog.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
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
    SetProgressRange(80, 120);
    EXPECT_EQ(gProgressRange.start, 60);
    EXPECT_EQ(gProgressRange.end, 100);
    EXPECT_EQ(gProgressRange.span, 40);

    gProgressShown = 1;
    SetProgressRange(0, 10);
    EXPECT_EQ(UpdateProgressBar(4, 10), 1);
    EXPECT_EQ(lv::progress_bar_value(), 5);
    EXPECT_EQ(UpdateProgressBar(9, 10), 1);
    EXPECT_EQ(lv::progress_bar_value(), 10);
    // A phase that restarts lower creeps forward; values above 100 draw 100.
    UpdateProgressBar(0, 10);
    EXPECT_EQ(lv::progress_bar_value(), 11);
    SetProgressRange(90, 100);
    UpdateProgressBar(30, 10);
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
    EXPECT_EQ(CheckForUserCancel(false), 1);
    EXPECT_EQ(gCancelLatched, 0);
    EXPECT_EQ(UpdateProgressBar(0, 10), 0);
    EXPECT_EQ(gCancelLatched, 1);
    lv::input::begin_script(); // the key is gone, the latch stays
    EXPECT_EQ(CheckForUserCancel(false), 1);
    EXPECT_EQ(UpdateProgressBar(1, 10), 0);
}

}
