/*
 * Runs the busy, animated and numbered cursor functions and compares the cursor on show with the
 * expected resource, theme number or arrow. The fixture opens the application resources before
 * each test, because the frames are 'CURS' resources, and starts from the arrow. The functions
 * keep their state in globals such as gBusyCursorActive, gBusyCycleFrame and gShownCursorID, so a
 * test sets those it depends on before the first call. Time has two sources: ticks under manual
 * control pace the busy cursor, while running the event loop fires the animation timer.
 */
#include "foundation/ui/AnimatedCursors.h"
#include "foundation/ui/BusyCursor.h"

#include "platform/core/Time.h"
#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/InputScript.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Cursors : ::testing::Test {
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        lv::set_manual_ticks(true);
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        lv::reopen_application_resources();
        ASSERT_NE(lv::application_resource_file(), kResFileNotOpened);
        InitCursor();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion, so a timer or busy flag left on by an
        // aborted test does not reach the next one.
        StopAnimatedCursor();
        gBusyCursorActive = 0;
        gBusyCursorEnabled = 1;
        lv::set_manual_ticks(false);
        lv::input::end_script();
    }
    // True when the cursor on show is 'CURS' id.
    static bool showing(SInt16 id)
    {
        CursHandle h = GetCursor(id);
        const auto& shown = lv::shown_cursor();
        // The kind is compared before the bits, so the arrow and theme cursors give false, as does
        // a resource that can't be loaded.
        return h && shown.kind == lv::ShownCursor::Kind::Bitmap && std::memcmp(&shown.bits, *h, sizeof(Cursor)) == 0;
    }
};

TEST_F(Cursors, CursorResourcesReadInNativeOrder)
{
    CursHandle watch = GetCursor(watchCursor);
    ASSERT_TRUE(watch);
    EXPECT_EQ((*watch)->hotSpot.v, 8);
    EXPECT_EQ((*watch)->hotSpot.h, 7);
    EXPECT_EQ((*watch)->data[0], 0x0FC0);  // "....######......"
    EXPECT_FALSE(GetCursor(12345));
}

TEST_F(Cursors, BusyCursorStartsAtFrameEightAndSpinsEveryFourTicks)
{
    gBusyCursorEnabled = 0;
    StartBusyCursor();
    EXPECT_EQ(gBusyCursorActive, 0);
    EXPECT_EQ(lv::shown_cursor().kind, lv::ShownCursor::Kind::Arrow);

    gBusyCursorEnabled = 1;
    gBusyCycleFrame = 0;
    StartBusyCursor();
    EXPECT_TRUE(showing(7039));
    SpinBusyCursor();
    SpinBusyCursor();
    EXPECT_TRUE(showing(7039));  // not yet 4 ticks
    UInt32 final = 0;
    Delay(5, &final);
    SpinBusyCursor();
    SpinBusyCursor();
    // Frames 1 to 8 are cursors 7032 to 7039. The start showed frame 8, so one step wraps to frame
    // 1; the second spin after the delay adds nothing because no further ticks have passed.
    EXPECT_TRUE(showing(7032));  // one step: frame 1
    StopBusyCursor();
    EXPECT_EQ(gBusyCursorActive, 0);
}

TEST_F(Cursors, FrameSequencesOfBothStyles)
{
    gBusyCycleFrame = 0;
    std::vector<int> cycle;
    for (int i = 0; i < 9; ++i) {
        AdvanceCyclingBusyFrame();
        cycle.push_back(gBusyCycleFrame);
    }
    EXPECT_EQ(cycle, (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 1 }));
    gBusySwingFrame = 1;
    gBusySwingStep = 1;
    std::vector<int> swing { 1 };
    for (int i = 0; i < 18; ++i) {
        AdvanceSwingingBusyFrame();
        swing.push_back(gBusySwingFrame);
    }
    // The end frames appear twice, since reversing the direction takes a step of its own: 7, 8, 8,
    // 7 at the top and 2, 1, 1, 2 at the bottom.
    EXPECT_EQ(swing, (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5, 4, 3, 2, 1, 1, 2, 3 }));
    ShowSwingingBusyFrame(0);  // outside 1 to 7: frame 8
    EXPECT_TRUE(showing(7047));
}

TEST_F(Cursors, SetCursorByIDAndThemeCursors)
{
    SetCursorByID(-4);
    EXPECT_EQ(lv::shown_cursor().kind, lv::ShownCursor::Kind::Theme);
    EXPECT_EQ(lv::shown_cursor().theme, 4u);
    // InitCursor changes the cursor without clearing the number SetCursorByID remembers, which
    // lets the next call show that a repeated number is skipped.
    InitCursor();
    SetCursorByID(-4);  // the same number again: nothing happens
    EXPECT_EQ(lv::shown_cursor().kind, lv::ShownCursor::Kind::Arrow);
    SetCursorByID(7048);  // above 127 without a colour cursor: the black-and-white one
    EXPECT_TRUE(showing(7048));
    ForgetShownCursor();
    EXPECT_EQ(gShownCursorID, -1);
}

TEST_F(Cursors, AnimationStepsOnTheEventLoopTimer)
{
    LoadAnimatedCursors();
    ASSERT_TRUE(gAnimatedCursor128);
    auto* rec = reinterpret_cast<AnimatedCursorRec*>(*gAnimatedCursor128);
    EXPECT_EQ(rec->frameCount, 8);
    EXPECT_TRUE(Handle::from_ref(rec->frames[7]));
    StartCyclingCursor();  // every millisecond
    EXPECT_TRUE(IsAnimationShowing());
    // At one step per millisecond, 3.5 ms covers three steps and leaves half a period of slack.
    // Counting from 7032 at index 0, index 3 is 7035.
    RunCurrentEventLoop(0.0035);
    EXPECT_EQ(rec->frameCounter, 3);
    EXPECT_TRUE(showing(7035));

    // While the busy cursor runs, the task spins it instead.
    gBusyCursorActive = 1;
    // Two more periods would take the counter to 5 if the task still advanced the animation.
    RunCurrentEventLoop(0.002);
    EXPECT_EQ(rec->frameCounter, 3);
    gBusyCursorActive = 0;

    ShowCursorPausingAnimation(-5);
    EXPECT_TRUE(IsAnimationRunning());
    EXPECT_FALSE(IsAnimationShowing());
    StopAnimatedCursor();
    EXPECT_EQ(lv::shown_cursor().kind, lv::ShownCursor::Kind::Arrow);
    DisposeAnimatedCursors();
}

TEST_F(Cursors, OneFrameAnimationNeverChangesTheCursor)
{
    Handle anim = NewHandleClear(8);
    auto* rec = reinterpret_cast<AnimatedCursorRec*>(*anim);
    rec->frameCount = 1;
    Handle frame = GetDetachedResource(FOUR_CHAR_CODE("CURS"), 7032);
    rec->frames[0] = frame.ref();
    InitCursor();
    StepAnimatedCursor(anim);
    StepAnimatedCursor(anim);
    EXPECT_EQ(lv::shown_cursor().kind, lv::ShownCursor::Kind::Arrow);
    DisposeAnimation(anim);
}

}
