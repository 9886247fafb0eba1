// The image matrix's insertion bar and selection, the icon popup's click-or-hold
// tracking on a scripted clock, and the slider cell's drag flag.
#include "panels/controls/IconPopupButton.h"
#include "panels/controls/ImageMatrix.h"
#include "panels/controls/SliderCell.h"

#include "platform/appkit/NotificationCenter.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>

namespace {

// Four columns of 20-point cells with 4 points between, two rows with 6 between.
ZQImageMatrix grid() { return ZQImageMatrix(2, 4, CGSizeMake(20, 20), CGSizeMake(4, 6)); }

// The cells start at x 0, 24, 48 and 72 and at y 0 and 26. The destination column counts gaps, not
// cells, so it runs from 0 to 4. A point past a cell's middle belongs to the gap after it: x 90 is
// past 82, the middle of the last column, and gives 4.
TEST(ImageMatrix, TheBarStandsInTheGapTheDragIsNearest)
{
    struct Case {
        CGFloat x, y;
        SInt32 dstRow, dstCol;
        CGFloat barX, barY;
    } cases[] = {
        { 3, 5, 0, 0, 0, 0 },          // left half of the first column: the cell's own left edge
        { 15, 5, 0, 1, 21, 0 },        // right half of column 0: the gap after it (x 20 + half 1)
        { 26, 5, 0, 1, 21, 0 },        // left half of column 1: the same gap
        { 90, 30, 1, 4, 90, 26 },      // right half of the last column: 2 points inside its right edge
        { 500, 500, 1, 4, 90, 26 },    // far past the matrix: the last cell, never one beyond
    };
    for (const Case& c : cases) {
        // A new matrix for each case, so that no bar or move is left over from the case before.
        ZQImageMatrix m = grid();
        EXPECT_EQ(m.draggingEntered(true), kImageMatrixOwnDrag);
        EXPECT_EQ(m.draggingUpdated(true, CGPointMake(c.x, c.y)), kImageMatrixOwnDrag);
        EXPECT_EQ(m.lastMove().dstRow, c.dstRow) << c.x;
        EXPECT_EQ(m.lastMove().dstCol, c.dstCol) << c.x;
        EXPECT_TRUE(m.shouldDraw());
        EXPECT_DOUBLE_EQ(m.barRect().origin.x, c.barX) << c.x;
        EXPECT_DOUBLE_EQ(m.barRect().origin.y, c.barY) << c.x;
        EXPECT_DOUBLE_EQ(m.barRect().size.width, ZQImageMatrix::kBarWidth);
        EXPECT_DOUBLE_EQ(m.barRect().size.height, 20);
    }
}

TEST(ImageMatrix, OnlyItsOwnDragsCountAndAMoveInsideAGapDrawsNothingNew)
{
    ZQImageMatrix m = grid();
    EXPECT_EQ(m.draggingEntered(false), kImageMatrixNoDrag);
    EXPECT_EQ(m.draggingUpdated(false, CGPointMake(5, 5)), kImageMatrixNoDrag);
    EXPECT_FALSE(m.shouldDraw());

    (void)m.draggingEntered(true);
    (void)m.draggingUpdated(true, CGPointMake(15, 5));
    ASSERT_TRUE(m.needsDisplay());
    m.drawInsertionBar(nullptr); // no context: nothing drawn, the bar not yet shown
    // Ends a display pass in which no bar was drawn. The real drawing into a bitmap follows, so
    // that the matrix has a shown bar to compare the next position with.
    m.displayed();
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // 400 bytes a row is 100 pixels of 4 bytes.
    CGContextRef c = CGBitmapContextCreate(nullptr, 100, 50, 8, 400, space, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    m.drawInsertionBar(c);
    CGContextRelease(c);
    (void)m.draggingUpdated(true, CGPointMake(27, 8)); // the same gap
    // x 15 is in the right half of column 0 and x 27 in the left half of column 1, so both mean
    // insertion column 1 and the same bar.
    EXPECT_FALSE(m.needsDisplay()) << "an unchanged bar is not drawn again";
    (void)m.draggingUpdated(true, CGPointMake(40, 8));
    // x 40 is past the middle of column 1, which is at 34, so the bar moves on to insertion column
    // 2.
    EXPECT_TRUE(m.needsDisplay());
}

TEST(ImageMatrix, ADropAnnouncesTheMoveAndTheObserverReorders)
{
    lv::test::reset_program_state();
    ZQImageMatrix m(1, 15, CGSizeMake(16, 16), CGSizeMake(2, 0));
    ImageMatrixMove seen {};
    int posts = 0;
    // The notification carries just the object that posted it. The observer therefore checks that
    // it is this matrix and fetches the move with lastMove(). The lambda refers to locals of this
    // test, so it must be removed before they go out of scope.
    const lv::NotificationToken token = lv::add_observer(ZQImageMatrix::kMovedNotification, [&](const void* object) {
        if (object == &m) {
            seen = m.lastMove();
            ++posts;
        }
    });
    CGPoint origin {};
    // Cells repeat every 18 points (16 and a gap of 2), so x 41 lies in cell 2, which starts at
    // 36.
    ASSERT_TRUE(m.startDrag(CGPointMake(2 * 18 + 5, 5), CGSizeMake(10, 8), &origin));
    // The image is 10 by 8 in a cell of 16 by 16, which leaves 3 points at each side and 4 above
    // and below. With y running downward, its lower edge is at 4 + 8.
    EXPECT_DOUBLE_EQ(origin.x, 36 + 3);
    EXPECT_DOUBLE_EQ(origin.y, 8 + 4) << "the image's lower-left corner, centred in the cell";
    (void)m.draggingEntered(true);
    (void)m.draggingUpdated(true, CGPointMake(9 * 18 + 12, 5)); // right half of cell 9
    EXPECT_TRUE(m.performDragOperation(true));
    EXPECT_FALSE(m.shouldDraw()) << "the bar goes with the drop";
    ASSERT_EQ(posts, 1);
    EXPECT_EQ(seen.srcCol, 2);
    // The drop was at x 174, past the middle of cell 9 at 170, so the gap is number 10. It is
    // counted with the dragged cell still in its place.
    EXPECT_EQ(seen.dstCol, 10);
    EXPECT_TRUE(m.performDragOperation(false));
    EXPECT_EQ(posts, 1) << "a drop without the private type only clears the bar";
    lv::remove_observer(token);

    int keys[15];
    for (int i = 0; i < 15; ++i)
        keys[i] = 100 + i;
    // The destination is a gap number in the old order. Moving to the right, the values between
    // slide down by one and the value lands one before it: from 2 to gap 10 puts 102 at index 9.
    // Moving to the left nothing before the gap shifts, so 9 to gap 2 lands at index 2 and
    // restores the order.
    lv::move_matrix_value(keys, seen.srcCol, seen.dstCol);
    const int expected[15] = { 100, 101, 103, 104, 105, 106, 107, 108, 109, 102, 110, 111, 112, 113, 114 };
    EXPECT_TRUE(std::equal(keys, keys + 15, expected));
    lv::move_matrix_value(keys, 9, 2); // and back
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(keys[i], 100 + i);
    // Gaps 4 and 5 are the two sides of cell 4, so both calls leave it where it is. The pair after
    // them is out of range on both sides and must not touch the array.
    lv::move_matrix_value(keys, 4, 5); // into its own gaps: nothing moves
    lv::move_matrix_value(keys, 4, 4);
    lv::move_matrix_value(keys, -1, 99);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(keys[i], 100 + i);
    EXPECT_FALSE(m.startDrag(CGPointMake(17, 5), CGSizeMake(10, 8), nullptr)) << "between cells no drag starts";
    EXPECT_FALSE(m.startDrag(CGPointMake(5, 5), CGSizeMake(0, 0), nullptr)) << "a cell without an image is not dragged";
}

TEST(ImageMatrix, CommandAddsACellShiftSelectsARange)
{
    ZQImageMatrix m = grid();
    EXPECT_TRUE(m.mouseUp(CGPointMake(5, 5), 0));
    EXPECT_TRUE(m.isSelected(0, 0));
    EXPECT_TRUE(m.mouseUp(CGPointMake(53, 30), ZQImageMatrix::kCommandKey)); // (1, 2)
    EXPECT_TRUE(m.isSelected(0, 0));
    EXPECT_TRUE(m.isSelected(1, 2));
    EXPECT_FALSE(m.isSelected(0, 3));
    // A plain click starts over: it drops the two cells selected before and becomes the start of
    // the shift range.
    EXPECT_TRUE(m.mouseUp(CGPointMake(5, 5), 0));
    EXPECT_TRUE(m.mouseUp(CGPointMake(29, 30), ZQImageMatrix::kShiftKey)); // (1, 1): cells 0 to 5
    // The range runs in reading order, not as a rectangle. From (0, 0) to (1, 1) it takes the
    // whole first row, columns 2 and 3 included, and then two cells of the second.
    for (SInt32 i = 0; i < 8; ++i)
        EXPECT_EQ(m.isSelected(i / 4, i % 4), i <= 5) << i;
    EXPECT_FALSE(m.mouseUp(CGPointMake(21, 5), 0)) << "between cells the click is the base class's";
    EXPECT_FALSE(m.mouseUp(CGPointMake(-3, 5), 0));
}

TEST(ImageMatrix, ACellImageIsSqueezedIntoASquareOfTheSmallerSide)
{
    const CGRect r = ImageCellSquare(CGRectMake(10, 20, 60, 30));
    EXPECT_DOUBLE_EQ(r.size.width, 30);
    EXPECT_DOUBLE_EQ(r.size.height, 30);
    // The side is the smaller of 60 and 30, and the 30 points left over in width are split evenly:
    // 10 + 15.
    EXPECT_DOUBLE_EQ(r.origin.x, 25);
    EXPECT_DOUBLE_EQ(r.origin.y, 20);
}

// A script of steps, each at a time on the script's own clock.
class ScriptedTracking : public TrackingSource {
public:
    struct Timed {
        double at;
        TrackingStep step;
    };
    explicit ScriptedTracking(std::deque<Timed> steps) : m_steps(std::move(steps)) {}
    double now() override { return m_now; }
    TrackingStep next(double deadline) override
    {
        // A step that comes after the deadline stays in the queue and the clock stops at the
        // deadline, so a later call can still deliver it. An empty script times out in the same
        // way, which is how a test lets the button be held.
        if (m_steps.empty() || m_steps.front().at > deadline) {
            m_now = deadline;
            return { TrackingStep::timedOut, {} };
        }
        Timed t = m_steps.front();
        m_steps.pop_front();
        // The clock jumps to the step's time, so nothing here really waits.
        m_now = t.at;
        return t.step;
    }
    // The intervals are ignored, because periodic steps come from the script. The counters let a
    // test see that each start has its stop.
    void startPeriodic(double, double) override { ++periodicStarts; }
    void stopPeriodic() override { ++periodicStops; }
    int periodicStarts = 0, periodicStops = 0;

private:
    std::deque<Timed> m_steps;
    double m_now = 0;
};

SInt32 g_selectedModel = -1;
// One counter stamps both the model hook and the action, so comparing the stamps shows which ran
// first.
int g_order = 0, g_modelAt = 0;
void select_model(SInt32 code)
{
    g_selectedModel = code;
    g_modelAt = ++g_order;
}

TEST(IconPopupButton, AClickSendsTheModelThenTheActionAndAHoldPopsTheMenu)
{
    // The hook is shared by the whole program, so the one found here is put back at the end.
    const auto previous = lv::visualizer_select_model.install(select_model);
    const CGRect frame = CGRectMake(0, 0, 40, 40);
    using S = TrackingStep;
    struct Case {
        const char* what;
        std::deque<ScriptedTracking::Timed> steps;
        // Decides whether leaving the 40-point frame ends the tracking. The same drag to x 80
        // gives false and no action without it; with it the action is sent, even though the mouse
        // goes up outside.
        bool untilMouseUp;
        bool result, acted, popped;
    } cases[] = {
        { "a quick click", { { 0.1, { S::leftUp, { 10, 10 } } } }, false, true, true, false },
        { "held still a third of a second", { { 1.0, { S::leftUp, { 10, 10 } } } }, false, true, false, true },
        { "moved more than 5 points first, then held and let go inside",
            { { 0.1, { S::leftDragged, { 14, 13 } } }, { 2.0, { S::leftUp, { 14, 13 } } } }, false, true, true, false },
        { "moved within 5 points and held: still a hold",
            { { 0.1, { S::leftDragged, { 12, 12 } } } }, false, true, false, true },
        { "dragged out of the cell", { { 0.1, { S::leftDragged, { 80, 10 } } } }, false, false, false, false },
        { "dragged out but tracked until the mouse is up",
            { { 0.1, { S::leftDragged, { 80, 10 } } }, { 0.5, { S::leftUp, { 80, 10 } } } }, true, true, true, false },
    };
    for (Case& c : cases) {
        ZQImagePopUpButtonCell cell;
        cell.setCommandOnClickCode(7);
        int actions = 0, actionAt = 0;
        cell.setAction([&] {
            ++actions;
            actionAt = ++g_order;
        });
        CGPoint poppedAt {};
        int pops = 0;
        cell.setMenuPopper([&](CGPoint at) {
            ++pops;
            poppedAt = at;
        });
        // Set back for each case, or a 7 from an earlier click would hide a missing call.
        g_selectedModel = -1;
        ScriptedTracking source(c.steps);
        // The result is true for a popped menu as well as for a click, so the counters below have
        // to tell the two apart.
        EXPECT_EQ(cell.trackMouse(CGPointMake(10, 10), frame, source, c.untilMouseUp), c.result) << c.what;
        EXPECT_EQ(actions == 1, c.acted) << c.what;
        EXPECT_EQ(pops == 1, c.popped) << c.what;
        EXPECT_EQ(cell.poppedMenu(), c.popped) << c.what;
        if (c.acted) {
            EXPECT_EQ(g_selectedModel, 7) << c.what;
            EXPECT_LT(g_modelAt, actionAt) << "the visualizer hears of the click before the action";
        } else {
            EXPECT_EQ(g_selectedModel, -1) << c.what;
        }
        if (c.popped) {
            EXPECT_DOUBLE_EQ(poppedAt.x, -20.0) << "left of the button";
            EXPECT_DOUBLE_EQ(poppedAt.y, 32.0) << "near its bottom";
        }
    }
    lv::visualizer_select_model.install(previous);
}

TEST(IconPopupButton, ADisabledCellTracksNothingAndAContinuousOneRepeats)
{
    ZQImagePopUpButtonCell cell;
    int actions = 0;
    cell.setAction([&] { ++actions; });
    cell.setEnabled(false);
    // The script holds a mouse-up that would count as a click if the disabled cell tracked at all.
    ScriptedTracking none(std::deque<ScriptedTracking::Timed> { { 0.1, { TrackingStep::leftUp, {} } } });
    EXPECT_FALSE(cell.trackMouse({}, CGRectMake(0, 0, 10, 10), none, false));
    EXPECT_EQ(actions, 0);

    cell.setEnabled(true);
    cell.setContinuous(true);
    ScriptedTracking repeating(std::deque<ScriptedTracking::Timed> { { 0.05, { TrackingStep::periodic, {} } }, { 0.1, { TrackingStep::periodic, {} } },
        { 0.2, { TrackingStep::leftUp, {} } } });
    EXPECT_TRUE(cell.trackMouse({}, CGRectMake(0, 0, 10, 10), repeating, false));
    EXPECT_EQ(actions, 3) << "two periodic sends and the click";
    EXPECT_EQ(repeating.periodicStarts, 1);
    // One stop for the one start; otherwise periodic events would go on after the tracking.
    EXPECT_EQ(repeating.periodicStops, 1);
    EXPECT_EQ(cell.iconSize().width, 32.0);
    EXPECT_TRUE(cell.showsMenuWhenIconClicked());
}

TEST(SliderCell, ReportsADragOnlyWhileItRuns)
{
    lv::test::reset_program_state();
    ZQNSSliderCell cell;
    EXPECT_FALSE(cell.isUserDraggingSlider());
    EXPECT_TRUE(cell.startTracking()) << "the drag always goes on, with or without a document";
    EXPECT_TRUE(cell.isUserDraggingSlider());
    cell.stopTracking();
    EXPECT_FALSE(cell.isUserDraggingSlider());
}

} // namespace
