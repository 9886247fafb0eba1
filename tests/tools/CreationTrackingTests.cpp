// The creation drags, the line tool, the hand and the magnifier, driven by scripted
// drags in a real document window.
#include "ToolTestSupport.h"

#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/Undo.h"
#include "paths/PathEngineState.h"
#include "paths/PathRecords.h"
#include "platform/core/FixMath.h"
#include "paths/PolygonShape.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/menus/EditCommands.h"
#include "shell/menus/MenuBar.h"
#include "shell/pageview/PageViewClicks.h"
#include "shell/pageview/PageZoom.h"
#include "support/ImagePredicate.h"
#include "tools/CreationTracking.h"
#include "cocoa/CocoaController.h"
#include "model/SizeLimits.h"
#include "panels/GlyphToolState.h"
#include "platform/appkit/AttributedString.h"
#include "platform/files/Bundle.h"
#include "postscript/CustomPathLibrary.h"
#include "postscript/EPSPathReader.h"
#include "tools/OverlayWindow.h"
#include "tools/SelectionTracking.h"
#include "tools/TrackingSupport.h"
#include "shell/menus/WindowCommands.h"
#include "cocoa/text/ContainerShapeTable.h"
#include "model/ActiveObject.h"
#include "model/ObjectDeletion.h"
#include "palettes/shapes/CornerPalette.h"
#include "palettes/objects/ObjectPaletteMenu.h"
#include "palettes/ToolGestures.h"
#include "palettes/ToolPalette.h"
#include "paths/ShapeOutlines.h"
#include "shell/pageview/CreationFromDrags.h"
#include "paths/ShapePresets.h"
#include "shell/pageview/Rulers.h"
#include "model/CurrentDocument.h"

#include <cstring>

namespace {

using lv::test::equal_rect;

struct CreationTracking : lv::test::ToolTest { };

// The object menu's Duplicate (menu 166).
constexpr MenuItemIndex kObjectMenuDuplicateItem = 16;

TEST_F(CreationTracking, ShapeDragsLeaveTheFrameAndTheShapeKind)
{
    struct Case {
        SInt32 tool, variant;
        std::initializer_list<UInt16> keys;
        Point to;
        Rect expected;
        SInt32 shapeKind;
    } cases[] = {
        { kShapeTool, kRectangleVariant, {}, { 130, 180 }, { 100, 100, 130, 180 }, 0 },
        { kShapeTool, kOvalVariant, {}, { 180, 140 }, { 100, 100, 180, 140 }, 2 },
        { kShapeTool, kPolygonVariant, {}, { 60, 40 }, { 60, 40, 100, 100 }, 3 }, // up and left
        { kShapeTool, kStarVariant, {}, { 150, 150 }, { 100, 100, 150, 150 }, 5 },
        { kShapeTool, kRectangleVariant, { kVK_Shift }, { 130, 180 }, { 100, 100, 180, 180 }, 0 }, // 30 x 80: a square
        { kHeadlineTextTool, kOvalVariant, {}, { 130, 400 }, { 100, 100, 130, 400 }, 0 }, // text frames are rectangles
        { kPlaceTool, kRectangleVariant, {}, { 300, 250 }, { 100, 100, 300, 250 }, 0 },
    };
    for (const Case& c : cases) {
        gCurrentTool = c.tool;
        gCurrentShapeVariant = c.variant;
        gCurPanelShapeKind = 99;
        press_and_script({ 100, 100 }, { { SInt16((100 + c.to.v) / 2), SInt16((100 + c.to.h) / 2) }, c.to }, c.keys);
        EXPECT_EQ(TrackCreationDrag(window(), nullptr, local({ 100, 100 })), noErr);
        release_keys();
        EXPECT_TRUE(equal_rect(gFeedbackRect, c.expected)) << gFeedbackRect << " expected " << c.expected;
        EXPECT_EQ(gCurPanelShapeKind, c.shapeKind) << "tool " << c.tool << " variant " << c.variant;
        EXPECT_EQ(gCurrentShapeVariant, c.variant) << "a text drag gives the variant back";
        EXPECT_EQ(gOverlayTrackingActive, 0);
        // The object the dispatcher makes from the frame sits where it was dragged.
        ASSERT_EQ(NewObject(gFeedbackRect, kPanelObject, nullptr, true, 0), 1);
        EXPECT_TRUE(equal_rect((*gTopObjectHandle)->rect, c.expected)) << (*gTopObjectHandle)->rect;
    }
}

TEST_F(CreationTracking, StarToolMakesTheStarOfItsSettings)
{
    // The star tool's settings (tween, spikes, percentage, wacky, inner, outer, kind) give
    // the star the drag outlines and the panel made from it, whatever the library's star.
    struct Case {
        SInt16 settings[kStarSettingCount];
        UInt8 spikes;
    } const cases[] = {
        { { 0, 5, 55, 0, 1, 1, 0 }, 5 },
        { { 836, 12, 47, 29, 1, 1, 5 }, 12 },
        { { 0, 7, 30, 40, 100, 100, 5 }, 8 }, // a wacky star has an even spike count
    };
    int n = 0;
    for (const Case& c : cases) {
        std::copy(std::begin(c.settings), std::end(c.settings), gStarSettings);
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kShapeTool;
        gCurrentShapeVariant = kStarVariant;
        const Point from { 60, SInt16(60 + 170 * n) }, to { 220, SInt16(220 + 170 * n) };
        press_and_script(from, { to });
        HandlePageViewContentClick(local(from), nullptr, m_doc);
        ObjectRecHandle star = gTopObjectHandle;
        ASSERT_TRUE(star);
        const PanelObjectData* p = lv::panel_data(star);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->panelShapeKind, 5);
        EXPECT_EQ(p->style.numOfSpikes, c.spikes) << n;
        EXPECT_EQ(p->style.spikePerCent, UInt8(c.settings[kStarSettingPercent])) << n;
        EXPECT_EQ(p->style.starTweenData.tweenIndex(), unsigned(c.settings[kStarSettingTween])) << n;
        EXPECT_EQ(p->style.starTweenData.spikeWackyPercent, SInt8(c.settings[kStarSettingWacky])) << n;
        EXPECT_EQ(p->style.starTweenData.innerPointiness, UInt8(c.settings[kStarSettingInner])) << n;
        EXPECT_EQ(gStarSettings[kStarSettingKind], 5) << "the settings name the star's panel kind";
        EXPECT_EQ(gCurrentTool, kMoverTool) << "the tool gives the page back to the mover";
        lv::test::paint_for_look(star);
        ++n;
    }
    std::vector<UInt32> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, h));
    lv::test::write_png(lv::test::test_output_dir() + "/stars.png", { pixels.data(), w, h, w });
}

