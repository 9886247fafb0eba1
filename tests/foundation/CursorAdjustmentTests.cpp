#include "foundation/ui/BusyCursor.h"

#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "model/CurrentObject.h"
#include "model/ObjectRecords.h"
#include "palettes/PaletteCursors.h"
#include "render/ObjectRendering.h"
#include "model/PageViewState.h"
#include "model/WindowTable.h"
#include "tools/state/ToolState.h"
#include "support/DetachedObjects.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

namespace {

constexpr UInt16 kOption = 58;
constexpr UInt16 kCommand = 55;
constexpr UInt16 kHandKey = 49;  // space

// A document window at (100, 100) 400 x 300 in the window table.
struct CursorAdjustment : ::testing::Test {
    WindowRef window = nullptr;
    WindowControlBlock* block = nullptr;

    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        lv::reopen_application_resources();
        ASSERT_NE(lv::application_resource_file(), kResFileNotOpened);
        Rect r { 100, 100, 400, 500 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &window), noErr);
        ShowWindow(window);
        block = &gWindowTable[0];
        std::memset(static_cast<void*>(block), 0, sizeof(WindowControlBlock));
        block->wWindow.ref = lv::window_reference(window);
        block->wWindowKind = kDocumentWindowKind;
        gFrontDocumentWindow = block->wWindow;
        gTemporaryHandKey = kHandKey;
        gZoomPercent = 100;
        // The page fills the window.
        gPageRect = gPageViewRect = Rect { 0, 0, 300, 400 };
        gCursorHeld = gDropCursorShown = gWatchCursorShown = 0;
        gBusyCursorActive = 0;
        InitCursor();
    }
    void TearDown() override
    {
        std::memset(static_cast<void*>(block), 0, sizeof(WindowControlBlock));
        gFrontDocumentWindow = {};
        gPageRect = gPageViewRect = Rect {};
        gTemporaryHandKey = -1;
        gBusyCursorActive = 0;
        DisposeWindow(window);
        lv::input::end_script();
        gTopObjectHandle = ObjectRecHandle();
        objects.dispose_all();
    }
    lv::test::DetachedObjects objects;
    // Holds exactly the listed keys.
    static void hold(std::initializer_list<UInt16> keys)
    {
        for (UInt16 k : { kOption, kCommand, kHandKey })
            lv::input::key_up(k);
        for (UInt16 k : keys)
            lv::input::key_down(k);
        EventRecord ev;
        while (lv::input::pending())
            GetNextEvent(everyEvent, &ev);
    }
    static bool showing(SInt16 id)
    {
        CursHandle h = GetCursor(id);
        const auto& shown = lv::shown_cursor();
        return h && shown.kind == lv::ShownCursor::Kind::Bitmap && std::memcmp(&shown.bits, *h, sizeof(Cursor)) == 0;
    }
    static bool showing_arrow() { return lv::shown_cursor().kind == lv::ShownCursor::Kind::Arrow; }
    // Over the middle of the page (global coordinates).
    void adjust(Point global = Point { 250, 300 }) { AdjustCursorForWindow(global, window, inContent); }
};

