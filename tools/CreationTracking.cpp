#include "tools/CreationTracking.h"

#include "cocoa/CocoaServices.h"
#include "foundation/ScopedChange.h"
#include "foundation/geometry/FixedPoint.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ActiveObject.h"
#include "model/ObjectList.h"
#include "model/SizeLimits.h"
#include "paths/PathEngineState.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/PolygonShape.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/ShapeOutlines.h"
#include "palettes/PaletteServices.h"
#include "panels/PanelServices.h"
#include "platform/core/FixMath.h"
#include "platform/toolbox/Cursors.h"
#include "postscript/EPSPathReader.h"
#include "postscript/CustomPathLibrary.h"
#include "render/OutlinePathsCG.h"
#include "render/SelectionServices.h"
#include "shell/pageview/CreationFromDrags.h"
#include "foundation/Keyboard.h"
#include "shell/pageview/PageViewContextMenu.h"
#include "shell/pageview/PageViewLayout.h"
#include "shell/pageview/Rulers.h"
#include "shell/pageview/ScalingScroller.h"
#include "paths/ShapePresets.h"
#include "model/WindowTable.h"
#include "shell/pageview/PageViewEvents.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleSettingsRules.h"
#include "tools/OverlayWindow.h"
#include "tools/PathPointSelection.h"
#include "tools/SelectionTracking.h"
#include "tools/state/ToolState.h"
#include "tools/TrackingSupport.h"

#include <algorithm>
#include <cstdlib>

namespace {

ScalingScrollerData* scroller_of(WindowControlBlock* block)
{
    return block && block->wWindowKind == kDocumentWindowKind
        ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)
        : nullptr;
}

// The star tool's settings become the current star settings, which the outline builder
// draws and the new panel takes into its style.
void load_star_settings()
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    gStarSettings[kStarSettingKind] = 5;
    s.numOfSpikes = UInt8(std::clamp<SInt16>(gStarSettings[kStarSettingSpikes], 3, 100));
    s.spikePerCent = UInt8(std::clamp<SInt16>(gStarSettings[kStarSettingPercent], 1, 99));
    s.spikeWackyPercent = SInt8(std::clamp<SInt16>(gStarSettings[kStarSettingWacky], -100, 100));
    s.innerPointiness = UInt8(std::clamp<SInt16>(gStarSettings[kStarSettingInner], 1, 100));
    s.outerPointiness = UInt8(std::clamp<SInt16>(gStarSettings[kStarSettingOuter], 1, 100));
    s.starInnerSharpness = FixRatio(s.innerPointiness, 100);
    s.starOuterSharpness = FixRatio(s.outerPointiness, 100);
    SetStarTween(SInt16(std::clamp<SInt16>(gStarSettings[kStarSettingTween], 0, kStarTweenRange - 1)));
}

// The arc tool's settings, which a new circle panel takes: an arc of no extent becomes a
// half arc from 12 o'clock drawn as a band (panel kind 2, round ends), any other kind a
// plain arc (0); a band is made at least as long as its thickness allows.
void set_up_arc()
{
    if (gArcExtent < 1) {
        gArcExtent = 180;
        gArcStartAngle = 0;
        gCurPanelShapeKind = 2;
    }
    if (gCurPanelShapeKind != 2)
        gCurPanelShapeKind = 0;
    if (gCurPanelShapeKind == 2 && gArcExtent < gArcThickness / 125)
        gArcExtent = SInt16(gArcThickness / 125);
    gArcExtent = std::clamp<SInt16>(gArcExtent, 1, 360);
}

// Where the path that shapes a custom panel or glyph drag is made, off to the side: only
// its outline is used.
constexpr Rect kPathVariantFrame { 100, 100, 300, 300 };

// The path object just made stays only for the drag: it is active, so that the outline
// builder maps its path into the frame, and marked deleted, so that the purge after the
// creation takes it away.
bool keep_for_drag_only(ObjectRecHandle before)
{
    ObjectRecHandle made = gTopObjectHandle;
    if (!made || !*made || made == before)
        return false;
    (*made)->set_deleted(1);
    return true;
}

// The custom panel variant: the shape file of the current custom panel choice, unless the
// shape table's current entry is a circle, which keeps its own outline.
void set_up_custom_panel()
{
    if (IsCircleShapePreset(gCurShapeIndex))
        return;
    ObjectRecHandle before = gTopObjectHandle;
    if (LoadCustomPathLibrary(nullptr, &kPathVariantFrame) && keep_for_drag_only(before)) {
        gCurPanelShapeKind = kShapePathObject;
        return;
    }
    // Without its shape file the panel is a plain rectangle, not the shape of whatever
    // path happens to be active.
    gCurPanelShapeKind = kShapeEnvelope;
}