TEST_F(CreationTracking, ArcToolMakesACirclePanelOfTheArcSettings)
{
    // Arc settings (start, extent, thickness, kind) and what the circle panel made from a
    // 100 x 40 drag holds: a square frame, the arc of the settings (an empty arc becomes
    // a half band from 12 o'clock; a band is at least thickness / 125 degrees long).
    struct Case {
        SInt16 start, extent, thickness;
        SInt32 kind;
        SInt16 wantStart, wantExtent;
        SInt32 wantKind;
    } const cases[] = {
        { 225, 270, 3000, 0, 225, 270, 0 },
        { 30, 0, 3000, 0, 0, 180, 2 },
        { 90, 10, 5000, 2, 90, 40, 2 },
        { 90, 10, 5000, 5, 90, 10, 0 },
    };
    int n = 0;
    for (const Case& c : cases) {
        gArcStartAngle = c.start;
        gArcExtent = c.extent;
        gArcThickness = c.thickness;
        gCurPanelShapeKind = c.kind;
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kShapeTool;
        gCurrentShapeVariant = kArcVariant;
        const Point from { SInt16(60 + 130 * (n / 2)), SInt16(60 + 170 * (n % 2)) };
        const Point to { SInt16(from.v + 40), SInt16(from.h + 100) };
        press_and_script(from, { to });
        HandlePageViewContentClick(local(from), nullptr, m_doc);
        ObjectRecHandle arc = gTopObjectHandle;
        ASSERT_TRUE(arc);
        EXPECT_EQ(lv::kind_of(arc), kCirclePanelObject) << n;
        const PanelObjectData* p = lv::panel_data(arc);
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->shape.IsCircleRec);
        EXPECT_EQ(p->shape.topPt1.v, c.wantStart) << n;
        EXPECT_EQ(p->shape.topPt1.h, c.wantExtent) << n;
        EXPECT_EQ(p->shape.topPt2.v, c.thickness) << n;
        EXPECT_EQ(p->panelShapeKind, c.wantKind) << n;
        const Rect r = (*arc)->rect;
        EXPECT_EQ(r.right - r.left, r.bottom - r.top) << "square: " << r;
        lv::test::paint_for_look(arc);
        ++n;
    }
    std::vector<UInt32> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, h));
    lv::test::write_png(lv::test::test_output_dir() + "/arcs.png", { pixels.data(), w, h, w });
}

// The bounds of a panel's stored path (of its outline, not of its control points), in
// page points, and its node count.
struct PathExtent {
    double left = 0, top = 0, right = 0, bottom = 0;
    int nodes = 0;
};
PathExtent stored_path_extent(ObjectRecHandle h)
{
    auto record = TypedHandle<CustomPathRecord>((*h)->customPathHandle);
    if (!record)
        return {};
    const MyFixedRect& b = (*record)->bounds;
    return { Fix2X(b.left), Fix2X(b.top), Fix2X(b.right), Fix2X(b.bottom), (*record)->nodeCount };
}

