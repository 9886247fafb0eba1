// The shape palettes: the corner and arc tweens and presets, the strip's index mapping,
// and the palettes as the user meets them, editing the selected panel through a drag on
// the strip or a slider, undoably.
#include "palettes/shapes/ArcPalette.h"
#include "palettes/ColorPaletteWindows.h"
#include "palettes/shapes/CornerPalette.h"
#include "palettes/PaletteCursors.h"
#include "palettes/PaletteDocumentFixture.h"
#include "palettes/shapes/PolygonPalette.h"
#include "palettes/shapes/ShapePaletteFrame.h"
#include "palettes/shapes/ShapePopups.h"
#include "palettes/shapes/StarPalette.h"
#include "views/SegmentView.h"
#include "views/toolbar/ToolbarItems.h"
#include "views/toolbar/ToolbarWindow.h"
#include "views/ViewServices.h"

#include "foundation/ui/BusyCursor.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "model/Undo.h"
#include "paths/PathEngineState.h"
#include "platform/core/FixMath.h"
#include "platform/files/Bundle.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/events/TextInputKeyHandler.h"
#include "shell/PaletteRefresh.h"
#include "styles/CurrentStyleSettings.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include "palettes/WindowSnapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Checks the shape palettes at two levels. Tests on the first fixture call the tween, preset and
// index functions directly and read the globals they write, without a window. Tests on the second
// put panels in a document, open the palettes, play scripted mouse events on their strips and then
// read the panel records, the change count and the undo result. The tweens share global state that
// later calls read, such as the S-curve switch and the arc thickness, so each test starts from a
// reset.
struct ShapeTweenTest : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(ShapeTweenTest, CornerTweenKindsAndSizes)
{
    struct Case {
        UInt16 index;
        SInt32 kind;
        int percent;
    };
    // Between two kinds the corner shrinks to nothing and grows back as the other kind;
    // exactly half way belongs to the second half.
    const Case cases[] = { { 0, 1, 100 }, { 50, 1, 75 }, { 300, 1, 10 }, { 349, 1, 0 }, { 350, 11, 0 },
        { 700, 11, 100 }, { 750, 1, 0 }, { 799, 1, 98 } };
    // The keys lie 100 steps apart. Index 50 is half way from 100 to 50 percent, hence 75. Between
    // 300 and 400 the kind changes from 1 to 11, with size 0 at 350. From 700 the strip wraps
    // toward kind 1: size 0 at 750, then 49 of 50 steps back to 100 percent give 98 at 799.
    for (const Case& c : cases) {
        TweenCornerKeys(c.index);
        EXPECT_EQ(gCurPanelShapeKind, c.kind) << c.index;
        EXPECT_EQ(gRoundRectCornerPercent, c.percent) << c.index;
        EXPECT_EQ(gRoundRectSettings.kind, c.kind) << c.index;
        EXPECT_EQ(FixRound(gCornerTweenResult.value), c.percent) << c.index;
    }
    // Past the strip nothing changes.
    TweenCornerKeys(300);
    // 800 is the first index past the range, so the size and kind set by 300 must both survive it.
    TweenCornerKeys(800);
    EXPECT_EQ(gRoundRectCornerPercent, 10);
    EXPECT_EQ(gCurPanelShapeKind, 1);
}

TEST_F(ShapeTweenTest, SCurveCornersKeepThePlainResultsKind)
{
    TweenCornerKeys(700); // plain kind 11
    gRoundRectUseSCurve = 1;
    TweenCornerKeys(100);
    // With S-curves on, the plain kinds 1 and 11 come out as 12 and 13. The size is the same as
    // for plain corners: index 100 gives 50 percent.
    EXPECT_EQ(gCurPanelShapeKind, 12);
    EXPECT_EQ(gRoundRectCornerPercent, 50);
    EXPECT_EQ(gCornerTweenResult.kind, 11) << "the plain result keeps its kind";
    EXPECT_EQ(FixRound(gCornerTweenResult.value), 50);
    TweenCornerKeys(650);
    EXPECT_EQ(gCurPanelShapeKind, 13);
    // Past the strip the last S-curve value is copied again.
    gRoundRectCornerPercent = 0;
    // In S-curve mode an index past the strip still writes the size. The 0 set above shows this:
    // the value comes back from gSCurveTweenResult.
    TweenCornerKeys(900);
    EXPECT_EQ(gRoundRectCornerPercent, FixRound(gSCurveTweenResult.value));
}