// The glyph variant: the current glyph in the shared glyph-path font, at the glyph size
// setting in points (the shared font is at 100).
void set_up_glyph()
{
    gCurPanelShapeKind = kShapeEnvelope;
    // Until a glyph is chosen in a font, the current preset gives the font and the glyph
    // (the glyph tool's state is given back after the drag).
    if (!HasGlyphPathFont())
        SelectGlyphPathFont(true, gGlyphToolGlyph);
    ResetPathNodeList();
    (void)MakeGlyphPathWithSharedFont(); // always 0; an empty list is told by its count
    if (gPathNodeCount > 0) {
        ComputePathBounds();
        const MyFixedRect from { PathBounds.minV, PathBounds.minH, PathBounds.maxV, PathBounds.maxH };
        const Fixed scale = FixRatio(SInt16(GlyphToolSizeSetting()), 100);
        const MyFixedRect to { from.top, from.left, from.top + FixMul(from.bottom - from.top, scale),
            from.left + FixMul(from.right - from.left, scale) };
        if (from.right > from.left && from.bottom > from.top)
            MapPathNodeListRect(&from, &to);
    }
    ObjectRecHandle before = gTopObjectHandle;
    if (gPathNodeCount > 0 && NewPathObject() && keep_for_drag_only(before))
        gCurPanelShapeKind = kShapePathObject;
    ResetPathNodeList();
}

// The rounded rectangle variant: the corner kind, tween and size of the tool's settings
// (kinds 1 and 11 are the plain corners, 12 and 13 the S-curves), unless the shape
// table's current entry is a circle, which keeps its own outline.
void set_up_round_rect()
{
    if (IsCircleShapePreset(gCurShapeIndex))
        return;
    const UInt16 kind = gRoundRectSettings.kind;
    gCurPanelShapeKind = kind;
    gRoundRectTweenIndex = gRoundRectSettings.tweenIndex;
    gRoundRectCornerPercent = UInt8(std::clamp<SInt32>(FixRound(gRoundRectSettings.value), 0, 255));
    gRoundRectUseSCurve = kind == kShapeRoundRect || kind == kShapeRoundRectConcave ? 0 : 1;
    // The tween gives the corner of the loaded index again (a preset sets only the kind and
    // the index), and the palette's value text, redrawn when the palette is up.
    UpdateCornerPalette(gCornerPaletteWindow && IsWindowVisible(gCornerPaletteWindow));
}

// The oval variant: the whole oval, or the half oval of the oval button's choice, unless
// the shape table's current entry is a circle, which keeps its own outline.
void set_up_oval()
{
    if (IsCircleShapePreset(gCurShapeIndex))
        return;
    switch (gOvalChoice) {
    case 1: gCurPanelShapeKind = kShapeHalfOvalBottom; break;
    case 2: gCurPanelShapeKind = kShapeHalfOvalTop; break;
    case 3: gCurPanelShapeKind = kShapeHalfOvalRight; break;
    case 4: gCurPanelShapeKind = kShapeHalfOvalLeft; break;
    default: gCurPanelShapeKind = kShapeOval; break;
    }
}

bool is_path_variant() { return gCurrentShapeVariant == kCustomPanelVariant || gCurrentShapeVariant == kGlyphVariant; }

// The panel shape the variant makes: 0 rectangle, the rounded rectangle's corner kind (1,
// 11, 12 or 13), 2 oval or a half oval (7, 15, 16, 17), 3 polygon, 5 star (with the star
// tool's settings), the arc's 0 or 2, 10 (a path) for the custom panel and the glyph.
void set_up_shape_variant()
{
    switch (gCurrentShapeVariant) {
    case kCustomPanelVariant: set_up_custom_panel(); break;
    case kGlyphVariant: set_up_glyph(); break;
    case kRectangleVariant: gCurPanelShapeKind = 0; break;
    case kRoundedRectVariant:
    case kRoundedRectVariant + 1: set_up_round_rect(); break;
    case kOvalVariant: set_up_oval(); break;
    case kArcVariant: set_up_arc(); break;
    case kPolygonVariant: gCurPanelShapeKind = 3; break;
    case kStarVariant:
        gCurPanelShapeKind = 5;
        load_star_settings();
        break;
    default: break;
    }
}