TEST_F(CreationTracking, CustomPanelAndGlyphDragsMakePanelsShapedByTheirPaths)
{
    // The shape files of the bundle and a glyph of the shared glyph-path font shape the
    // frame the drag shows and the panel made from it; the path that supplied the outline
    // is gone afterwards, and the glyph tool's state is as it was before the drag.
    const std::optional<NSFont> font = NSFont::named("DejaVu Sans", 100.0);
    ASSERT_TRUE(font);
    struct Case {
        SInt32 variant;
        UInt32 shape; // custom path number, or glyph
        Point from, to;
    } const cases[] = {
        { kCustomPanelVariant, 0, { 40, 40 }, { 200, 240 } },     // cloud
        { kCustomPanelVariant, 18, { 40, 260 }, { 200, 420 } },   // hearts
        { kCustomPanelVariant, 29, { 40, 440 }, { 180, 580 } },   // spiral
        { kCustomPanelVariant, 40, { 260, 40 }, { 400, 200 } },   // past the table: the first
        { kGlyphVariant, 36, { 260, 260 }, { 420, 400 } },        // a capital in DejaVu Sans
        { kGlyphVariant, 3, { 260, 440 }, { 400, 560 } },         // a space: no outline
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        ZQController::setSharedFontForGlyphPaths(&*font);
        gGlyphToolGlyph = UInt16(c.variant == kGlyphVariant ? c.shape : 40);
        gGlyphToolPresetIndex = 4;
        gCustomPathIndex = c.variant == kCustomPanelVariant ? c.shape : 0;
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kShapeTool;
        gCurrentShapeVariant = c.variant;
        const SInt32 before = CountObjects();
        press_and_script(c.from, { { SInt16((c.from.v + c.to.v) / 2), SInt16((c.from.h + c.to.h) / 2) }, c.to });
        HandlePageViewContentClick(local(c.from), nullptr, m_doc);
        EXPECT_EQ(CountObjects(), before + 1) << "one panel, and the path of the drag purged";
        ObjectRecHandle made = gTopObjectHandle;
        ASSERT_TRUE(made);
        EXPECT_FALSE((*made)->deleted());
        const PanelObjectData* p = lv::panel_data(made);
        ASSERT_TRUE(p);
        const bool shaped = !(c.variant == kGlyphVariant && c.shape == 3);
        EXPECT_EQ(p->panelShapeKind, shaped ? 10 : 0);
        const PathExtent e = stored_path_extent(made);
        if (shaped) {
            // The outline fills the dragged frame.
            EXPECT_GT(e.nodes, 8);
            EXPECT_NEAR(e.left, c.from.h, 1.0);
            EXPECT_NEAR(e.top, c.from.v, 1.0);
            EXPECT_NEAR(e.right, c.to.h, 1.0);
            EXPECT_NEAR(e.bottom, c.to.v, 1.0);
        } else {
            EXPECT_EQ(e.nodes, 0) << "a glyph without an outline makes a plain panel";
        }
        EXPECT_TRUE(equal_rect((*made)->rect, { c.from.v, c.from.h, c.to.v, c.to.h })) << (*made)->rect;
        EXPECT_EQ(gCurrentShapeVariant, c.variant);
        EXPECT_EQ(gGlyphToolPresetIndex, 4u);
        EXPECT_EQ(gGlyphToolGlyph, c.variant == kGlyphVariant ? c.shape : 40u);
        EXPECT_EQ(ZQController::sharedFontForGlyphPaths() != nullptr, true) << "the shared font is given back";
        lv::test::paint_for_look(made);
        ++n;
    }
    std::vector<UInt32> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, h));
    lv::test::write_png(lv::test::test_output_dir() + "/custom-panels.png", { pixels.data(), w, h, w });
}

TEST_F(CreationTracking, WithoutAChosenFontTheGlyphToolTakesItsPresetsGlyph)
{
    ZQController* controller = ZQController::drawingTextController();
    ASSERT_TRUE(controller);
    controller->loadGlyphToolPresets();
    ZQController::setSharedFontForGlyphPaths(nullptr);
    gGlyphToolPresetIndex = 0;
    gGlyphToolGlyph = 0;
    gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kShapeTool;
    gCurrentShapeVariant = kGlyphVariant;
    press_and_script({ 60, 60 }, { { 160, 200 } });
    HandlePageViewContentClick(local({ 60, 60 }), nullptr, m_doc);
    const PanelObjectData* p = lv::panel_data(gTopObjectHandle);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->panelShapeKind, 10);
    EXPECT_GT(stored_path_extent(gTopObjectHandle).nodes, 8);
    EXPECT_FALSE(HasGlyphPathFont()) << "the tool's state is as it was before the drag";
    EXPECT_EQ(gGlyphToolGlyph, 0);
}

