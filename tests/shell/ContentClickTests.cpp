// Clicks in the page view through the event loop, as a user makes them: the shape tool
// draws a rectangle and an oval, the arrow picks, moves, resizes and rubber-bands them,
// and the headline tool makes a default-sized text from a click. Each step is compared
// with the expected geometry in page coordinates; the final window is written as a PNG.
#include "PageClickFixture.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectRegions.h"
#include "model/Undo.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/WindowHost.h"
#include "render/RenderTypes.h"
#include "render/EnvelopeMirroring.h"
#include "render/EnvelopeTransforms.h"
#include "render/ArcBandOutline.h"
#include "render/ColorTableEntry.h"
#include "render/page/DocumentRendering.h"
#include "render/cache/DrawCacheOutlines.h"
#include "render/cache/GWorldTempFile.h"
#include "render/ImageListLookup.h"
#include "foundation/MessageAlert.h"
#include "render/ObjectPictures.h"
#include "render/ObjectRendering.h"
#include "render/OutlinePathsCG.h"
#include "render/page/OutputRenderState.h"
#include "render/page/PageBackground.h"
#include "render/page/PageGeometry.h"
#include "render/PictureRegions.h"
#include "render/RectInterpolation.h"
#include "render/RenderLevel.h"
#include "render/page/RenderScale.h"
#include "render/RenderedBounds.h"
#include "render/SelectionDuplication.h"
#include "render/SelectionServices.h"
#include "render/ShapeEdgeLines.h"
#include "render/QuartzPrimitives.h"
#include "render/StateBadges.h"
#include "render/ToolPredicates.h"
#include "render/cache/WindowBackBuffer.h"
#include "render/page/WindowPort.h"
#include "render/RectUtilities.h"
#include "render/DrawObjectMaskFields.h"
#include "render/OutlineLists.h"
#include "render/OutlinePointList.h"
#include "render/composite/BlendFills.h"
#include "render/cache/PictureWorlds.h"
#include "platform/quickdraw/Quickdraw.h"
#include "shell/pageview/CreationFromDrags.h"
#include "shell/menus/MenuBar.h"
#include "paths/ShapePresets.h"
#include "model/SizeLimits.h"
#include "palettes/ColorPaletteWindows.h"
#include "palettes/popups/ColorPopup.h"
#include "palettes/shapes/CornerPalette.h"
#include "palettes/popups/FillPreview.h"
#include "palettes/popups/FillTypeSegment.h"
#include "views/HIObjectList.h"
#include "foundation/InterfaceSounds.h"
#include "palettes/PaletteCursors.h"
#include "palettes/PaletteRedraw.h"
#include "paths/PolygonShape.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/shapes/ShapePopups.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "styles/StyledRegionPainting.h"
#include "palettes/ToolPalette.h"
#include "palettes/WindowContentClicks.h"
#include "palettes/popups/PopupPlacement.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopDials.h"
#include "palettes/workshop/WorkshopLighting.h"
#include "palettes/workshop/WorkshopListServices.h"
#include "palettes/workshop/WorkshopPages.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "palettes/StyleLibraryContents.h"
#include "palettes/PatternListStorage.h"
#include "palettes/objects/ObjectPaletteMenu.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "palettes/StyleLibraryResources.h"
#include "palettes/popups/StyleLibraryPopup.h"
#include "palettes/LibraryApply.h"
#include "cocoa/AboutBoxCredits.h"
#include "cocoa/CocoaController.h"
#include "cocoa/CocoaCursors.h"
#include "cocoa/ColorPanelBridge.h"
#include "cocoa/text/CocoaTypes.h"
#include "cocoa/DelayedAlerts.h"
#include "cocoa/FontMenus.h"
#include "cocoa/GlyphToolRenderer.h"
#include "cocoa/PhotoLibraryImport.h"
#include "cocoa/PrinterPopupMenus.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/TypesettingPalette.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/events/MainEventLoop.h"
#include "shell/pageview/PageZoom.h"
#include "shell/startup/StartupSequence.h"
#include "shell/menus/WindowCommands.h"
#include "support/DocumentFixture.h"
#include "support/ImagePredicate.h"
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

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using lv::test::scroller;

using lv::test::same;
using lv::test::str;

using ContentClicks = lv::test::PageClickTest;