TEST_F(ShapeTweenTest, CornerPresetsSetKindAndIndexOnly)
{
    // An arbitrary size that the preset must not touch. Code that applies a preset and needs its
    // corner size has to run the tween with the stored index afterwards.
    gRoundRectCornerPercent = 42;
    ApplyRoundRectPreset(8);
    EXPECT_EQ(gCurPanelShapeKind, 12);
    EXPECT_EQ(gRoundRectTweenIndex, 292);
    EXPECT_EQ(gRoundRectSettings.tweenIndex, 292);
    EXPECT_EQ(gRoundRectSettings.kind, 12);
    EXPECT_EQ(gRoundRectCornerPercent, 42) << "the corner comes when a tween runs";
    EXPECT_EQ(gRoundRectPresetIndex[0], 8);
    ApplyRoundRectPreset(16);
    EXPECT_EQ(gRoundRectPresetIndex[1], 16);
    EXPECT_EQ(gRoundRectTweenIndex, 292) << "an item past the table changes nothing else";
}

TEST_F(ShapeTweenTest, ArcTweenExtentsAndKinds)
{
    struct Case {
        SInt32 index;
        SInt16 extent;
        SInt32 kind;
    };
    // Kind 0 shrinks from the full circle to 6 degrees at 349; kind 2 takes over at 350 with 5
    // degrees and grows to 359 at 600. Past 600 the strip is back at the full circle of kind 0.
    const Case cases[] = { { 0, 360, 0 }, { 100, 250, 0 }, { 349, 6, 0 }, { 350, 5, 2 }, { 600, 359, 2 },
        { 650, 360, 0 } };
    for (const Case& c : cases) {
        // The thickness sets a lower limit on a round-ended band's extent. 400 is thin enough to
        // let index 350 reach 5 degrees, where 9000 raises the same index to 72.
        gArcThickness = 400;
        TweenArcKeys(c.index);
        EXPECT_EQ(gArcExtent, c.extent) << c.index;
        EXPECT_EQ(gCurPanelShapeKind, c.kind) << c.index;
        EXPECT_EQ(gArcTweenResult.extent, c.extent) << c.index;
    }
    // A thick round-ended band is never shorter than its ends.
    gArcThickness = 9000;
    TweenArcKeys(350);
    EXPECT_EQ(gArcExtent, 72);
    // The start angle centres the band on the centre angle.
    gArcThickness = 400;
    gArcCenterAngle = 90;
    TweenArcKeys(100);
    // Index 100 gives an extent of 250, so the band starts 125 degrees before the centre: 360 -
    // 125 + 90 = 325. Going forward again, 325 + 125 = 450, which is 90 on the circle. Adding 360
    // first keeps the remainder from being negative.
    EXPECT_EQ(gArcStartAngle, (360 - 125 + 90) % 360);
    EXPECT_EQ(CurrentArcCenterAngle(), 90);
}

TEST_F(ShapeTweenTest, ArcIndexFromSettingsTweensBack)
{
    struct Case {
        SInt32 kind;
        SInt16 extent;
        SInt16 index;
    };
    // The kind chooses which part of the strip is searched, since both kinds pass through the same
    // extents. Kind 0 with 3 degrees is shorter than its smallest tween, 6 at 349, and so lands on
    // 350, where tweening back would give kind 2.
    const Case cases[] = { { 2, 5, 350 }, { 2, 79, 399 }, { 2, 180, 500 }, { 2, 359, 600 }, { 0, 360, 0 },
        { 0, 250, 100 }, { 0, 35, 300 }, { 0, 3, 350 } };
    for (const Case& c : cases) {
        gCurPanelShapeKind = c.kind;
        gArcExtent = c.extent;
        EXPECT_EQ(ArcTweenIndexFromSettings(), c.index) << c.kind << " " << c.extent;
    }
    // Tweening back gives the same kind and nearly the same extent.
    gArcThickness = 400;
    gCurPanelShapeKind = 2;
    gArcExtent = 120;
    TweenArcKeys(ArcTweenIndexFromSettings());
    EXPECT_EQ(gCurPanelShapeKind, 2);
    // The index is a whole number, so an extent that falls between two steps can come back one
    // degree off.
    EXPECT_NEAR(gArcExtent, 120, 1);
}