TEST_F(CreationTracking, ACustomPanelWithoutItsShapeFileIsARectangle)
{
    // An active path object must not lend its shape to a custom panel whose file is missing.
    ResetPathNodeList();
    ASSERT_TRUE(AppendPathNodeWithFlags(Long2Fix(300), Long2Fix(300), kPathMove, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(Long2Fix(350), Long2Fix(320), kPathLine, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(Long2Fix(320), Long2Fix(380), kPathLine, 0));
    ASSERT_TRUE(NewPathObject());
    lv::set_bundle_directory("/nonexistent");
    gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kShapeTool;
    gCurrentShapeVariant = kCustomPanelVariant;
    press_and_script({ 60, 60 }, { { 160, 200 } });
    HandlePageViewContentClick(local({ 60, 60 }), nullptr, m_doc);
    lv::set_bundle_directory("");
    ObjectRecHandle made = gTopObjectHandle;
    const PanelObjectData* p = lv::panel_data(made);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->panelShapeKind, 0);
    EXPECT_FALSE((*made)->customPathHandle);
    EXPECT_TRUE(equal_rect((*made)->rect, { 60, 60, 160, 200 })) << (*made)->rect;
}

TEST_F(CreationTracking, AControlClickOffersTheContextMenuInsteadOfAnObject)
{
    if (!GetMenuHandle(kEditMenuID))
        BuildMenus();
    gCurrentTool = gEffectiveTool = kShapeTool;
    gCurrentShapeVariant = kRectangleVariant;
    // An empty page has no menu: the drag makes its frame.
    press_and_script({ 100, 100 }, { { 150, 150 } }, { kVK_Control });
    EXPECT_EQ(TrackCreationDrag(window(), nullptr, local({ 100, 100 })), noErr);
    release_keys();
    EXPECT_TRUE(equal_rect(gFeedbackRect, { 100, 100, 150, 150 })) << gFeedbackRect;
    // An empty page with a guide under the click: the guide takes the Control-click (it
    // is dragged to where the mouse is let go) and nothing is made.
    ClearAllGuides();
    gGuidesAreVisible = 1;
    gHorGuides[0] = 120;
    ScaleGuidesToZoom();
    press_and_script({ 120, 100 }, { { 150, 110 }, { 170, 110 } }, { kVK_Control });
    EXPECT_EQ(TrackCreationDrag(window(), nullptr, local({ 120, 100 })), eventNotHandledErr);
    release_keys();
    EXPECT_EQ(gHorGuidesZoomed[0], 170) << "the guide followed the mouse";
    EXPECT_EQ(CountObjects(), 0);
    gGuidesAreVisible = 0;
    ClearAllGuides();
    // With an object the object menu comes instead; a chosen command (its Duplicate) ends
    // the click.
    make_panel({ 300, 300, 350, 350 });
    lv::input::menu_choice(kObjectPaletteMenuID, kObjectMenuDuplicateItem);
    press_and_script({ 100, 100 }, { { 150, 150 } }, { kVK_Control });
    HandlePageViewContentClick(local({ 100, 100 }), nullptr, m_doc);
    release_keys();
    EXPECT_EQ(CountObjects(), 2) << "the duplicate, and no new shape";
    EXPECT_EQ(gOverlayTrackingActive, 0);
}

TEST_F(CreationTracking, ACreationClickWithoutDragIsEmptyAtTheClick)
{
    gCurrentTool = kShapeTool;
    press_and_script({ 80, 90 }, {});
    EXPECT_EQ(TrackCreationDrag(window(), nullptr, local({ 80, 90 })), noErr);
    EXPECT_TRUE(equal_rect(gFeedbackRect, { 80, 90, 80, 90 })) << gFeedbackRect;
}

TEST_F(CreationTracking, LineToolMakesASelectedPathFromItsEnds)
{
    gCurrentTool = kLineTool;
    lv::input::set_mouse(global({ 50, 60 }));
    press_and_script({ 50, 60 }, { { 80, 100 }, { 110, 160 } });
    EXPECT_EQ(TrackLineTool(window(), nullptr), eventNotHandledErr);
    ASSERT_TRUE(gTopObjectHandle);
    ObjectRecHandle line = gTopObjectHandle;
    EXPECT_TRUE((*line)->active());
    ASSERT_TRUE((*line)->customPathHandle);
    // In point editing: the working list holds a move and one curve whose control points
    // lie on the ends.
    struct Node {
        UInt16 kind;
        SInt16 v, h;
    } const expected[] = { { kPathMove, 50, 60 }, { kPathControl1, 50, 60 }, { kPathControl2, 110, 160 },
        { kPathCurveEnd, 110, 160 } };
    ASSERT_EQ(CountPathNodes(), 4);
    SInt32 n = FirstPathNode();
    for (const Node& e : expected) {
        const PathNode* node = GetPathNode(n);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->kind, e.kind);
        EXPECT_NEAR(Fix2X(node->v), e.v, 0.01);
        EXPECT_NEAR(Fix2X(node->h), e.h, 0.01);
        n = PathNodeNext(n);
    }
    EXPECT_EQ(gFileIsDirty, 1);

    // One that ends where it began, and one cancelled with Escape, make nothing.
    ObjectRecHandle before = gTopObjectHandle;
    press_and_script({ 200, 200 }, { { 230, 230 }, { 200, 200 } });
    TrackLineTool(window(), nullptr);
    EXPECT_EQ(gTopObjectHandle, before);
    lv::input::mouse_down(global({ 200, 200 }));
    EventRecord e {};
    while (GetNextEvent(lv::test::kInputMask, &e) && e.what != mouseDown) { }
    lv::input::mouse_move(global({ 260, 260 }));
    lv::input::key_down(kVK_Escape, 0x1B);
    lv::input::mouse_up(global({ 260, 260 }));
    TrackLineTool(window(), nullptr);
    EXPECT_EQ(gTopObjectHandle, before);
}