// The arc band of the arc settings in the square the frame makes (at least 10 by 10), as
// the circle panel made from the frame will have it.
void build_arc_outline(Rect r)
{
    r.right = SInt16(std::max<SInt32>(r.right, r.left + 10));
    r.bottom = SInt16(std::max<SInt32>(r.bottom, r.top + 10));
    SquareUpRect(&r);
    MyFixedRect box {};
    RectToFixedRect(&r, &box);
    DistortionRecF circle {};
    circle.IsCircleRec = 1;
    InitDistortionRecF(&circle, &box);
    lv::ScopedChange kind(gCurShapeKind, gCurPanelShapeKind);
    gArcOutlineRequest = 1;
    BuildShapeOutline(&circle, 1, 1);
    gArcOutlineRequest = 0;
}

// The outline of the current panel shape in the rectangle, into the working path.
void build_creation_outline(Rect r, bool arc)
{
    if (arc) {
        build_arc_outline(r);
    } else {
        // Too small a frame has no outline to show: it is widened as the shape needs.
        if (r.right - r.left < 8)
            r.right = SInt16(r.left + 8);
        if (r.bottom - r.top < 8)
            r.bottom = SInt16(r.top + 8);
        MyFixedRect box {};
        RectToFixedRect(&r, &box);
        DistortionRecF envelope {};
        InitDistortionRecF(&envelope, &box);
        lv::ScopedChange kind(gCurShapeKind, gCurPanelShapeKind);
        lv::ScopedChange radius(gCurCornerRadius, gRoundRectCornerPercent);
        BuildShapeOutline(&envelope, 1, 1);
    }
}

// Fills the outline of the current panel shape in the rectangle (window-local) into the
// overlay, grey and translucent.
void draw_creation_outline(CGContextRef context, Rect r, bool arc)
{
    build_creation_outline(r, arc);
    DrawOutlinePathCG(context, false, false, true, false);
    ResetPathNodeList();
}

// Without Option a body-text click in a panel (unlocked, visible) makes that panel the
// text's container: it becomes the one selected object and the drag is skipped, leaving an
// empty frame at the click.
bool take_panel_under_click(WindowControlBlock* block, Point click)
{
    const Point page = lv::window_to_page(block, click);
    ObjectRecHandle panel = nullptr;
    if (IsKeyDown(kVK_Option) || !FindVisiblePanelAtPoint(page, &panel) || !panel)
        return false;
    SelectAllObjects(false);
    (*panel)->set_active(1);
    SetActiveObject(panel);
    gTextContainerObject = panel;
    gFeedbackRect = { page.v, page.h, page.v, page.h };
    return true;
}

}

void LoadShapeToolDefaults()
{
    gCurrentTool = kShapeTool;
    UInt32 kind = 0, number = 0;
    SInt16 arcStart = 0, arcAngle = 0, arcParameter = 0;
    GetToolObjectDefaults(&kind, &number, nullptr, nullptr, nullptr, &arcStart, &arcAngle, &arcParameter);
    // The current container's row names the shape its frame takes.
    gCurrentShapeVariant = SInt32(kind);
    switch (gCurrentShapeVariant) {
    case kCustomPanelVariant:
        gCustomPathIndex = number;
        break;
    case kGlyphVariant: {
        const SInt32 preset = number <= 31 ? SInt32(number) : 7;
        gGlyphToolPresetIndex = UInt32(preset);
        SelectGlyphToolPresetByIndex(preset);
        SelectGlyphPathFont(true, gGlyphToolGlyph);
        break;
    }
    case kArcVariant: {
        SelectLibraryStyleForTool();
        gCurPanelShapeKind = 0;
        // The arc entry is a circle record of the row's arc, whatever entry the tool's
        // style choice copied into it: a container made from it is a circle panel.
        DistortionRec& entry = gShapeDefaults[kArcShapeIndex];
        entry.IsCircleRec = 1;
        entry.boundsR = { 0, 0, 2500, 2500 };
        entry.topPt1.v = arcStart;
        entry.topPt1.h = arcAngle;
        entry.topPt2.v = arcParameter;
        gArcStartAngle = arcStart;
        gArcExtent = arcAngle;
        gArcThickness = arcParameter;
        gCurShapeIndex = kArcShapeIndex;
        break;
    }
    default:
        break;
    }
}

ContainerCreationState BeginContainerCreation(const Rect& frame)
{
    const ContainerCreationState saved { gCurrentShapeVariant, gCustomPathIndex };
    SaveGlyphToolState();
    LoadShapeToolDefaults();
    if (gCurrentShapeVariant != kArcVariant)
        gCurShapeIndex = 0;
    set_up_shape_variant();
    if (is_path_variant() && gCurPanelShapeKind == kShapePathObject)
        build_creation_outline(frame, false);
    gCurrentTool = kBodyTextTool;
    return saved;
}