TEST_F(ShapeTweenTest, StripIndexesStayInRangeAndSurviveAMissingLayout)
{
    ShapePaletteFrame frame {};
    frame.cells = 8;
    frame.range = 700;
    // The span runs between the centres of the first and last cells: 208 / 8 = 26 per cell, so 16
    // + 13 = 29 and 224 - 13 = 211. Positions outside it are held at 0 and 700.
    frame.rects[kShapePaletteStripRect] = { 30, 16, 82, 224 }; // cells of 26, span 29..211
    EXPECT_EQ(ShapeStripIndexAt(frame, 0), 0);
    EXPECT_EQ(ShapeStripIndexAt(frame, 29), 0);
    EXPECT_EQ(ShapeStripIndexAt(frame, 211), 700);
    EXPECT_EQ(ShapeStripIndexAt(frame, 400), 700);
    // 120 lies 91 points into a span of 182, exactly half, and half of 700 is 350.
    EXPECT_NEAR(ShapeStripIndexAt(frame, 120), 350, 1);
    // An all-zero rectangle has cells and a span of width 0, so the index must be settled without
    // dividing by the span.
    frame.rects[kShapePaletteStripRect] = {};
    EXPECT_EQ(ShapeStripIndexAt(frame, 50), 0) << "a strip without width maps nowhere";
}

// ---- The palettes' windows and their edits -----------------------------------------------

struct ShapePaletteWindowTest : lv::test::PaletteDocumentTest {
    void SetUp() override
    {
        PaletteDocumentTest::SetUp();
        lv::input::begin_script();
    }
    // Takes things down in the reverse order of SetUp: the script ends first, then the palettes'
    // state goes while the document fixture is still in place.
    void TearDown() override
    {
        lv::input::end_script();
        lv::reset_shape_popups();
        PaletteDocumentTest::TearDown();
    }
    // Makes a panel the current object and writes its shape kind both to its record and to the
    // global, so that the two agree when a palette opens. A selected panel is what the palettes
    // edit; pass false to get one they must leave alone.
    ObjectRecHandle panel(SInt16 shapeKind, bool selected = true)
    {
        ObjectRecHandle h = make(kPanelObject, { 40, 40, 140, 200 }, selected);
        lv::panel_data(h)->panelShapeKind = shapeKind;
        gCurObjectHandle = h;
        gCurPanelShapeKind = shapeKind;
        return h;
    }
    // Turns a point in a window's content into a screen point, as the mouse script needs. Point
    // holds v before h, so { 50, 29 } in the tests below is 50 down and 29 across.
    static Point global(WindowRef window, Point local)
    {
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        return { SInt16(content.top + local.v), SInt16(content.left + local.h) };
    }
    // A drag along the strip from one point to another, the release at the second, through
    // the event loop: the press reaches the palette's pane, which tracks the mouse.
    static void drag(WindowRef window, Point from, Point to)
    {
        // All three events are queued before the loop runs, because the pane tracks the mouse
        // inside its press handler and needs the move and the release waiting there.
        lv::input::mouse_down(global(window, from));
        lv::input::mouse_move(global(window, to));
        lv::input::mouse_up(global(window, to));
        // The limit of 20 turns lets a test fail on its checks instead of hanging when an event is
        // never taken.
        for (int i = 0; i < 20 && lv::input::pending(); ++i)
            RunCurrentEventLoop(kEventDurationNoWait);
        // One more turn after the queue is empty, for work that handling the last event left to
        // the loop.
        RunCurrentEventLoop(kEventDurationNoWait);
    }
    static void snapshot(WindowRef window, const char* name) { lv::test::snapshot_window(window, name); }
    // Compares the cursor's bits with the resource's, so it depends on what is shown and not on
    // which handle it came from. If the resource cannot be loaded the answer is false.
    static bool strip_cursor_shown()
    {
        CursHandle strip = GetCursor(7004);
        const lv::ShownCursor& shown = lv::shown_cursor();
        return strip && shown.kind == lv::ShownCursor::Kind::Bitmap
            && std::memcmp(&shown.bits, *strip, sizeof(Cursor)) == 0;
    }
};