TEST_F(CursorAdjustment, ToolAndModifierTablePicksTheCursor)
{
    struct Row {
        SInt32 tool;
        std::initializer_list<UInt16> keys;
        SInt32 zoom;
        SInt16 cursor;  // 0: the arrow
        SInt32 effective;
    };
    const Row rows[] = {
        { 10, {}, 100, 7011, 10 },
        { 22, {}, 100, 7021, 22 },
        { 8, {}, 100, 7052, 8 },
        { 9, {}, 100, 0, 9 },  // the mover shows the arrow away from handles
        { 21, {}, 100, 7008, 21 },
        { 30, {}, 100, 7012, 30 },
        { 42, {}, 100, 7027, 42 },
        { 32, {}, 100, 7051, 32 },
        { 40, {}, 100, 7026, 40 },
        { 45, {}, 100, 7020, 45 },
        { 31, {}, 100, 7018, 31 },
        { 5, {}, 100, 0, 5 },  // not in the table
        // The magnifier: in, out with option, and its limits.
        { 34, {}, 100, 7009, 34 },
        { 34, { kOption }, 100, 7025, 35 },
        { 34, { kOption }, 25, 7031, 33 },
        { 34, {}, 800, 7031, 33 },
        { 35, {}, 100, 7025, 35 },  // a chosen zoom-out tool stays
        { 35, {}, 20, 7031, 33 },
        // Command: direct selection for the path tools, the mover for the others.
        { 12, { kCommand }, 100, 7008, 21 },
        { 44, { kCommand }, 100, 7008, 21 },
        { 22, { kCommand }, 100, 0, 9 },
        // Option turns the pen into scissors and swaps adding and removing points.
        { 12, { kOption }, 100, 7020, 44 },
        { 24, {}, 100, 7014, 24 },
        { 26, { kOption }, 100, 7016, 28 },
        { 28, { kOption }, 100, 7015, 26 },
        { 26, {}, 100, 7015, 26 },
        // The hand key wins over every other key and tool.
        { 22, { kHandKey }, 100, 7004, 1 },
        { 12, { kHandKey, kCommand, kOption }, 100, 7004, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "tool " << row.tool << " zoom " << row.zoom << " keys " << row.keys.size());
        gCurrentTool = gEffectiveTool = row.tool;
        gZoomPercent = row.zoom;
        hold(row.keys);
        InitCursor();
        adjust();
        EXPECT_EQ(gEffectiveTool, row.effective);
        if (row.cursor)
            EXPECT_TRUE(showing(row.cursor));
        else
            EXPECT_TRUE(showing_arrow());
    }
    hold({});
}

TEST_F(CursorAdjustment, HandKeyReleasedRestoresTheChosenTool)
{
    gCurrentTool = gEffectiveTool = 22;
    hold({ kHandKey });
    adjust();
    EXPECT_TRUE(showing(7004));
    hold({});
    adjust();
    EXPECT_EQ(gEffectiveTool, 22);
    EXPECT_TRUE(showing(7021));
}

TEST_F(CursorAdjustment, RotateToolsPointAroundTheCentre)
{
    gCurrentTool = gEffectiveTool = 36;
    hold({});
    // The centre in window-local coordinates; the window's content starts at (100, 100).
    gRotationCenter = Point { 150, 200 };
    struct Case {
        SInt16 dv, dh;
        SInt16 cursor;
    } cases[] = {
        { 0, 0, 7068 }, { 5, -8, 7068 },   // on the centre
        { 0, 60, 7060 }, { -60, 60, 7067 }, // east, north-east
        { -60, 0, 7066 }, { -60, -60, 7065 }, // north, north-west
        { 0, -60, 7064 }, { 60, -60, 7063 },  // west, south-west
        { 60, 0, 7062 }, { 60, 60, 7061 },    // south, south-east
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dv << ", " << c.dh);
        InitCursor();
        adjust(Point { SInt16(100 + 150 + c.dv), SInt16(100 + 200 + c.dh) });
        EXPECT_TRUE(showing(c.cursor));
    }
    EXPECT_EQ(CanvasCursorCode(Point { 150, 260 }, block), 17);
    EXPECT_EQ(CanvasCursorCode(Point { 150, 211 }, block), 17);  // beyond 10 pixels across
}

TEST_F(CursorAdjustment, SelectionHandlesShowResizeCursors)
{
    hold({});
    // The selection at 100 % is 20..60 x 40..120; the page view shows it at 200 %.
    block->wDocumentWindow.wDocumentState.wSelectionRect = Rect { 20, 40, 60, 120 };
    gPageRect = Rect { 0, 0, 150, 200 };
    struct Case {
        SInt32 tool;
        SInt16 v, h;
        SInt16 cursor;  // 0: the tool's own
    } cases[] = {
        { 9, 40, 80, 7055 }, { 9, 121, 241, 7055 },  // top-left, bottom-right (within the tolerance)
        { 9, 40, 240, 7056 }, { 30, 120, 80, 7056 }, // top-right, bottom-left
        { 9, 80, 80, 7054 }, { 30, 80, 240, 7054 },  // left and right middles
        { 9, 40, 160, 7053 }, { 30, 120, 160, 7053 },  // top and bottom middles
        { 9, 80, 160, 0 }, { 30, 80, 160, 7012 }, { 30, 20, 40, 7012 },  // inside; the unscaled corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " at " << c.v << ", " << c.h);
        gCurrentTool = gEffectiveTool = c.tool;
        SetCursor(*GetCursor(7004));
        adjust(Point { SInt16(100 + c.v), SInt16(100 + c.h) });
        if (c.cursor)
            EXPECT_TRUE(showing(c.cursor));
        else
            EXPECT_TRUE(showing_arrow());
    }
}

