// Whole sessions through the toolbox's input source and the event loop: start-up, New,
// zooming, Fit in Window, rulers, guides made and dragged with the mouse, Close and Quit.
// Commands go to the window and the application as the menus send them.
#include "ShellTestSupport.h"

#include "foundation/AlertRequests.h"
#include "platform/core/Time.h"

#include "shell/events/ApplicationEvents.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/events/MainEventLoop.h"
#include "shell/menus/MenuCommands.h"
#include "shell/pageview/PageViewDrawing.h"
#include "shell/pageview/PageZoom.h"
#include "shell/pageview/Rulers.h"
#include "shell/startup/StartupSequence.h"
#include "shell/menus/WindowCommands.h"
#include "shell/window/ErrorAlerts.h"

namespace {

using lv::test::scroller;
using lv::test::send_command;
using lv::test::send_window_command;

// Input comes from a script that is started after the shell is set up. Tests queue mouse events
// and then call run(), so nothing they queued has taken effect before that.
struct ScriptedSession : lv::test::ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        lv::input::begin_script();
    }
    // Runs the event loop until the script is used up.
    void run()
    {
        // At least two passes are made even with an empty script, so that work posted by a direct
        // command is handled too. The limit of 200 ends the loop if an event is never taken.
        for (int pass = 0; pass < 200 && (lv::input::pending() > 0 || pass < 2); ++pass)
            RunEventLoopPass(0);
    }
    // A window-local point as a global one.
    static Point global(WindowControlBlock* block, Point local)
    {
        // The content region's corner is the origin of window-local points. A Point lists v before
        // h, so top goes with the first member.
        Rect content;
        GetWindowBounds(WindowOfBlock(block), kWindowContentRgn, &content);
        return { SInt16(local.v + content.top), SInt16(local.h + content.left) };
    }
};

TEST_F(ScriptedSession, StartNewZoomRulersGuidesCloseQuit)
{
    RunStartupSequence();
    WindowControlBlock* first = gCurDocControlBlock;
    ASSERT_TRUE(IsControlBlockInUse(first));
    EXPECT_TRUE(IsWindowVisible(WindowOfBlock(first)));

    send_command(GetApplicationEventTarget(), kHICommandNew);
    // New makes its window current, so the block is read again here; first is kept to check that
    // Close returns to it.
    WindowControlBlock* doc = gCurDocControlBlock;
    ASSERT_NE(doc, first);
    ScalingScrollerData* data = scroller(doc);
    ASSERT_TRUE(data);
    run();

    // As many commands are sent as there are zoom steps, enough to reach the end from any of them;
    // surplus ones must leave the zoom at 800, and at 25 on the way down.
    for (int i = 0; i < kZoomStepCount; ++i)
        send_window_command(doc, kZoomInCommand);
    EXPECT_EQ(data->wZoomPercent, 800);
    for (int i = 0; i < kZoomStepCount; ++i)
        send_window_command(doc, kZoomOutCommand);
    EXPECT_EQ(data->wZoomPercent, 25);
    ZoomToFitWindow(false, 0, nullptr, 0);
    EXPECT_GE(data->wZoomPercent, 75);
    send_window_command(doc, kToggleRulersCommand);
    EXPECT_EQ(data->wRulersShown, 0);
    send_window_command(doc, kToggleRulersCommand);
    EXPECT_EQ(data->wRulersShown, 1);
    // At 100 percent one zoomed pixel is one document unit, which is why both guide arrays are
    // expected to hold 120 below.
    send_window_command(doc, ZoomCommandForPercent(100));
    run();

    // A guide pulled down from the horizontal ruler into the page.
    GetDocumentContentRect(doc->wWindow, &gDocumentContentRect);
    SInt32 h = 0, v = 0;
    ReadScrollerControlValues(data, &h, &v);
    // The scroll values are added to a page position to get a window-local point: a release at v +
    // 120 makes a guide at 120.
    const SInt16 x = SInt16(h + 100);
    // Row 7 lies in the horizontal ruler, so the press there starts a new guide instead of
    // selecting something on the page.
    lv::input::mouse_down(global(doc, { 7, x }));
    lv::input::mouse_move(global(doc, { SInt16(v + 40), x }));
    lv::input::mouse_move(global(doc, { SInt16(v + 120), x }));
    lv::input::mouse_up(global(doc, { SInt16(v + 120), x }));
    run();
    EXPECT_EQ(gHorGuidesZoomed[0], 120);
    EXPECT_EQ(gHorGuides[0], 120) << "stored in document units";

    // Dragged from 2 pixels off to a new place; then dragged back onto the ruler: gone.
    lv::input::mouse_down(global(doc, { SInt16(v + 122), SInt16(x + 50) }));
    lv::input::mouse_move(global(doc, { SInt16(v + 300), SInt16(x + 50) }));
    lv::input::mouse_up(global(doc, { SInt16(v + 300), SInt16(x + 50) }));
    run();
    // The press was at 122, 2 pixels from the guide at 120, yet a release at 300 gives 300 and not
    // 298: the guide goes to the pointer and the offset is dropped.
    EXPECT_EQ(gHorGuidesZoomed[0], 300);
    lv::input::mouse_down(global(doc, { SInt16(v + 300), SInt16(x + 10) }));
    lv::input::mouse_move(global(doc, { 5, SInt16(x + 10) }));
    lv::input::mouse_up(global(doc, { 5, SInt16(x + 10) }));
    run();
    // The release in row 5 is on the ruler. The slot goes back to kNoGuide and can be used again.
    EXPECT_EQ(gHorGuidesZoomed[0], kNoGuide);

    // A vertical guide from the vertical ruler.
    lv::input::mouse_down(global(doc, { SInt16(v + 200), 7 }));
    // The press in column 7 is in the vertical ruler; here h sets the position and v plays no
    // part.
    lv::input::mouse_move(global(doc, { SInt16(v + 200), SInt16(h + 50) }));
    lv::input::mouse_up(global(doc, { SInt16(v + 200), SInt16(h + 50) }));
    run();
    EXPECT_EQ(gVertGuidesZoomed[0], 50);
    // Making, moving and removing guides does not count as a change, so Close below has no reason
    // to ask about saving.
    EXPECT_EQ(gFileIsDirty, 0);

    send_command(GetApplicationEventTarget(), kHICommandClose);
    EXPECT_FALSE(IsControlBlockInUse(doc));
    EXPECT_EQ(gCurDocControlBlock, first);
    send_command(GetApplicationEventTarget(), kHICommandQuit);
    EXPECT_EQ(gQuitRequested, 0) << "Quit is a quit Apple event, handled by the loop";
    // The quit event waits in the queue until a pass takes it. The first document is still open at
    // this point and has to be closed by the same quit.
    for (int pass = 0; pass < 10 && !gQuitRequested; ++pass)
        RunEventLoopPass(0);
    EXPECT_EQ(gQuitRequested, 1);
    EXPECT_EQ(CountVisibleDocumentWindows(), 0);
}