TEST_F(CreationTracking, HandScrollsByTheOffsetFromTheMouseDownOnly)
{
    ScalingScrollerData* data = lv::test::scroller(m_doc);
    const SInt32 h0 = data->wCurHVal, v0 = data->wCurVVal;
    gCurrentTool = kHandTool;
    lv::input::set_mouse(global({ 200, 200 }));
    lv::input::mouse_down(global({ 200, 200 }));
    EventRecord e {};
    while (GetNextEvent(lv::test::kInputMask, &e) && e.what != mouseDown) { }
    // Global points: the window does not move with the page it scrolls.
    const Point start = global({ 200, 200 });
    lv::input::mouse_move({ SInt16(start.v - 10), SInt16(start.h - 15) });
    lv::input::mouse_move({ SInt16(start.v - 20), SInt16(start.h - 30) });
    // Resting away from the start: repeated reports must not scroll again.
    for (int i = 0; i < 5; ++i) {
        lv::input::pause(0.01);
        lv::input::mouse_move({ SInt16(start.v - 20), SInt16(start.h - 30) });
    }
    lv::input::mouse_up({ SInt16(start.v - 20), SInt16(start.h - 30) });
    EXPECT_EQ(TrackHandTool(window(), nullptr), noErr);
    EXPECT_EQ(data->wCurHVal, h0 + 30);
    EXPECT_EQ(data->wCurVVal, v0 + 20);
}

TEST_F(CreationTracking, MagnifierZoomsToARectangleOrByOneStep)
{
    ScalingScrollerData* data = lv::test::scroller(m_doc);
    struct Case {
        SInt32 tool;
        Point from, to;
        SInt32 startPercent, expected;
    } cases[] = {
        { kZoomInTool, { 100, 100 }, { 102, 140 }, 100, 150 },  // 2 x 40: one step in
        { kZoomInTool, { 100, 100 }, { 100, 100 }, 100, 150 },  // a click: one step in
        { kZoomInTool, { 100, 100 }, { 250, 300 }, 100, 0 },    // the rectangle fills the view
        { kZoomOutTool, { 100, 100 }, { 100, 100 }, 100, 75 },  // one step out
    };
    for (const Case& c : cases) {
        lv::test::send_window_command(m_doc, ZoomCommandForPercent(c.startPercent));
        LayoutDocumentWindowViews(m_doc, true);
        gCurrentTool = c.tool;
        if (c.to.h == c.from.h && c.to.v == c.from.v)
            press_and_script(c.from, {});
        else
            press_and_script(c.from, { c.to });
        SInt32 expected = c.expected;
        if (!expected) {
            GetDocumentContentRect(m_doc->wWindow, &gDocumentContentRect);
            const double fit = std::min(double(gDocumentContentRect.right - gDocumentContentRect.left) / (c.to.h - c.from.h),
                double(gDocumentContentRect.bottom - gDocumentContentRect.top) / (c.to.v - c.from.v));
            expected = ZoomStepAtOrBelow(SInt32((fit + 0.2) * 100));
        }
        TrackMagnifyTool(window(), nullptr, local(c.from));
        EXPECT_EQ(data->wZoomPercent, expected) << "tool " << c.tool << " to " << c.to.v << "," << c.to.h;
    }
}

}