TEST_F(ShapePaletteWindowTest, EachPaletteOpensBesideItsAnchorAndCountsAsVisible)
{
    panel(1);
    struct Shown {
        SInt16 popup;
        // A reference, because the window may not exist until its palette is first shown; a copy
        // taken when the table is built would stay null.
        WindowRef& window;
        const char* name;
    };
    const Shown shown[] = { { kShapePopupPolygonal, gCornerPaletteWindow, "corner-palette" },
        { kShapePopupCircle, gArcPaletteWindow, "arc-palette" }, { kShapePopupShape5, gStarPaletteWindow, "star-palette" },
        { kShapePopupShape3, gPolygonPaletteWindow, "polygon-palette" } };
    for (const Shown& s : shown) {
        EXPECT_FALSE(IsShapePopupVisible(s.popup));
        ShowShapePopup(s.popup, { 100, 100, 130, 140 });
        EXPECT_TRUE(IsShapePopupVisible(s.popup)) << s.popup;
        // Each palette as the user sees it: opening the next one hides it.
        ASSERT_TRUE(s.window);
        snapshot(s.window, s.name);
    }
    SetShapePopupVisible(kShapePopupShape3, false);
    EXPECT_FALSE(IsWindowVisible(gPolygonPaletteWindow));
    SetShapePopupVisible(kShapePopupPolygonal, false);
    EXPECT_FALSE(IsWindowVisible(gCornerPaletteWindow));
    // The close box hides a palette and keeps its window.
    EventRef close = nullptr;
    // The event goes straight to the window's target, so no click on the close box has to be
    // placed. CreateEvent hands over a reference, which ReleaseEvent gives back after sending.
    ASSERT_EQ(CreateEvent(nullptr, kEventClassWindow, kEventWindowClose, GetCurrentEventTime(), 0, &close), noErr);
    SendEventToEventTarget(close, GetWindowEventTarget(gStarPaletteWindow));
    ReleaseEvent(close);
    EXPECT_FALSE(IsShapePopupVisible(kShapePopupShape5));
    ShowShapePopup(kShapePopupShape5, { 100, 100, 130, 140 });
    EXPECT_TRUE(IsShapePopupVisible(kShapePopupShape5)) << "the same window opens again";
}

// The panel shapes chosen on the toolbar open their palettes below the toolbar window,
// clear of its buttons, or above it where the screen has no room below.
TEST_F(ShapePaletteWindowTest, AShapeChosenOnTheToolbarOpensItsPaletteBelowTheToolbar)
{
    lv::set_screens({ Rect { 0, 0, 800, 1280 } }, { Rect { 0, 0, 800, 1280 } });
    struct Case {
        const char* where;
        Rect toolbar;  // the toolbar window's content
        bool below;
    };
    // With a screen 800 high, a toolbar ending at 760 leaves only 40 points below it, too few for
    // a palette, so the palette must go above.
    const Case cases[] = { { "docked at the top", { 30, 0, 90, 1280 }, true },
        { "near the bottom", { 700, 0, 760, 1280 }, false } };
    for (const Case& c : cases) {
        // A plain window and a push button take the toolbar's place. The chooser only needs to be
        // a control inside gToolbarWindow, as the palette is placed by the window's frame.
        ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowNoAttributes, &c.toolbar, &gToolbarWindow), noErr);
        ShowWindow(gToolbarWindow);
        const Rect item { 10, 600, 40, 700 };
        ControlRef chooser = nullptr;
        ASSERT_EQ(CreatePushButtonControl(gToolbarWindow, &item, CFSTR("Panels"), &chooser), noErr);
        Rect bar {};
        GetWindowBounds(gToolbarWindow, kWindowStructureRgn, &bar);
        // Listed in the order of the chooser's parts: part 1 opens the corner palette, 2 the
        // polygon, 3 the arc and 4 the star. Pointers are kept because the windows can be created
        // during the loop.
        const WindowRef* palettes[] = { &gCornerPaletteWindow, &gPolygonPaletteWindow, &gArcPaletteWindow,
            &gStarPaletteWindow };
        for (ControlPartCode part = 1; part <= 4; ++part) {
            SCOPED_TRACE(std::string(c.where) + ", part " + std::to_string(part));
            ChoosePanelShapePalette(chooser, part);
            const WindowRef palette = *palettes[part - 1];
            ASSERT_TRUE(palette && IsWindowVisible(palette));
            Rect frame {}, common {};
            // The structure region includes the window's frame, so the gap is measured between
            // outer edges and a title bar cannot reach over the toolbar unnoticed.
            GetWindowBounds(palette, kWindowStructureRgn, &frame);
            EXPECT_FALSE(SectRect(&frame, &bar, &common)) << "over the toolbar";
            // The gap is 2 points on either side: below, the palette's top is compared with the
            // toolbar's bottom; above, its bottom with the toolbar's top.
            EXPECT_EQ(c.below ? frame.top : frame.bottom, c.below ? bar.bottom + 2 : bar.top - 2);
            EXPECT_GE(frame.top, 0);
            EXPECT_LE(frame.bottom, 800);
        }
        // The palettes are hidden before the toolbar they were opened from goes away, and the next
        // case then starts with none open. Disposing of the window also disposes of the button in
        // it.
        HideShapePopups();
        DisposeWindow(gToolbarWindow);
        gToolbarWindow = nullptr;
    }
    lv::set_screens({}, {});
}