TEST_F(ScriptedSession, ThirtySeventhGuideIsRefused)
{
    WindowControlBlock* doc = lv::test::new_document();
    // Fills every slot, 10 in slot 0, 11 in slot 1 and so on, so no kNoGuide entry is left for a
    // new guide. The drag must then be refused with an alert, not overwrite an existing guide.
    for (int i = 0; i < kGuideSlots; ++i)
        gHorGuidesZoomed[i] = SInt16(10 + i);
    EXPECT_EQ(BeginNewHorizGuideDrag(WindowOfBlock(doc), nullptr, CGPoint { 10, 10 }), eventNotHandledErr);
    EXPECT_EQ(lv::last_alert_shown(), 398);
}

TEST_F(ScriptedSession, KeysReachTheMenusAndTheSelection)
{
    lv::test::new_document();
    struct Case {
        UInt16 key;
        UInt8 ch;
        UInt16 modifiers;
        SInt32 command;
        UInt8 keyMessageChar;
    };
    // A command holds the menu ID in its high word and the item number in its low word, as MenuKey
    // returns it. A 0 means that no menu is expected to answer.
    const Case cases[] = {
        { 0x18, '=', cmdKey, 131 << 16 | 4, '=' },                 // zoom in, whatever the layout
        { kVK_LeftArrow, 28, cmdKey, 135 << 16 | 5, 28 },
        { kVK_RightArrow, 29, cmdKey, 135 << 16 | 6, 29 },
        { kVK_ANSI_Y, 0xB4, cmdKey | optionKey, 0, 'y' },          // Option's character is undone
        { kVK_ANSI_H, 0xFA, cmdKey | optionKey, 0, 'h' },
    };
    for (const Case& c : cases) {
        EventRecord e {};
        e.what = keyDown;
        // The key code goes in bits 8 to 15 and the character in the low byte: the first case
        // gives 0x183D.
        e.message = UInt32(c.key) << 8 | c.ch;
        e.modifiers = c.modifiers;
        // The last command outlives each case, so where none is expected the test is that it has
        // not changed, rather than that it is 0.
        const SInt32 before = lv::last_menu_command();
        HandleKeyDown(&e);
        EXPECT_EQ(gKeyMessage & 0xFF, c.keyMessageChar) << c.key;
        if (c.command)
            EXPECT_EQ(lv::last_menu_command(), c.command) << c.key;
        else
            EXPECT_EQ(lv::last_menu_command(), before) << "no menu holds the key yet";
    }
}

// Follows the memory reserve through its one use: GrowZoneProc gives it up and raises a warning,
// and RunIdleTasks later shows the alert and allocates a new reserve.
TEST_F(ScriptedSession, GrowZoneAndMemoryWarnings)
{
    gMemoryReserve = NewHandle(100);
    // The result 1 says that memory was freed. Once the reserve has been used, later calls return
    // 0 even though a new one exists.
    EXPECT_EQ(GrowZoneProc(1000), 1) << "the reserve is given back once";
    EXPECT_EQ(gMemoryReserve, nullptr);
    EXPECT_EQ(gMemoryWarning, 3);
    RunIdleTasks();
    EXPECT_NE(gMemoryReserve, nullptr) << "a new reserve";
    EXPECT_EQ(lv::last_alert_shown(), 422) << "the first warning at once";
    EXPECT_EQ(gMemoryWarning, 0);
    // These six calls free nothing and raise no warning; the counting makes the alert return only
    // after repeated shortages.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GrowZoneProc(1000), 0);
    EXPECT_EQ(gMemoryWarning, 0);
    EXPECT_EQ(GrowZoneProc(1000), 0);
    EXPECT_EQ(gMemoryWarning, 3) << "the seventh call raises the warning again";
    EXPECT_NE(gMemoryReserve, nullptr) << "the new reserve is never taken";
    lv::set_alert_answer(1);
    gForceMemoryWarning = 0;
    // The last warning is set to this moment, so the idle pass below falls well within the 30
    // seconds, about 1800 ticks.
    gLastMemoryWarningTime = TickCount();
    // Clears the remembered 422, so that a 0 afterwards proves that no new alert was shown.
    lv::note_alert_shown(0);
    RunIdleTasks();
    EXPECT_EQ(gMemoryWarning, 3) << "within 30 seconds of the last one it waits";
    EXPECT_EQ(lv::last_alert_shown(), 0);
}

}