// The rounded rectangle tool makes the panel of its settings: the corner kind (plain 1 and
// 11, S-curve 12 and 13), the corner size the tween index gives and the tween itself,
// whatever panel was active before; the drag's outline is that shape.
TEST_F(CreationTracking, RoundedRectangleDragsMakeThePanelOfTheToolsCorners)
{
    struct Case {
        SInt32 preset; // of the tool's popup
        UInt16 kind;
        bool sCurve;
    } const cases[] = { { 0, 1, false }, { 5, 11, false }, { 9, 12, true }, { 13, 13, true } };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        ApplyRoundRectPreset(c.preset);
        const UInt16 tween = gRoundRectSettings.tweenIndex;
        gRoundRectSettings.value = 0; // stale: the tween gives the corner again
        // A panel of another corner is active: the tool does not take its settings.
        ObjectRecHandle other = make_panel({ 420, 420, 460, 460 });
        if (PanelObjectData* p = lv::panel_data(other))
            p->panelFlags = 77;
        SetActiveObject(other);
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kShapeTool;
        gCurrentShapeVariant = kRoundedRectVariant;
        const Point from { SInt16(40 + 120 * (n / 2)), SInt16(40 + 200 * (n % 2)) };
        const Point to { SInt16(from.v + 100), SInt16(from.h + 160) };
        press_and_script(from, { to });
        HandlePageViewContentClick(local(from), nullptr, m_doc);
        ObjectRecHandle made = gTopObjectHandle;
        const PanelObjectData* p = lv::panel_data(made);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->panelShapeKind, c.kind);
        TweenCornerKeys(tween);
        const UInt8 percent = gRoundRectCornerPercent;
        EXPECT_GT(percent, 0);
        EXPECT_EQ(p->panelFlags & 0xFF, percent) << "the corner size of the tween";
        EXPECT_EQ(p->style.roundRectTweenIndex(), tween);
        EXPECT_EQ(bool(p->style.roundRectsUseSCurveCorners()), c.sCurve);
        EXPECT_TRUE(equal_rect((*made)->rect, { from.v, from.h, to.v, to.h })) << (*made)->rect;
        DeleteObject(other);
        lv::test::paint_for_look(made);
        ++n;
    }
    std::vector<UInt32> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, h));
    lv::test::write_png(lv::test::test_output_dir() + "/rounded-rectangles.png", { pixels.data(), w, h, w });
}

// The drag shows the rounded shape: its feedback outline leaves the corner of the frame
// empty where a plain rectangle's fills it.
struct CornerProbe {
    static inline Point s_corner {};
    static inline int s_covered = -1;
    static void hook(WindowRef w, int)
    {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        if (!lv::render_window_pixels(w, pixels, width, height))
            return;
        s_covered = 0;
        for (int y = s_corner.v + 1; y < s_corner.v + 5; ++y)
            for (int x = s_corner.h + 1; x < s_corner.h + 5; ++x)
                s_covered += pixels[size_t(y * width + x)] != 0xFFFFFFFFu;
    }
};

TEST_F(CreationTracking, TheRoundedRectangleDragShowsItsCorners)
{
    auto corner_coverage = [&](SInt32 variant) {
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kShapeTool;
        gCurrentShapeVariant = variant;
        ApplyRoundRectPreset(3); // large plain corners
        CornerProbe::s_corner = local({ 100, 100 });
        CornerProbe::s_covered = -1;
        lv::set_tracking_pass_hook(&CornerProbe::hook);
        press_and_script({ 100, 100 }, { { 200, 260 } });
        EXPECT_EQ(TrackCreationDrag(window(), nullptr, local({ 100, 100 })), noErr);
        lv::set_tracking_pass_hook(nullptr);
        return CornerProbe::s_covered;
    };
    const int square = corner_coverage(kRectangleVariant);
    const int rounded = corner_coverage(kRoundedRectVariant);
    EXPECT_GT(square, 12) << "the rectangle fills its corner";
    EXPECT_LT(rounded, square / 2) << "the rounded corner leaves it empty";
}

// The drag's feedback seen at its last pass: which corners of the frame (3 pixels in from
// each side) the outline covers, as a bit each: 1 top-left, 2 top-right, 4 bottom-left, 8
// bottom-right. The whole window is kept for a look.
struct FeedbackCorners {
    static inline Rect s_frame {};
    static inline int s_covered = -1;
    static inline std::vector<UInt32> s_pixels;
    static inline int s_width = 0, s_height = 0;
    static void hook(WindowRef w, int)
    {
        if (!lv::render_window_pixels(w, s_pixels, s_width, s_height))
            return;
        const Rect& r = s_frame;
        const Point probes[] = { { SInt16(r.top + 3), SInt16(r.left + 3) }, { SInt16(r.top + 3), SInt16(r.right - 4) },
            { SInt16(r.bottom - 4), SInt16(r.left + 3) }, { SInt16(r.bottom - 4), SInt16(r.right - 4) } };
        s_covered = 0;
        for (int i = 0; i < 4; ++i)
            if (s_pixels[size_t(probes[i].v * s_width + probes[i].h)] != 0xFFFFFFFFu)
                s_covered |= 1 << i;
    }
};