// The toolbar's panel shape chooser shows which palette is open: however the palette
// closes, the segment that opened it lets go, so that the next press opens it again
// instead of being taken for the press that closes it. Another segment's palette taking
// its place leaves that other segment pressed.
TEST_F(ShapePaletteWindowTest, TheToolbarsShapeChooserLetsGoWhenItsPaletteCloses)
{
    ObjectRecHandle rounded = panel(1);
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    // Installed before the toolbar window is created, because creating that window is what fills
    // gPanelPaletteView.
    InstallPanelShapeChooser();
    ASSERT_TRUE(CreateToolbarWindow());
    ASSERT_TRUE(gPanelPaletteView);
    // The cast gives the C++ object behind the view, or null if the view is of another class. The
    // test needs it to call ControlHit as a press on a segment would.
    auto* chooser = static_cast<TSegmentView*>(
        HIObjectDynamicCast(gPanelPaletteView, CFSTR("com.brellansoftware.lettrovane.TBigSegmentView")));
    ASSERT_NE(chooser, nullptr);
    // Each entry closes the open corner palette by a different route; the loop below does the
    // opening and the checks, so a new route needs only a name and a function.
    const struct Way {
        const char* how;
        std::function<void()> close;
    } ways[] = {
        { "Escape", [] { ClosePopupWindowsForKey(27, false); } },
        { "its close box",
            [] {
                EventRef close = nullptr;
                ASSERT_EQ(CreateEvent(nullptr, kEventClassWindow, kEventWindowClose, GetCurrentEventTime(), 0, &close),
                    noErr);
                SendEventToEventTarget(close, GetWindowEventTarget(gCornerPaletteWindow));
                ReleaseEvent(close);
            } },
        { "its segment pressed again", [&] { chooser->ControlHit(1, 0); } },
        { "the selection leaving its family",
            [&] {
                (*rounded)->set_active(0);
                // With its panel no longer active the palette has nothing to edit, and this
                // refresh is what hides it. The panel is made active again afterwards, so that the
                // selection is as it was found.
                RefreshShapePalettes(true);
                (*rounded)->set_active(1);
            } },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.how);
        // Each turn relies on the one before having let the segment go: a segment still pressed
        // would make this press close the palette instead of opening it.
        chooser->ControlHit(1, 0);
        ASSERT_TRUE(gCornerPaletteWindow && IsWindowVisible(gCornerPaletteWindow)) << "one press opens the palette";
        EXPECT_EQ(GetControl32BitValue(gPanelPaletteView), 1);
        way.close();
        ASSERT_FALSE(IsWindowVisible(gCornerPaletteWindow));
        EXPECT_EQ(GetControl32BitValue(gPanelPaletteView), 0) << "the button lets go";
    }
    chooser->ControlHit(1, 0);
    // Changing segments closes the corner palette too, but that closing must not clear the
    // chooser, whose value by then belongs to segment 2.
    chooser->ControlHit(2, 0);
    EXPECT_FALSE(IsWindowVisible(gCornerPaletteWindow));
    EXPECT_TRUE(gPolygonPaletteWindow && IsWindowVisible(gPolygonPaletteWindow));
    EXPECT_EQ(GetControl32BitValue(gPanelPaletteView), 2) << "the polygon's segment shows its palette open";
    HideShapePopups();
    lv::reset_toolbars();
    lv::set_bundle_directory("");
}