TEST_F(ContentClicks, DrawARectangleAndAnOvalThenMoveResizeAndSelectThem)
{
    choose(kShapeTool, kRectangleVariant);
    drag({ 100, 100 }, { { 150, 160 }, { 200, 250 } });
    ASSERT_EQ(objects().size(), 1u);
    ObjectRecHandle rect = gTopObjectHandle;
    EXPECT_TRUE(same((*rect)->rect, { 100, 100, 200, 250 })) << str((*rect)->rect);
    EXPECT_EQ((*rect)->type(), kPanelObject);
    EXPECT_EQ(lv::panel_data(rect)->panelShapeKind, 0);
    EXPECT_EQ(gCurrentTool, kMoverTool) << "the shape tool hands over to the arrow";
    EXPECT_EQ(gFileIsDirty, 1);

    choose(kShapeTool, kOvalVariant);
    drag({ 300, 100 }, { { 340, 160 }, { 380, 220 } });
    ASSERT_EQ(objects().size(), 2u);
    ObjectRecHandle oval = gTopObjectHandle;
    EXPECT_TRUE(same((*oval)->rect, { 300, 100, 380, 220 })) << str((*oval)->rect);
    EXPECT_EQ(lv::panel_data(oval)->panelShapeKind, 2);
    EXPECT_EQ(gCurObjectHandle, oval);

    // The arrow picks the rectangle (the oval is let go) and moves it.
    drag({ 150, 150 }, { { 160, 170 }, { 170, 200 } });
    EXPECT_TRUE(same((*rect)->rect, { 120, 150, 220, 300 })) << str((*rect)->rect);
    EXPECT_TRUE(same((*oval)->rect, { 300, 100, 380, 220 })) << str((*oval)->rect);
    EXPECT_TRUE((*rect)->active());
    EXPECT_FALSE((*oval)->active());
    EXPECT_EQ(gCurObjectHandle, rect);
    PerformUndo();
    EXPECT_TRUE(same((*rect)->rect, { 100, 100, 200, 250 })) << "undo puts it back: " << str((*rect)->rect);
    PerformUndo(); // a second undo takes the undo back
    EXPECT_TRUE(same((*rect)->rect, { 120, 150, 220, 300 })) << str((*rect)->rect);

    // Its bottom-right handle makes it larger (the frame scales as the handle moves, to
    // within the rounding of the scaling).
    drag({ 220, 300 }, { { 240, 320 }, { 260, 350 } });
    const Rect grown = (*rect)->rect;
    EXPECT_TRUE(grown.top == 120 && grown.left == 150) << str(grown);
    EXPECT_NEAR(grown.bottom, 260, 1) << str(grown);
    EXPECT_NEAR(grown.right, 350, 1) << str(grown);

    // A click on the empty page lets go of everything; a marquee over both picks both,
    // and a drag of one moves both.
    drag({ 600, 500 }, {});
    EXPECT_FALSE((*rect)->active());
    drag({ 90, 90 }, { { 200, 200 }, { 400, 400 } });
    EXPECT_TRUE((*rect)->active());
    EXPECT_TRUE((*oval)->active());
    drag({ 340, 160 }, { { 350, 160 }, { 360, 170 } });
    EXPECT_TRUE(same((*rect)->rect, { SInt16(grown.top + 20), SInt16(grown.left + 10), SInt16(grown.bottom + 20),
        SInt16(grown.right + 10) })) << str((*rect)->rect);
    EXPECT_TRUE(same((*oval)->rect, { 320, 110, 400, 230 })) << str((*oval)->rect);

    // Shift-click on a selected object without moving takes it out of the selection.
    drag({ 360, 170 }, {}, { kVK_Shift });
    EXPECT_FALSE((*oval)->active());
    EXPECT_TRUE((*rect)->active());

    const WindowRef window = WindowOfBlock(m_doc);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::write_png(lv::test::test_output_dir() + "/content-clicks.png",
        lv::test::ImageView { pixels.data(), width, height, width });
}

