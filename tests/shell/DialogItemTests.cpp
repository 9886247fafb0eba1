// The small dialog pieces: the measurement unit dialog clicked as a user clicks it, the
// radio group, the double-click time and the handle tolerance tests.
#include "ShellTestSupport.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/MeasurementUnits.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "shell/window/DialogFields.h"
#include "shell/window/DialogItems.h"
#include "shell/window/DialogPlacement.h"
#include "platform/core/PascalStrings.h"
#include "model/HandleHitTests.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "foundation/PreferencesRecord.h"
#include "tools/PathPointSelection.h"
#include "tools/PathCuttingTools.h"
#include "tools/PathNodeMarks.h"
#include "tools/state/ToolTypes.h"
#include "tools/AlignPalette.h"
#include "tools/OptionsDialog.h"
#include "tools/GuideTracking.h"
#include "tools/OverlayWindow.h"
#include "tools/PenPaths.h"
#include "tools/RotateAngleDialog.h"
#include "tools/RotateTracking.h"
#include "tools/ShaperHandleState.h"
#include "tools/SubpathCrossings.h"
#include "foundation/geometry/AnchorAngle.h"
#include "tools/CreationTracking.h"
#include "tools/SelectionTracking.h"
#include "tools/PasteAttributes.h"
#include "tools/PoofAnimation.h"

namespace {

// Runs dialog code and small hit-test, timing and text routines against fixed inputs. The dialog
// test works through two variables: a hook installed by the fixture stores the dialog being shown
// in one and clicks the item numbers queued in the other. The queue therefore has to be filled
// before the menu command is issued. The other tests call their routines directly and compare the
// results and the globals left behind.
DialogRef g_dialog = nullptr;
std::vector<DialogItemIndex> g_clicks;

void click_item(DialogItemIndex item) { lv::test::click_dialog_item(g_dialog, item); }

struct DialogItems : lv::test::ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        lv::input::begin_script();
        m_block = lv::test::new_document();
        ASSERT_TRUE(m_block);
        // The lambda captures nothing, so it reaches the dialog and the queue through the file's
        // variables. The queue is emptied after use, so a second dialog does not replay the
        // clicks.
        lv::g_dialog_shown = [](DialogRef d) {
            g_dialog = d;
            for (DialogItemIndex item : g_clicks)
                click_item(item);
            g_clicks.clear();
        };
    }
    void TearDown() override
    {
        g_dialog = nullptr;
        g_clicks.clear();
        ShellTest::TearDown();
    }
    // Reads the unit from the radio buttons, items 4 to 7, as a 0-based number: item 6 set gives
    // 2. The first button found set decides, and -1 means that none is.
    static SInt16 checked_unit()
    {
        for (DialogItemIndex item = 4; item <= 7; ++item) {
            ControlRef c = nullptr;
            if (GetDialogItemAsControl(g_dialog, item, &c) == noErr && c && GetControlValue(c))
                return SInt16(item - 4);
        }
        return -1;
    }
    WindowControlBlock* m_block = nullptr;
};

TEST_F(DialogItems, UnitDialogStoresTheChosenUnitOnOkOnly)
{
    struct Case {
        DialogItemIndex unitItem;
        DialogItemIndex close;
        SInt32 expected;
    } const cases[] = {
        { 6, 1, 2 },  // picas, OK
        { 4, 2, 2 },  // inches, then Cancel: picas stay
        { 7, 1, 3 },  // points
        { 5, 1, 1 },  // centimetres
    };
    // The rows depend on their order: starting from 0 makes the first one a real change, and the
    // Cancel row expects the 2 which that row stored.
    gMeasurementUnit = 0;
    for (const Case& c : cases) {
        g_clicks = { c.unitItem, c.close };
        // A menu command carries the menu's ID in the high 16 bits and the item number, here 13,
        // in the low ones.
        HandleMenuCommand(SInt32(kViewMenuID) << 16 | 13);
        EXPECT_EQ(gMeasurementUnit, c.expected) << "item " << c.unitItem;
        EXPECT_EQ(gPreferencesRecord[2], UInt8(c.expected));
        EXPECT_EQ(gCurDocTemplate.measurementUnit, UInt8(c.expected + 1)) << "1-based in the template";
    }
    // The dialog opens on the unit in effect, the others clear.
    g_clicks = { 2 };
    // Takes the place of the fixture's hook because the buttons must be read while the dialog is
    // up, before item 2 closes it. The last row above left unit 1.
    lv::g_dialog_shown = [](DialogRef d) {
        g_dialog = d;
        EXPECT_EQ(checked_unit(), 1);
        click_item(2);
    };
    HandleMenuCommand(SInt32(kViewMenuID) << 16 | 13);
    EXPECT_EQ(gMeasurementUnit, 1);
}