// The star palette draws the star its sliders show. Loading another object's style (as
// opening another palette or redrawing the document does) once made its preview and its
// key cells draw that object's zero spikes, as a triangle.
TEST_F(ShapePaletteWindowTest, TheStarPaletteDrawsTheStarItsSlidersShow)
{
    // A panel of kind 1 is selected, not a star, so the palette has no star to read and opens on
    // its first preset.
    ObjectRecHandle rectangle = panel(1);
    ShowShapePopup(kShapePopupShape5, { 100, 100, 130, 140 });
    ASSERT_TRUE(gStarPaletteWindow);
    EXPECT_EQ(gCurrentStyleSettings.numOfSpikes, 5) << "the first preset, with no star panel selected";
    // Draws the palette's window into an image of its own, so that the picture taken first is not
    // changed by drawing the second.
    auto render = [] {
        lv::test::Image image;
        std::vector<UInt32> pixels;
        EXPECT_TRUE(lv::render_window_pixels(gStarPaletteWindow, pixels, image.width, image.height));
        image.pixels = std::move(pixels);
        return image;
    };
    const lv::test::Image opened = render();

    SetActiveObject(rectangle); // the rectangle's style: no spikes at all
    // Makes sure the other style really replaced the spike count; if it were still 5, two equal
    // pictures would prove nothing.
    ASSERT_NE(gCurrentStyleSettings.numOfSpikes, 5);
    // Marks the content as needing a redraw, so that the second picture is drawn under the new
    // style and not taken from what the window already holds.
    InvalidateWindowContent(gStarPaletteWindow);
    const lv::test::Image redrawn = render();
    EXPECT_TRUE(lv::test::ImagesMatch("star-after-another-style", redrawn.view(), opened.view()));
}

TEST_F(ShapePaletteWindowTest, DraggingTheCornerStripReshapesTheSelectedPanelAndUndoes)
{
    ObjectRecHandle h = panel(1);
    // The low byte of panelFlags holds the corner size in percent, so the panel starts at 100, the
    // size of the strip's first key.
    lv::panel_data(h)->panelFlags = 100;
    ShowShapePopup(kShapePopupPolygonal, { 100, 100, 130, 140 });
    // Read after the palette is open, so that only the drag can account for a higher count.
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    // From the first key (100 %) to the fourth (10 %).
    drag(gCornerPaletteWindow, { 50, 29 }, { 50, 107 });
    // With cells of 26 the fourth key is at 29 + 3 * 26 = 107, which is index 300. The tolerance
    // of 1 allows for rounding from points to steps.
    EXPECT_NEAR(gRoundRectTweenIndex, 300, 1);
    const PanelObjectData* p = lv::panel_data(h);
    EXPECT_EQ(p->panelFlags & 0xFF, 10);
    EXPECT_EQ(p->panelShapeKind, 1);
    EXPECT_NEAR(int(p->style.roundRectTweenIndex()), 300, 1);
    EXPECT_GT(gCurDocControlBlock->wChangeCount, changes);
    EXPECT_EQ(gFileIsDirty, 1);
    snapshot(gCornerPaletteWindow, "corner-palette-at-300");
    PerformUndo();
    // Looked up from the top of the object list instead of through h, so the check does not depend
    // on undo keeping the same handle.
    p = lv::panel_data(gTopObjectHandle);
    EXPECT_EQ(p->panelFlags & 0xFF, 100) << "one undo takes the whole drag back";
}