TEST_F(ContentClicks, CreationClicksTakeTheToolsDefaultSizes)
{
    struct Case {
        SInt32 tool;
        Point at, to; // a drag of at most 11 points counts as a click
        Rect expected;
        unsigned kind;
        SInt32 toolAfter;
    } const cases[] = {
        { kHeadlineTextTool, { 100, 100 }, { 100, 100 }, { 100, 100, 200, 400 }, kTextObject, kHeadlineTextTool },
        { kBodyTextTool, { 300, 50 }, { 305, 56 }, { 300, 50, 500, 350 }, kPanelObject, kBodyTextTool },
        { kShapeTool, { 500, 300 }, { 500, 300 }, { 500, 300, 700, 500 }, kPanelObject, kMoverTool },
    };
    for (const Case& c : cases) {
        choose(c.tool);
        gTextEditorCommandPending = 0;
        ObjectRecHandle before = gTopObjectHandle;
        lv::input::mouse_down(global(c.at));
        lv::input::mouse_move(global(c.to));
        lv::input::mouse_up(global(c.to));
        // Only the click is run: the editor command waits for the next idle.
        for (int pass = 0; pass < 10 && lv::input::pending() > 0; ++pass)
            RunEventLoopPass(0);
        ASSERT_NE(gTopObjectHandle, before) << "tool " << c.tool;
        ObjectRecHandle h = gTopObjectHandle;
        EXPECT_EQ((*h)->type(), c.kind) << "tool " << c.tool;
        EXPECT_TRUE(same((*h)->rect, c.expected)) << "tool " << c.tool << ": " << str((*h)->rect);
        EXPECT_EQ(gCurrentTool, c.toolAfter);
        if (c.tool == kHeadlineTextTool) {
            EXPECT_TRUE((*h)->matchSizeAsInTextEditor()) << "a clicked headline follows the editor's size";
        }
        if (c.tool == kBodyTextTool) {
            EXPECT_EQ(gTextContainerObject, h);
        }
        EXPECT_EQ(gTextEditorCommandPending, c.tool == kShapeTool ? 0 : 1) << "the text tools open the editor";
    }
    // A body-text click that drags nothing makes no panel (it opens the editor on the
    // active text).
    CloseCocoaTextEditor(true);
    choose(kBodyTextTool);
    gTextEditorCommandPending = 0;
    auto panels = [this] {
        int n = 0;
        for (ObjectRecHandle h : objects())
            n += lv::panel_data(h) != nullptr;
        return n;
    };
    const int before = panels();
    lv::input::mouse_down(global({ 600, 100 }));
    lv::input::mouse_up(global({ 600, 100 }));
    for (int pass = 0; pass < 10 && lv::input::pending() > 0; ++pass)
        RunEventLoopPass(0);
    EXPECT_EQ(panels(), before);
}

// A user who waits between two drags: the second is made when the wait is over.
TEST_F(ContentClicks, ADragAfterALongPauseIsStillMade)
{
    choose(kShapeTool, kRectangleVariant);
    lv::input::pause(30.0);
    drag({ 100, 100 }, { { 150, 160 }, { 200, 250 } });
    lv::input::pause(90.0);
    choose(kShapeTool, kOvalVariant);
    drag({ 300, 100 }, { { 340, 160 }, { 380, 220 } });
    EXPECT_EQ(lv::input::pending(), 0u);
    ASSERT_EQ(objects().size(), 2u);
    EXPECT_TRUE(same((*gTopObjectHandle)->rect, { 300, 100, 380, 220 })) << str((*gTopObjectHandle)->rect);
}

TEST_F(ContentClicks, LookingAroundLeavesTheDocumentUnchanged)
{
    const SInt32 zoom = scroller(m_doc)->wZoomPercent;
    for (SInt32 tool : { kHandTool, kZoomInTool }) {
        choose(tool);
        gFileIsDirty = 0;
        drag({ 200, 200 }, { { 180, 170 }, { 150, 150 } });
        EXPECT_EQ(gFileIsDirty, 0) << "tool " << tool;
    }
    EXPECT_GT(scroller(m_doc)->wZoomPercent, zoom) << "the magnifier did zoom";
}