// The oval button's choice picks the whole oval or one of the four half ovals: the drag
// shows that outline (its flat side fills the frame's corners on that side, the whole
// oval none) and the panel made from the frame has that shape. A circle entry of the
// shape table keeps its own outline.
TEST_F(CreationTracking, OvalDragsMakeTheOvalOrHalfOvalOfTheOvalChoice)
{
    struct Case {
        UInt32 choice;
        SInt32 kind;
        int corners;
        const char* name;
    } const cases[] = {
        { 0, kShapeOval, 0, "whole oval" },
        { 1, kShapeHalfOvalBottom, 4 | 8, "standing on the bottom edge" },
        { 2, kShapeHalfOvalTop, 1 | 2, "hanging from the top edge" },
        { 3, kShapeHalfOvalRight, 2 | 8, "against the right side" },
        { 4, kShapeHalfOvalLeft, 1 | 4, "against the left side" },
        { 9, kShapeOval, 0, "a choice the popup does not have" },
    };
    std::vector<UInt32> strip;
    int stripWidth = 0, stripHeight = 0;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyOvalChoice(SInt32(c.choice)); // as the oval button's popup sets it
        gCurShapeIndex = 0;
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kShapeTool;
        gCurrentShapeVariant = kOvalVariant;
        const Point from { SInt16(40 + 130 * (n / 3)), SInt16(40 + 190 * (n % 3)) };
        const Point to { SInt16(from.v + 100), SInt16(from.h + 160) };
        const Point l = local(from), lt = local(to);
        FeedbackCorners::s_frame = { l.v, l.h, lt.v, lt.h };
        FeedbackCorners::s_covered = -1;
        lv::set_tracking_pass_hook(&FeedbackCorners::hook);
        press_and_script(from, { { SInt16(from.v + 50), SInt16(from.h + 80) }, to });
        HandlePageViewContentClick(l, nullptr, m_doc);
        lv::set_tracking_pass_hook(nullptr);
        EXPECT_EQ(FeedbackCorners::s_covered, c.corners) << "the feedback's outline";
        if (c.choice == 3) {
            strip = FeedbackCorners::s_pixels;
            stripWidth = FeedbackCorners::s_width;
            stripHeight = FeedbackCorners::s_height;
        }
        ObjectRecHandle made = gTopObjectHandle;
        const PanelObjectData* p = lv::panel_data(made);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->panelShapeKind, c.kind);
        EXPECT_TRUE(equal_rect((*made)->rect, { from.v, from.h, to.v, to.h })) << (*made)->rect;
        lv::test::paint_for_look(made);
        ++n;
    }
    if (!strip.empty())
        lv::test::write_png(lv::test::test_output_dir() + "/half-oval-feedback.png",
            { strip.data(), stripWidth, stripHeight, stripWidth });
    std::vector<UInt32> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, h));
    lv::test::write_png(lv::test::test_output_dir() + "/ovals.png", { pixels.data(), w, h, w });

    // A circle entry of the shape table is not made into a half oval.
    gOvalChoice = 1;
    gCurPanelShapeKind = 0;
    gShapeDefaults[kArcShapeIndex].IsCircleRec = 1;
    gCurShapeIndex = kArcShapeIndex;
    ASSERT_TRUE(IsCircleShapePreset(gCurShapeIndex));
    press_and_script({ 400, 40 }, { { 460, 120 } });
    EXPECT_EQ(TrackCreationDrag(window(), nullptr, local({ 400, 40 })), noErr);
    EXPECT_EQ(gCurPanelShapeKind, 0);
}

// The new-object defaults of the current container: the variant its frame takes, the
// custom path, the glyph preset (7 for a number past 31) and the arc of the row, which
// becomes the working arc entry.
TEST_F(CreationTracking, ShapeToolDefaultsFollowTheContainersRow)
{
    struct Case {
        SInt32 container, variant;
        UInt32 customPath, glyphPreset;
        SInt16 arcStart, arcExtent;
    } const cases[] = {
        { 3, kRectangleVariant, 99, 99, 0, 0 },
        { 10, kOvalVariant, 99, 99, 0, 0 },
        { 22, kCustomPanelVariant, 18, 99, 0, 0 },
        { 41, kGlyphVariant, 99, 17, 0, 0 },
        { 19, kArcVariant, 99, 99, 180, 180 },
        { 36, kArcVariant, 99, 99, 180, 90 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container);
        gCurContainerShape = c.container;
        gCustomPathIndex = 99;
        gGlyphToolPresetIndex = 99;
        gCurrentTool = kBodyTextTool;
        LoadShapeToolDefaults();
        EXPECT_EQ(gCurrentTool, kShapeTool);
        EXPECT_EQ(gCurrentShapeVariant, c.variant);
        EXPECT_EQ(gCustomPathIndex, c.customPath);
        EXPECT_EQ(gGlyphToolPresetIndex, c.glyphPreset);
        if (c.variant == kArcVariant) {
            EXPECT_EQ(gCurShapeIndex, kArcShapeIndex);
            EXPECT_EQ(gArcStartAngle, c.arcStart);
            EXPECT_EQ(gArcExtent, c.arcExtent);
            EXPECT_EQ(gArcThickness, 7800);
            EXPECT_EQ(gShapeDefaults[kArcShapeIndex].topPt1.v, c.arcStart);
            EXPECT_EQ(gShapeDefaults[kArcShapeIndex].topPt1.h, c.arcExtent);
            EXPECT_EQ(gCurPanelShapeKind, 0);
        }
    }
    gCurContainerShape = 0;
}