TEST_F(ShapePaletteWindowTest, TheArcStripSetsTheSelectedCirclePanelsBand)
{
    ObjectRecHandle h = make(kCirclePanelObject, { 40, 40, 140, 140 }, true);
    gCurObjectHandle = h;
    lv::panel_data(h)->panelShapeKind = 0;
    gCurPanelShapeKind = 0;
    ShowShapePopup(kShapePopupCircle, { 100, 100, 130, 140 });
    // Cells of 30: the span runs from 30 to 210 over 600 steps; x 60 is index 100.
    drag(gArcPaletteWindow, { 50, 30 }, { 50, 60 });
    EXPECT_EQ(gArcTweenIndex, 100);
    const PanelObjectData* p = lv::panel_data(h);
    // For a circle panel topPt1 does not hold a position: h is the band's extent and v its start
    // angle, both in degrees.
    EXPECT_EQ(p->shape.topPt1.h, 250) << "the extent";
    EXPECT_EQ(p->shape.topPt1.v, gArcStartAngle);
    EXPECT_EQ(p->panelShapeKind, 0);
}

TEST_F(ShapePaletteWindowTest, TheStarStripEditsOnlyASelectedStarPanel)
{
    ObjectRecHandle star = panel(5, false);
    ShowShapePopup(kShapePopupShape5, { 100, 100, 130, 140 });
    // The star becomes the current object but stays unselected, so the drag can reach it and only
    // the selection check keeps it unchanged.
    gCurObjectHandle = star;
    // Cells of 22 from 14: the span runs from 25 to 245 over 1100 steps.
    drag(gStarPaletteWindow, { 50, 25 }, { 50, 135 });
    EXPECT_EQ(gCurrentStyleSettings.starTweenIndex, 550);
    EXPECT_EQ(lv::panel_data(star)->style.starTweenData.tweenIndex(), 0u) << "an unselected panel is left alone";
    (*star)->set_active(1);
    // The same panel, now active, takes the second drag, which goes on from 550 to the end of the
    // strip.
    drag(gStarPaletteWindow, { 50, 135 }, { 50, 245 });
    EXPECT_EQ(lv::panel_data(star)->style.starTweenData.tweenIndex(), 1100u);
}

TEST_F(ShapePaletteWindowTest, APaletteHidesWhenItsPanelIsNoLongerSelected)
{
    ObjectRecHandle h = panel(1);
    ShowShapePopup(kShapePopupPolygonal, { 100, 100, 130, 140 });
    // A refresh with the panel still selected must leave the palette open; without this step, a
    // refresh that hid it in every case would pass too.
    RefreshAllPalettes();
    EXPECT_TRUE(IsWindowVisible(gCornerPaletteWindow)) << "one corner panel selected";
    (*h)->set_active(0);
    RefreshAllPalettes();
    EXPECT_FALSE(IsWindowVisible(gCornerPaletteWindow));
}

TEST_F(ShapePaletteWindowTest, TheOpacityPaletteIsThePolygonPaletteAndTheStripMorphsTheSelectedPanel)
{
    ObjectRecHandle h = panel(3);
    ShowShapePopup(kShapePopupShape3, { 100, 100, 130, 140 });
    ASSERT_TRUE(gOpacityPaletteWindow);
    EXPECT_EQ(gOpacityPaletteWindow, gPolygonPaletteWindow) << "the shell's name for the same window";
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    // Cells of 28 from 14: the span runs from 28 to 252 over 800 steps; x 112 is index 300.
    drag(gPolygonPaletteWindow, { 50, 28 }, { 50, 112 });
    EXPECT_EQ(gCurrentStyleSettings.polygonTweenIndex, 300);
    const PanelObjectData* p = lv::panel_data(h);
    EXPECT_EQ(p->style.numOfSides(), 6u);
    EXPECT_EQ(p->style.designerExtraData.polygonTweenIndex(), 300u);
    EXPECT_GT(gCurDocControlBlock->wChangeCount, changes);
    snapshot(gPolygonPaletteWindow, "polygon-palette-at-300");
    // Half way between the 8 and 10 sided keys: an exact nonagon.
    drag(gPolygonPaletteWindow, { 50, 112 }, { 50, 182 });
    EXPECT_EQ(lv::panel_data(h)->style.numOfSides(), 9u);
    // Undo goes back to 300, where the first drag ended, and not to the 0 the panel began with.
    PerformUndo();
    EXPECT_EQ(lv::panel_data(gTopObjectHandle)->style.designerExtraData.polygonTweenIndex(), 300u)
        << "each drag is one step of undo";
}

