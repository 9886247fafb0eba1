#include "export/AnimationTimeline.h"
#include "export/FrameTiming.h"
#include "foundation/ZQArray.h"
#include "model/ObjectKinds.h"
#include "support/ModelFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class AnimationTimelineTest : public lv::test::ModelTest {
protected:
    // An animated object at the back of the list whose states last the given durations
    // (hundredths of a second); a negative duration leaves that slot empty.
    ObjectRecHandle animation(std::vector<SInt16> durations, std::vector<UInt8> tweens = {})
    {
        ObjectRecHandle h = add(kPanelObject);
        std::vector<ObjectRecHandle> slots;
        for (size_t i = 0; i < durations.size(); ++i) {
            if (durations[i] < 0) {
                slots.push_back(nullptr);
                continue;
            }
            ObjectRecHandle s = i == 0 ? h : state_object(kPanelObject);
            (*s)->set_durationSliderVal(UInt16(SliderFromDuration(durations[i])));
            (*s)->zqExtraInfo.set_numTweenFrames(i < tweens.size() ? tweens[i] : 0);
            slots.push_back(s);
        }
        give_states(h, slots, 2);
        return h;
    }

    static std::vector<SInt32> times()
    {
        std::vector<SInt32> v;
        if (!gAnimationTimes)
            return v;
        for (long i = 1; i <= gAnimationTimes->CountItems(); ++i) {
            SInt32 t = 0;
            gAnimationTimes->ReadItem(i, &t);
            v.push_back(t);
        }
        return v;
    }
};

using Times = std::vector<SInt32>;

TEST_F(AnimationTimelineTest, OneSeriesGivesItsStateBoundaries)
{
    animation({ 10, 20, 30 });
    ASSERT_TRUE(BuildAnimationTimeline(false));
    EXPECT_EQ(times(), (Times { 0, 10, 30, 60 }));
}

TEST_F(AnimationTimelineTest, ShorterSeriesRepeatUntilTheLongestEnds)
{
    animation({ 300 });
    animation({ 100 });
    ASSERT_TRUE(BuildAnimationTimeline(false));
    EXPECT_EQ(times(), (Times { 0, 100, 200, 300 }));

    // An empty slot adds no time; equal times appear once; a button series is no animation.
    add(kPanelObject);
    ObjectRecHandle buttons = add(kPanelObject);
    give_states(buttons, { buttons, state_object(kPanelObject) }, 1);
    animation({ 100, -1, 50 });
    ASSERT_TRUE(BuildAnimationTimeline(false));
    EXPECT_EQ(times(), (Times { 0, 100, 150, 200, 250, 300 }));
}

TEST_F(AnimationTimelineTest, TweenPointsAndTheRepeatCap)
{
    animation({ 100, 20 }, { 2, 3 });
    ASSERT_TRUE(BuildAnimationTimeline(true));
    // The first run's last state adds no tween points.
    EXPECT_EQ(times(), (Times { 0, 33, 66, 100, 120 }));
    ASSERT_TRUE(BuildAnimationTimeline(false));
    EXPECT_EQ(times(), (Times { 0, 100, 120 }));

    lv::test::reset_program_state();
    animation({ 1 });
    animation({ 6100 });
    ASSERT_TRUE(BuildAnimationTimeline(false));
    const Times t = times();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back(), 6100);
    // 0 and 1 from the first run, then at most a thousand more runs: 1 ... 1001.
    EXPECT_EQ(t.size(), 1003u);
    EXPECT_EQ(t[t.size() - 2], 1001);
}

TEST_F(AnimationTimelineTest, EmptyDocumentGivesAnEmptyList)
{
    add(kPanelObject);
    ASSERT_TRUE(BuildAnimationTimeline(false));
    ASSERT_NE(gAnimationTimes, nullptr);
    EXPECT_EQ(gAnimationTimes->CountItems(), 0);
}

TEST_F(AnimationTimelineTest, StateAtTimeRepeatsTheSeries)
{
    ObjectRecHandle h = animation({ 10, -1, 20 });
    const struct {
        SInt32 time, state;
    } cases[] = { { 0, 0 }, { 9, 0 }, { 10, 2 }, { 29, 2 }, { 30, 0 }, { 45, 2 }, { 30 * 49 + 5, 0 }, { 30 * 50, 0 },
        { 30 * 50 + 15, 0 }, { -1, 0 } };
    for (auto c : cases)
        EXPECT_EQ(GetAnimationStateAtTime(h, c.time), c.state) << "time " << c.time;
    EXPECT_EQ(GetAnimationStateAtTime(add(kPanelObject), 5), 0);
    EXPECT_EQ(GetAnimationStateAtTime(h, 30 * 49 + 15), 2);
}

TEST_F(AnimationTimelineTest, FrameTableSharesRepeatedCombinations)
{
    animation({ 10, 10 });
    animation({ 40 });
    AnimationFrameTable table(false);
    EXPECT_EQ(gAnimationTimes, nullptr) << "the table holds the timeline";
    // Times 0, 10, 20, 30, 40: the short series runs twice under the long one's single
    // state, so its two frames are rendered once each.
    EXPECT_EQ(table.timeCount, 5);
    EXPECT_EQ(table.frameCount, 4);
    EXPECT_EQ(table.objectCount, 2);
    std::vector<SInt32> frames;
    for (long i = 1; i <= table.frameCombinations->CountItems(); ++i) {
        SInt32 c = 0;
        table.frameCombinations->ReadItem(i, &c);
        frames.push_back(c);
    }
    EXPECT_EQ(frames, (std::vector<SInt32> { 0, 1, 0, 1 }));
    EXPECT_EQ(table.combinationCount, 2);
}

}