void EndContainerCreation(const ContainerCreationState& saved)
{
    gCurrentShapeVariant = saved.variant;
    gCustomPathIndex = saved.customPath;
    RestoreGlyphToolState();
}

OSStatus TrackCreationDrag(WindowRef window, EventRef event, Point click)
{
    WindowControlBlock* block = FindWindowControlBlock(window);
    if (!scroller_of(block))
        return eventNotHandledErr;
    // Control offers the page view's contextual menu instead of a new object.
    if (IsKeyDown(kVK_Control)) {
        SInt32 chosen = 0;
        if (ShowObjectPopupAtClick(window, event, click, block, &chosen) || (chosen & 0xFFFF))
            return eventNotHandledErr;
    }
    const SInt32 savedTool = gCurrentTool;
    const SInt32 savedVariant = gCurrentShapeVariant;
    const UInt32 savedCustomPath = gCustomPathIndex;
    gTextContainerObject = nullptr;
    auto restore = [&] {
        gCurrentTool = savedTool;
        gCurrentShapeVariant = savedVariant;
        gCustomPathIndex = savedCustomPath;
        RestoreGlyphToolState();
    };
    SaveGlyphToolState();
    if (savedTool == kHeadlineTextTool) {
        // A headline's frame is dragged as a rectangle.
        gCurrentShapeVariant = kRectangleVariant;
    } else if (savedTool == kBodyTextTool) {
        // A body-text click in a panel puts the text into that panel; Option makes a new
        // frame over it instead, of the shape of the current container.
        if (take_panel_under_click(block, click)) {
            restore();
            return noErr;
        }
        LoadShapeToolDefaults();
        if (gCurrentShapeVariant != kArcVariant)
            gCurShapeIndex = 0;
    }
    set_up_shape_variant();
    Rect inner {};
    const bool down = BeginOverlayTracking(window, &inner, click.h, click.v);
    if (!gOverlayTrackingActive) {
        restore();
        return eventNotHandledErr;
    }
    CGContextRef context = gTrackingOverlayContext;
    const Point anchorPage = lv::window_to_page(block, click);
    Point mouse = click;
    Point lastPage = anchorPage;
    bool dragged = false;
    int pass = 0;
    if (down)
        lv::track_drag(window, &mouse, &inner, [&] {
            lastPage = lv::window_to_page(block, mouse);
            SnapToGuideH(&lastPage);
            Rect frame = lv::rect_from_points(anchorPage, lastPage);
            if (IsKeyDown(kVK_Shift)) {
                // A square on the larger side, growing away from the anchor.
                const SInt16 side = SInt16(std::max(frame.right - frame.left, frame.bottom - frame.top));
                frame.right = lastPage.h >= anchorPage.h ? SInt16(anchorPage.h + side) : anchorPage.h;
                frame.left = SInt16(frame.right - side);
                frame.bottom = lastPage.v >= anchorPage.v ? SInt16(anchorPage.v + side) : anchorPage.v;
                frame.top = SInt16(frame.bottom - side);
            }
            gFeedbackRect = frame;
            dragged = true;
            lv::clear_overlay(window, context);
            const bool arc = gCurrentShapeVariant == kArcVariant;
            draw_creation_outline(context, lv::page_rect_to_window(block, frame), arc);
            lv::show_overlay(window, context);
            lv::call_tracking_pass_hook(window, pass++);
        });
    if (!dragged)
        gFeedbackRect = { anchorPage.v, anchorPage.h, anchorPage.v, anchorPage.h };
    // A panel shaped by a path takes the outline the drag showed, left in the working path
    // in page points for the creation to fit into the panel's final frame.
    if (is_path_variant() && gCurPanelShapeKind == kShapePathObject)
        build_creation_outline(dragged ? gFeedbackRect : kPathVariantFrame, false);
    restore();
    EndOverlayTracking(window);
    return noErr;
}