TEST_F(ShapePaletteWindowTest, ThePolygonPaletteFollowsOnlyOneSelectedPolygonPanel)
{
    ObjectRecHandle first = panel(3);
    // Set in the panel's record before the palette opens. Index 500 is the key for 8 sides, so the
    // 8 expected below can only have been read from this panel.
    lv::panel_data(first)->style.designerExtraData.set_polygonTweenIndex(500);
    ShowShapePopup(kShapePopupShape3, { 100, 100, 130, 140 });
    ASSERT_TRUE(IsWindowVisible(gPolygonPaletteWindow));
    EXPECT_EQ(gCurrentStyleSettings.numOfSides, 8) << "opened on the selected panel's polygon";
    RefreshOpacityPalette(1);
    EXPECT_TRUE(IsWindowVisible(gPolygonPaletteWindow));
    // A second selected polygon panel leaves no single panel to follow, so the refresh hides the
    // palette.
    panel(3);
    RefreshAllPalettes();
    EXPECT_FALSE(IsWindowVisible(gPolygonPaletteWindow)) << "two polygon panels selected";
    // A polygon panel that is not selected is left alone by a drag.
    ObjectRecHandle loose = panel(3, false);
    (*first)->set_active(0);
    ShowShapePopup(kShapePopupShape3, { 100, 100, 130, 140 });
    // Set again after the palette is shown, so the drag meets the unselected panel as the current
    // object whatever opening the palette did to it.
    gCurObjectHandle = loose;
    drag(gPolygonPaletteWindow, { 50, 28 }, { 50, 252 });
    EXPECT_EQ(lv::panel_data(loose)->style.designerExtraData.polygonTweenIndex(), 0u);
    // The right end of the span is index 800; the tween's wrapping segment beyond it cannot be
    // reached by dragging.
    EXPECT_EQ(gCurrentStyleSettings.polygonTweenIndex, 800) << "the strip ends at 18 sides";
}

// The strip cursor's resource stays loaded once a palette showed it: it is loaded before
// the fixture counts the handles.
struct StripCursorTest : ShapePaletteWindowTest {
    void SetUp() override
    {
        (void)GetCursor(7004);
        ShapePaletteWindowTest::SetUp();
    }
};

TEST_F(StripCursorTest, TheCornerArcAndStarPalettesShowTheStripCursorOverTheirStrip)
{
    panel(1);
    // Each palette is shown once so that its window exists and is entered in the window lists
    // checked below.
    ShowShapePopup(kShapePopupPolygonal, { 100, 100, 130, 140 });
    ShowShapePopup(kShapePopupCircle, { 100, 100, 130, 140 });
    ShowShapePopup(kShapePopupShape5, { 100, 100, 130, 140 });
    ShowShapePopup(kShapePopupShape3, { 100, 100, 130, 140 });
    EXPECT_EQ(gColorPaletteWindows[0], gCornerPaletteWindow);
    EXPECT_EQ(gColorPaletteWindows[1], gArcPaletteWindow);
    EXPECT_EQ(gColorPaletteWindows[2], gStarPaletteWindow);
    EXPECT_EQ(gOtherPaletteWindows[0], gPolygonPaletteWindow);
    for (int i = 0; i < kColorPaletteCount; ++i) {
        WindowRef window = gColorPaletteWindows[i];
        // The window and the part are passed in directly, so a palette that a later one has hidden
        // can be tested as well.
        AdjustCursorForWindow(global(window, { 50, 60 }), window, inContent);
        EXPECT_TRUE(strip_cursor_shown()) << "over the strip of palette " << i;
        // A point near the window's corner, outside the strip: the cursor must change back, which
        // also keeps the next palette's check from passing on a cursor left over from this one.
        AdjustCursorForWindow(global(window, { 8, 4 }), window, inContent);
        EXPECT_FALSE(strip_cursor_shown()) << "beside the strip of palette " << i;
    }
    // The polygon palette is listed in gOtherPaletteWindows, not among the colour palette windows,
    // and the same point over its strip leaves the cursor alone.
    AdjustCursorForWindow(global(gPolygonPaletteWindow, { 50, 60 }), gPolygonPaletteWindow, inContent);
    EXPECT_FALSE(strip_cursor_shown()) << "the polygon palette keeps the arrow";
}

}