TEST_F(ContentClicks, ANewRectangleAndTextTakeTheFirstLibraryStyle)
{
    choose(kShapeTool, kRectangleVariant);
    drag({ 80, 80 }, { { 150, 200 }, { 200, 300 } });
    choose(kHeadlineTextTool);
    lv::input::mouse_down(global({ 260, 80 }));
    lv::input::mouse_up(global({ 260, 80 }));
    for (int pass = 0; pass < 10 && lv::input::pending() > 0; ++pass)
        RunEventLoopPass(0);
    const std::vector<ObjectRecHandle> made = objects();
    ASSERT_EQ(made.size(), 2u);
    for (ObjectRecHandle h : made) {
        const StyleRecord& style = lv::styled_prefix(h)->style;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(style.styleName + 1), style.styleName[0]), "Ocean Blue");
        EXPECT_NE(style.mainFill, 0) << "a visible fill, never every part off";
    }
    InvalidateWindowContent(m_doc->wWindow);
    run();
    // On a real display (QT_QPA_PLATFORM=xcb under Xvfb) the window as the screen shows it.
    const WindowRef window = WindowOfBlock(m_doc);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    if (!lv::grab_window_pixels(window, pixels, width, height)) {
        ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    }
    lv::test::write_png(lv::test::test_output_dir() + "/new-objects.png",
        lv::test::ImageView { pixels.data(), width, height, width });
    // The rectangle's inside shows the style's blue, not black.
    const Point inside = global({ 140, 190 });
    Rect frame;
    GetWindowBounds(window, kWindowStructureRgn, &frame);
    const int x = inside.h - frame.left, y = inside.v - frame.top;
    ASSERT_TRUE(x >= 0 && y >= 0 && x < width && y < height);
    const UInt32 p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    EXPECT_GT(int(p & 0xFF), int((p >> 16) & 0xFF) + 40) << std::hex << p << ": blue over red";
}

// The shape table decides what a creation drag makes: a circle preset gives circle texts
// and panels (kinds 7 and 10), a straight one texts and panels (8 and 9) whose envelope
// is the preset fitted into the dragged rectangle.
TEST_F(ContentClicks, ShapePresetsDecideTheNewObjectsKindAndEnvelope)
{
    struct Case {
        SInt16 preset;
        SInt32 tool;
        unsigned kind;
    } const cases[] = {
        { 18, kShapeTool, kCirclePanelObject },
        { 18, kHeadlineTextTool, kCircleTextObject },
        { 1, kShapeTool, kPanelObject },
        { 1, kHeadlineTextTool, kTextObject },
    };
    SInt16 row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.preset) + " tool " + std::to_string(c.tool));
        gCurShapeIndex = c.preset;
        choose(c.tool);
        gTextEditorCommandPending = 0;
        const Point from { SInt16(80 + 150 * row), 100 }, to { SInt16(200 + 150 * row), 300 };
        ++row;
        lv::input::mouse_down(global(from));
        lv::input::mouse_move(global(to));
        lv::input::mouse_up(global(to));
        for (int pass = 0; pass < 10 && lv::input::pending() > 0; ++pass)
            RunEventLoopPass(0);
        ObjectRecHandle h = gTopObjectHandle;
        gTextEditorCommandPending = 0;
        ASSERT_TRUE(h && *h);
        EXPECT_EQ((*h)->type(), c.kind);
        const DistortionRec& shape = lv::styled_prefix(h)->shape;
        EXPECT_EQ(shape.IsCircleRec != 0, IsCircleShapePreset(c.preset));
        EXPECT_TRUE(shape.customized) << "the preset was applied";
        if (c.preset == 1) {
            EXPECT_TRUE(shape.curveTop && shape.curveBottom) << "the arch keeps its curved edges";
            EXPECT_LT(shape.topCtlPt1.v, shape.topPt1.v) << "the arch preset raises the top edge";
        }
        if (c.preset == 1 && c.tool == kShapeTool) {
            EXPECT_EQ(shape.topPt1.h, from.h) << "fitted into the dragged rectangle";
            EXPECT_EQ(shape.botPt2.v, to.v);
        }
    }
    gCurShapeIndex = 0;
}

// A drag too small for one point of the page at 800 percent makes nothing and tells the
// user; the same drag at 100 percent makes a panel.
TEST_F(ContentClicks, DragsBelowTheMinimumSizeMakeNothing)
{
    EXPECT_EQ(MinimumObjectSize(100), 1);
    EXPECT_EQ(MinimumObjectSize(800), 8);
    EXPECT_EQ(MinimumObjectSize(25), 1);
    lv::test::send_window_command(m_doc, ZoomCommandForPercent(800));
    run();
    choose(kShapeTool);
    const std::size_t before = objects().size();
    lv::input::mouse_down(global({ 200, 200 }));
    lv::input::mouse_move(global({ 203, 240 }));
    lv::input::mouse_up(global({ 203, 240 }));
    for (int pass = 0; pass < 10 && lv::input::pending() > 0; ++pass)
        RunEventLoopPass(0);
    EXPECT_EQ(objects().size(), before) << "3 pixels at 800 percent are less than a point";
    // The user is told why (after the current event).
    while (lv::take_pending_cocoa_alert() != 0) { }
    const Rect tiny { 10, 10, 13, 50 };
    EXPECT_FALSE(CheckRectMinimumSize(&tiny, MinimumObjectSize(800), true));
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 411);
    EXPECT_TRUE(CheckRectMinimumSize(&tiny, MinimumObjectSize(100), true));
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 0);
    lv::test::send_window_command(m_doc, ZoomCommandForPercent(100));
    run();
    choose(kShapeTool);
    lv::input::mouse_down(global({ 200, 200 }));
    lv::input::mouse_move(global({ 203, 240 }));
    lv::input::mouse_up(global({ 203, 240 }));
    for (int pass = 0; pass < 10 && lv::input::pending() > 0; ++pass)
        RunEventLoopPass(0);
    EXPECT_EQ(objects().size(), before + 1);
}