OSStatus TrackLineTool(WindowRef window, EventRef)
{
    WindowControlBlock* block = nullptr;
    Boolean created = false;
    if (!CreateDocumentOverlay(window, &block, &created))
        return eventNotHandledErr;
    CGContextRef context = DocumentOverlayContext(block);
    Point start {};
    GetGlobalMouse(&start);
    start = lv::global_to_window(window, start);
    gTrackingAnchor = start;
    const Point anchorPage = lv::window_to_page(block, start);
    const Rect inner = lv::auto_scroll_rect(window);
    Point mouse = start;
    bool cancelled = false;
    const bool down = StillDown();
    int pass = 0;
    while (down) {
        MouseTrackingResult r = kMouseTrackingTimedOut;
        const lv::DragStep step = lv::next_drag_step(window, &mouse, &inner, &r);
        cancelled = r == kMouseTrackingUserCancelled;
        if (step == lv::DragStep::End)
            break;
        if (step == lv::DragStep::Wait)
            continue;
        lv::clear_overlay(window, context);
        DrawStandingOverlayFeedback(block, context, false, false);
        const Point a = lv::page_to_window(block, anchorPage);
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        CGContextSetLineWidth(context, 1.0);
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, a.h + 0.5, a.v + 0.5);
        CGContextAddLineToPoint(context, mouse.h + 0.5, mouse.v + 0.5);
        CGContextStrokePath(context);
        lv::show_overlay(window, context);
        lv::call_tracking_pass_hook(window, pass++);
    }
    Point endPage = lv::window_to_page(block, mouse);
    SnapToGuideH(&endPage);
    lv::end_overlay_drag(window, block, created);
    if (!down)
        gFeedbackRect = { anchorPage.v, anchorPage.h, anchorPage.v, anchorPage.h };
    if (cancelled || !down || (endPage.h == anchorPage.h && endPage.v == anchorPage.v))
        return eventNotHandledErr;
    // A line is a curve whose control points lie on its ends, so that point editing can
    // bend it.
    ResetPathNodeList();
    const Fixed ah = Long2Fix(anchorPage.h), av = Long2Fix(anchorPage.v);
    const Fixed eh = Long2Fix(endPage.h), ev = Long2Fix(endPage.v);
    const bool made = AppendPathNodeWithFlags(ah, av, kPathMove, 0)
        && AppendPathNodeWithFlags(ah, av, kPathControl1, kPathNodeSelected)
        && AppendPathNodeWithFlags(eh, ev, kPathControl2, kPathNodeSelected)
        && AppendPathNodeWithFlags(eh, ev, kPathCurveEnd, kPathNodeSelected);
    if (made && lv::new_path_object(true)) {
        gFileIsDirty = 1;
        (void)BeginPathEditingOfObject(nullptr, false); // a path that cannot be loaded is simply not in editing
    } else {
        ResetPathNodeList();
    }
    return eventNotHandledErr;
}

OSStatus TrackHandTool(WindowRef window, EventRef)
{
    WindowControlBlock* block = FindWindowControlBlock(window);
    ScalingScrollerData* data = scroller_of(block);
    if (!data)
        return eventNotHandledErr;
    Point anchor {};
    GetGlobalMouse(&anchor);
    anchor = lv::global_to_window(window, anchor);
    gTrackingAnchor = anchor;
    // The scroll position at the mouse-down plus the offset of the mouse from there, so a
    // mouse resting away from the start does not keep scrolling.
    const SInt32 startH = data->wCurHVal, startV = data->wCurVVal;
    Point mouse = anchor;
    SetThemeCursor(kThemeClosedHandCursor);
    while (StillDown()) {
        const MouseTrackingResult r = lv::next_tracking_step(window, &mouse);
        if (r == kMouseTrackingMouseUp || r == kMouseTrackingUserCancelled)
            break;
        if (r != kMouseTrackingMouseDragged)
            continue;
        const CGPoint origin { CGFloat(startH + anchor.h - mouse.h), CGFloat(startV + anchor.v - mouse.v) };
        SendScrollEventToView(&origin, data->wPageView);
    }
    SetThemeCursor(kThemeOpenHandCursor);
    return noErr;
}

OSStatus TrackMagnifyTool(WindowRef window, EventRef event, Point click)
{
    WindowControlBlock* block = FindWindowControlBlock(window);
    if (!scroller_of(block))
        return 0;
    if (gCurrentTool == kZoomInTool) {
        const OSStatus result = TrackMarqueeWithOverlay(window, event, &click, nullptr);
        const Rect r = gFeedbackRect;
        if (r.right - r.left > 2 && r.bottom - r.top > 2) {
            ZoomPageViewToRect(&r, block);
        } else {
            Point centre { SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2) };
            MapPointToPageView(&centre);
            SendZoomCommandEvent(block, kZoomInCommand, &centre);
        }
        return result;
    }
    Point at = lv::window_to_page(block, click);
    MapPointToPageView(&at);
    SendZoomCommandEvent(block, kZoomOutCommand, &at);
    return 0;
}