TEST_F(CursorAdjustment, DirectSelectionFindsCornersOfSelectedTopLevelObjects)
{
    hold({});
    ObjectRecHandle inner = objects.make();
    ObjectRecHandle outer = objects.make();
    (*inner)->NextObjectRecH = outer;
    (*outer)->PrevObjectRecH = inner;
    // A selected object inside a group, then a selected top-level object.
    (*inner)->totalImageRect = Rect { 10, 10, 50, 50 };
    (*inner)->set_active(1);
    (*inner)->set_groupingLevel(2);
    (*outer)->totalImageRect = Rect { 100, 100, 150, 200 };
    (*outer)->set_active(1);
    gTopObjectHandle = inner;
    gCurrentTool = gEffectiveTool = kDirectSelectionTool;
    EXPECT_EQ(CanvasCursorCode(Point { 10, 10 }, block), 0);  // grouped: not offered
    EXPECT_EQ(CanvasCursorCode(Point { 150, 200 }, block), 9);
    EXPECT_EQ(CanvasCursorCode(Point { 150, 100 }, block), 10);
    adjust(Point { 200, 300 });
    EXPECT_TRUE(showing(7056));
    (*outer)->set_active(0);
    adjust(Point { 200, 300 });
    EXPECT_TRUE(showing(7008));
    // A group marker at the first level counts as top-level.
    (*inner)->set_type(18);
    (*inner)->set_groupingLevel(1);
    EXPECT_EQ(CanvasCursorCode(Point { 50, 50 }, block), 9);
    gTopObjectHandle = ObjectRecHandle();
}

TEST_F(CursorAdjustment, ArrowOutsideTheContentAndOverOtherWindows)
{
    gCurrentTool = gEffectiveTool = 22;
    hold({});
    AdjustCursorForWindow(Point { 250, 300 }, window, inDrag);
    EXPECT_TRUE(showing_arrow());
    adjust(Point { 700, 900 });  // outside the window
    EXPECT_TRUE(showing_arrow());
    SetCursor(*GetCursor(7021));
    adjust(Point { 103, 300 });  // in the window, over the horizontal ruler: outside the content
    EXPECT_TRUE(showing_arrow());

    // A window of another kind: the arrow, but a running busy cursor stays.
    block->wWindowKind = 2;
    StartBusyCursor();
    ASSERT_EQ(gBusyCursorActive, 1);
    adjust();
    EXPECT_TRUE(showing(7039));
    // Over a palette the arrow comes back even then.
    gOtherPaletteWindows[1] = window;
    adjust();
    EXPECT_TRUE(showing_arrow());
    gOtherPaletteWindows[1] = nullptr;
    SetCursor(*GetCursor(7039));
    gBusyCursorActive = 0;
    adjust();
    EXPECT_TRUE(showing_arrow());
    block->wWindowKind = kDocumentWindowKind;

    // A window outside the table.
    WindowRef other = nullptr;
    Rect r { 500, 500, 600, 600 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &other), noErr);
    SetCursor(*GetCursor(7021));
    AdjustCursorForWindow(Point { 550, 550 }, other, inContent);
    EXPECT_TRUE(showing_arrow());
    DisposeWindow(other);
}

TEST_F(CursorAdjustment, HeldWatchAndDropCursors)
{
    gCurrentTool = gEffectiveTool = 22;
    hold({});
    gCursorHeld = 1;
    adjust();
    EXPECT_TRUE(showing_arrow());  // untouched
    gCursorHeld = 0;
    gWatchCursorShown = 1;
    adjust();
    EXPECT_TRUE(showing(watchCursor));
    gWatchCursorShown = 0;
    gDropCursorShown = 1;
    adjust();  // the button is up: the drop cursor once more, then ended
    EXPECT_TRUE(showing(kDropCursor));
    EXPECT_EQ(gDropCursorShown, 0);
    adjust();
    EXPECT_TRUE(showing(7021));
}

}