// Body text: a click in a panel (not locked or hidden) puts the text into it without a
// drag; with Option, or away from panels, a frame of the current container's shape is
// dragged and the tool stays the body text tool.
TEST_F(CreationTracking, BodyTextGoesIntoThePanelUnderTheClickOrDragsTheContainersShape)
{
    ObjectRecHandle panel = make_panel({ 200, 200, 300, 400 }, false);
    ObjectRecHandle locked = make_panel({ 40, 400, 140, 560 }, false);
    (*locked)->set_locked(1);
    gCurContainerShape = 10; // an oval container
    gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kBodyTextTool;
    gCurrentShapeVariant = kRectangleVariant;

    press_and_script({ 250, 300 }, { { 280, 380 } });
    EXPECT_EQ(TrackCreationDrag(window(), nullptr, local({ 250, 300 })), noErr);
    EXPECT_TRUE(equal_rect(gFeedbackRect, { 250, 300, 250, 300 })) << gFeedbackRect;
    EXPECT_EQ(gTextContainerObject, panel);
    EXPECT_TRUE((*panel)->active());
    EXPECT_EQ(gCurObjectHandle, panel);
    EXPECT_EQ(gOverlayTrackingActive, 0);
    EXPECT_EQ(gCurrentTool, kBodyTextTool);
    EXPECT_EQ(gCurrentShapeVariant, kRectangleVariant);

    struct Case {
        const char* name;
        Point from, to;
        std::initializer_list<UInt16> keys;
    } const cases[] = {
        { "Option over a panel", { 210, 210 }, { 290, 330 }, { kVK_Option } },
        { "on a locked panel", { 50, 410 }, { 130, 540 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gTextContainerObject = nullptr;
        gCurPanelShapeKind = 99;
        press_and_script(c.from, { c.to }, c.keys);
        EXPECT_EQ(TrackCreationDrag(window(), nullptr, local(c.from)), noErr);
        release_keys();
        EXPECT_TRUE(equal_rect(gFeedbackRect, { c.from.v, c.from.h, c.to.v, c.to.h })) << gFeedbackRect;
        EXPECT_EQ(gTextContainerObject, nullptr);
        EXPECT_EQ(gCurPanelShapeKind, 2) << "the oval of the container";
        EXPECT_EQ(gCurrentTool, kBodyTextTool);
        EXPECT_EQ(gCurrentShapeVariant, kRectangleVariant);
    }
    gCurContainerShape = 0;
}

// The glyph tool makes its outline at the glyph size setting, 85 points until a preset
// gives one.
TEST_F(CreationTracking, GlyphSizeSettingDefaultsTo85)
{
    gGlyphToolSize = 0;
    EXPECT_EQ(GlyphToolSizeSetting(), 85);
    gGlyphToolSize = 40;
    EXPECT_EQ(GlyphToolSizeSetting(), 40);
    gGlyphToolSize = 0;
}

// A shape file's paths placed at a rectangle given in global coordinates over the page
// view: the new object's top-left lies at the page point under the rectangle's corner,
// at 100 and at 200 percent; the document is changed and the placed bounds are kept.
TEST_F(CreationTracking, EPSPathsArePlacedUnderTheirGlobalRectangle)
{
    const std::string triangle = "%!PS-Adobe-3.0\r%%EndSetup\r0 0 m 100 0 l 50 80 l f\r";
    for (SInt32 zoom : { 100, 200 }) {
        SCOPED_TRACE(zoom);
        lv::test::send_window_command(m_doc, ZoomCommandForPercent(zoom));
        MakeDocumentCurrent(m_doc, true);
        const Point page { 150, 120 };
        const Point at = lv::page_to_window(m_doc, page);
        Rect content {};
        GetWindowBounds(window(), kWindowContentRgn, &content);
        const Rect global { SInt16(at.v + content.top), SInt16(at.h + content.left), SInt16(at.v + content.top + 40),
            SInt16(at.h + content.left + 40) };
        Handle text = NewHandle(Size(triangle.size()));
        ASSERT_TRUE(text);
        std::memcpy(*text, triangle.data(), triangle.size());
        gFileIsDirty = 0;
        const SInt32 before = CountObjects();
        PlaceEPSPathsInRect(text, &global);
        ASSERT_EQ(CountObjects(), before + 1);
        ObjectRecHandle made = gTopObjectHandle;
        EXPECT_NEAR((*made)->actualRect.left, page.h, 1);
        EXPECT_NEAR((*made)->actualRect.top, page.v, 1);
        EXPECT_NEAR((*made)->actualRect.right - (*made)->actualRect.left, 100, 2) << "its own size in points";
        EXPECT_TRUE(equal_rect(gPlacementRect, (*made)->totalImageRect));
        EXPECT_TRUE(gFileIsDirty);
        // Text without a path makes nothing and changes nothing.
        const std::string empty = "%!PS-Adobe-3.0\r%%EndSetup\r";
        SetHandleSize(text, Size(empty.size()));
        std::memcpy(*text, empty.data(), empty.size());
        PlaceEPSPathsInRect(text, &global);
        EXPECT_EQ(CountObjects(), before + 1);
        DisposeHandle(text);
    }
}