TEST_F(DialogItems, SmallRoutinesByTable)
{
    const UInt32 dbl = GetDblTime();
    // The limit itself is already too late: a gap of dbl - 1 ticks counts as a double click, a gap
    // of dbl does not.
    EXPECT_TRUE(IsWithinDoubleClickTime(100, 100 + dbl - 1));
    EXPECT_FALSE(IsWithinDoubleClickTime(100, 100 + dbl));
    // From 0xFFFFFFFE to 1 is 3 ticks in unsigned arithmetic, although the later count is the
    // smaller number.
    EXPECT_TRUE(IsWithinDoubleClickTime(0xFFFFFFFFu - 1, 1)) << "across the wrap of the tick counter";
    EXPECT_EQ(InitDialogActionProcs(), 1);

    gHandleTolerance = 5;
    // A distance equal to the tolerance still hits. Points are written v first, and the offset is
    // the first point minus the second: 100 - 105 = -5 and 100 - 95 = 5.
    EXPECT_TRUE(PointNearPoint({ 100, 100 }, { 105, 95 }));
    EXPECT_EQ(gHitHandleOffset.v, -5);
    EXPECT_EQ(gHitHandleOffset.h, 5);
    gHandleTolerance = 10;
    // The stored tolerance is brought down to 8 before the comparison, so a distance of 9 misses
    // although 10 was asked for.
    EXPECT_FALSE(PointNearPoint({ 100, 100 }, { 109, 100 }));
    EXPECT_EQ(gHandleTolerance, 8);
    gHandleTolerance = 1;
    // At the low end 1 is raised to 3, which lets a distance of 3 hit.
    EXPECT_TRUE(PointNearPoint({ 100, 100 }, { 103, 100 }));
    EXPECT_EQ(gHandleTolerance, 3);
    gHandleTolerance = 4;
    // A tolerance passed as an argument is not held to the upper bound of 8: 20 is used as given.
    EXPECT_TRUE(PointNearPointWithin({ 0, 0 }, { 20, 0 }, 20));
    EXPECT_FALSE(PointNearPointWithin({ 0, 0 }, { 21, 0 }, 20));
    EXPECT_EQ(gHandleTolerance, 4) << "the stored tolerance is left alone";
}

// The space at the split belongs to neither line, and later spaces stay in the second. Text
// without a space goes whole into the first line.
TEST_F(DialogItems, TwoLineTextsSplitAtTheFirstSpace)
{
    struct Case {
        const char* text;
        const char* first;
        const char* second;
    } const cases[] = {
        { "Drop Shadow", "Drop", "Shadow" },
        { "Inner Glow Soft", "Inner", "Glow Soft" },
        { " leading", "", "leading" },
        { "Single", "Single", "" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        Str255 text {}, first {}, second {};
        lv::set_pstring(text, c.text);
        lv::split_two_lines(text, first, second);
        EXPECT_EQ(lv::pstring_to_std(first), c.first) << c.text;
        EXPECT_EQ(lv::pstring_to_std(second), c.second) << c.text;
    }
    EXPECT_EQ(DrawThemeTextInBox(0, 0, nullptr, 100), paramErr);
    EXPECT_EQ(AlertPositionWindowOnParent(nullptr, nullptr), errInvalidWindowPtr);
    Rect deepest {};
    GetDeepestScreenRect(&deepest);
    EXPECT_FALSE(EmptyRect(&deepest));
    WindowRef window = WindowOfBlock(m_block);
    CenterWindowOnDeepestScreen(window);
    Rect frame {};
    GetWindowBounds(window, kWindowContentRgn, &frame);
    // Both midpoints are rounded by integer division, hence the slack of 2 pixels.
    EXPECT_NEAR((frame.left + frame.right) / 2, (deepest.left + deepest.right) / 2, 2);
}

}