// Control-click on an object shows the object menu checked for it; a render level chosen
// there becomes the object's.
TEST_F(ContentClicks, ControlClickShowsTheObjectMenu)
{
    choose(kShapeTool);
    drag({ 100, 100 }, { { 150, 200 }, { 200, 300 } });
    ASSERT_EQ(objects().size(), 1u);
    ObjectRecHandle h = gTopObjectHandle;
    choose(kMoverTool);
    const Rect before = (*h)->rect;
    lv::input::menu_choice(kObjectPaletteMenuID, 4);
    drag({ 150, 200 }, { { 160, 240 } }, { kVK_Control });
    EXPECT_EQ((*h)->overSampleRate(), 3u) << "item 4 is render level 3";
    EXPECT_TRUE(same((*h)->rect, before)) << "the menu took the click: nothing moved";
    // Shown again (and left without a choice), the menu has the object's level checked.
    lv::input::menu_choice(kObjectPaletteMenuID, 0);
    drag({ 150, 200 }, { { 160, 240 } }, { kVK_Control });
    MenuRef menu = gPopupMenus[kObjectPopupMenuSlot];
    ASSERT_TRUE(menu);
    CharParameter mark = 0;
    GetItemMark(menu, 4, &mark);
    EXPECT_NE(mark, 0);
    GetItemMark(menu, 2, &mark);
    EXPECT_EQ(mark, 0);
    EXPECT_EQ((*h)->overSampleRate(), 3u);
    // Without Control the same press drags the object.
    drag({ 150, 200 }, { { 160, 240 } });
    EXPECT_EQ((*h)->rect.left, before.left + 40);
}


// A click on the page view's scroll bar is the scroll bar's to track: a tap there (its
// release come with its press) pages once, as a click at a hand's pace does, and is not
// taken for a click of the page that ends with its release.
TEST_F(ContentClicks, ATapOnTheScrollBarPagesOnceAsAHeldClickDoes)
{
    ControlRef bar = scroller(m_doc)->wVertScrollBar;
    ASSERT_TRUE(bar);
    WindowRef window = WindowOfBlock(m_doc);
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
    HIRect frame {};
    HIViewGetFrame(bar, &frame);
    HIViewConvertRect(&frame, HIViewGetSuperview(bar), content);
    Rect bounds {};
    GetWindowBounds(window, kWindowContentRgn, &bounds);
    // In the track below the thumb, above the down arrow.
    const Point at { SInt16(bounds.top + frame.origin.y + frame.size.height - 40),
        SInt16(bounds.left + frame.origin.x + frame.size.width / 2) };
    SInt32 steps[2] {};
    for (int tap = 0; tap < 2; ++tap) {
        SInt32 h = 0, before = 0, after = 0;
        ReadScrollerControlValues(scroller(m_doc), &h, &before);
        lv::input::mouse_down(at);
        if (!tap)
            lv::input::pause(0.1); // shorter than the wait before the track repeats
        lv::input::mouse_up(at);
        // A release gone astray leaves the track paging on its own until Escape.
        lv::input::pause(1.0);
        lv::input::key_down(kVK_Escape);
        lv::input::key_up(kVK_Escape);
        run();
        ReadScrollerControlValues(scroller(m_doc), &h, &after);
        steps[tap] = after - before;
    }
    EXPECT_NE(steps[0], 0) << "the held click paged";
    EXPECT_EQ(steps[1], steps[0]) << "the tap pages as far as the held click";
}

}
