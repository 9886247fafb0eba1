#include "tools/SelectionTracking.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/ObjectRegions.h"
#include "model/ObjectScaling.h"
#include "model/ObjectTransforms.h"
#include "model/SelectionQueries.h"
#include "model/Undo.h"
#include "palettes/PaletteServices.h"
#include "platform/toolbox/Cursors.h"
#include "render/ObjectRendering.h"
#include "render/SelectionDuplication.h"
#include "shell/window/DragState.h"
#include "shell/window/ErrorAlerts.h"
#include "foundation/Keyboard.h"
#include "shell/pageview/Rulers.h"
#include "foundation/AutoScrollStep.h"
#include "model/WindowTable.h"
#include "model/WindowControlBlock.h"
#include "shell/pageview/PageViewEvents.h"
#include "tools/OverlayWindow.h"
#include "tools/SelectionDragOut.h"
#include "tools/state/ToolState.h"
#include "tools/SubpathCrossings.h"
#include "tools/TrackingSupport.h"

#include <cstdlib>

UInt8 gObjectDragActive;

namespace {

lv::TrackingPassHook s_passHook = nullptr;

bool same_rect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The rectangle a handle drag gives: corners span the anchor and the mouse; an edge
// handle moves only its own edge.
Rect rect_for_handle(Point anchor, Point mouse, SInt16 handle, const Rect& start)
{
    Rect r = lv::rect_from_points(anchor, mouse);
    if (handle == 6 || handle == 7) {
        r.top = start.top;
        r.bottom = start.bottom;
    } else if (handle == 8 || handle == 9) {
        r.left = start.left;
        r.right = start.right;
    }
    return r;
}

// An edge drag that keeps the proportions scales the other side about its middle.
Rect constrain_edge_drag(Rect r, SInt16 handle, const Rect& start)
{
    const SInt32 sw = start.right - start.left, sh = start.bottom - start.top;
    if (sw <= 0 || sh <= 0)
        return r;
    if (handle == 6 || handle == 7) {
        const SInt32 h = sh * (r.right - r.left) / sw;
        const SInt32 mid = (SInt32(start.top) + start.bottom) / 2;
        r.top = SInt16(mid - h / 2);
        r.bottom = SInt16(r.top + h);
    } else {
        const SInt32 w = sw * (r.bottom - r.top) / sh;
        const SInt32 mid = (SInt32(start.left) + start.right) / 2;
        r.left = SInt16(mid - w / 2);
        r.right = SInt16(r.left + w);
    }
    return r;
}

bool mover_tool() { return gCurrentTool == kMoverTool || gCurrentTool == 30 || gCurrentTool == 42; }

}

void lv::set_tracking_pass_hook(TrackingPassHook hook) { s_passHook = hook; }

void lv::call_tracking_pass_hook(WindowRef window, int pass)
{
    if (s_passHook)
        s_passHook(window, pass);
}

OSStatus TrackMarqueeWithOverlay(WindowRef window, EventRef event, const Point* clickPoint, const Point* startPoint)
{
    WindowControlBlock* block = nullptr;
    Boolean created = false;
    if (!CreateDocumentOverlay(window, &block, &created))
        return eventNotHandledErr;
    CGContextRef context = DocumentOverlayContext(block);
    Point start {};
    if (startPoint)
        start = *startPoint;
    else if (clickPoint)
        start = *clickPoint;
    else {
        GetGlobalMouse(&start);
        start = lv::global_to_window(window, start);
    }
    gTrackingAnchor = start;
    const Point anchorPage = lv::window_to_page(block, start);
    const Rect inner = lv::auto_scroll_rect(window);
    Point mouse = start;
    int pass = 0;
    if (StillDown()) {
        lv::track_drag(window, &mouse, &inner, [&] {
            lv::clear_overlay(window, context);
            DrawStandingOverlayFeedback(block, context, false, false);
            gFeedbackRect = lv::rect_from_points(lv::page_to_window(block, anchorPage), mouse);
            lv::draw_rubber_band(context, gFeedbackRect, true);
            lv::show_overlay(window, context);
            lv::call_tracking_pass_hook(window, pass++);
        });
    }
    gFeedbackRect = lv::rect_from_points(anchorPage, lv::window_to_page(block, mouse));
    lv::put_feedback_rect(event, gFeedbackRect);
    lv::end_overlay_drag(window, block, created);
    return eventNotHandledErr;
}

OSStatus TrackSelectionResizeWithOverlay(WindowRef window, SInt16 handleCode, EventRef event, Point clickPoint,
    Point anchor)
{
    Rect inner {};
    const bool down = BeginOverlayTracking(window, &inner, clickPoint.h, clickPoint.v);
    if (!gOverlayTrackingActive)
        return eventNotHandledErr;
    WindowControlBlock* block = FindWindowControlBlock(window);
    CGContextRef context = gTrackingOverlayContext;
    const Point anchorPage = lv::window_to_page(block, anchor);
    // The keys are read once: letting go of Shift during the drag changes nothing.
    const bool keep = SelectionHasCircleObject() || IsKeyDown(kVK_Shift);
    const bool centred = IsKeyDown(kVK_Option);
    const Rect start = gFeedbackRect;
    Rect previous = start;
    Point last = lv::window_to_page(block, clickPoint);
    bool first = true, changed = false;
    int pass = 0;
    Point mouse = clickPoint;
    if (down)
        lv::track_drag(window, &mouse, &inner, [&] {
            gTrackingPoint = mouse;
            Point m = lv::window_to_page(block, mouse);
            SnapToGuideH(&m);
            if (!first && m.h == last.h && m.v == last.v && gAutoScrollDeltaH == 0 && gAutoScrollDeltaV == 0)
                return;
            Rect next = rect_for_handle(anchorPage, m, handleCode, start);
            if (keep && !EmptyRect(&next)) {
                Point centre {};
                GetRectCenter(&centre, next);
                if (handleCode >= 6)
                    next = constrain_edge_drag(next, handleCode, start);
                else
                    ConstrainRectToAspect(&next, &start, anchorPage, m);
                if (centred)
                    CenterRectOnPoint(&next, centre);
            }
            gFeedbackRect = next;
            if (!same_rect(next, previous)) {
                EnsureRectNotEmpty(&next);
                gFeedbackRect = next;
                if (mover_tool()) {
                    // One undo step for the whole drag: from the rectangle at the start to the last.
                    if (!changed)
                        PrepareUndo(kUndoResize, 0, 0, 1);
                    ScaleSelectedObjects(previous, next, false);
                    if (UndoRecord* undo = CurrentUndoRecord()) {
                        undo->startRect = start;
                        undo->endRect = next;
                    }
                    gSelectionRect = next;
                } else if (gCurObjectHandle) {
                    ResizeObjectWithUndo(gCurObjectHandle, previous, next, false);
                }
                previous = next;
                changed = true;
                BumpDocumentChangeCount();
            }
            lv::clear_overlay(window, context);
            lv::redraw_page_now(block);
            lv::draw_rubber_band(context, lv::page_rect_to_window(block, gFeedbackRect), true);
            lv::show_overlay(window, context);
            lv::call_tracking_pass_hook(window, pass++);
            last = m;
            first = false;
        });
    lv::put_feedback_rect(event, lv::rect_from_points(anchorPage, lv::window_to_page(block, mouse)));
    if (changed)
        gFileIsDirty = 1;
    EndOverlayTracking(window);
    return eventNotHandledErr;
}

OSStatus TrackObjectDragWithOverlay(WindowRef window, EventRef, float clickX, float clickY)
{
    if (!StillDown())
        return eventNotHandledErr;
    Rect inner {};
    const bool down = BeginOverlayTracking(window, &inner, clickX, clickY);
    if (!gOverlayTrackingActive)
        return eventNotHandledErr;
    WindowControlBlock* block = FindWindowControlBlock(window);
    gObjectDragActive = 1;
    const Point click = gTrackingAnchor;
    const Point anchorPage = lv::window_to_page(block, click);
    if (IsKeyDown(kVK_Option)) {
        if (ReserveMemoryForDocument()) {
            ResetUndo();
            DuplicateSelectedObjects();
            InvalidateWindowContent(window);
        } else {
            ShowOSErrorAlert(memFullErr);
        }
    }
    Rect startBounds {};
    GetSelectedObjectsBounds(&startBounds);
    // The objects follow the mouse exactly: the offset applied so far is kept, so no
    // remainder is lost at any zoom.
    Point applied { 0, 0 };
    Point objectsMoved { 0, 0 }; // of the objects themselves (not a shadow or a fill image)
    bool first = true, restyled = false;
    int pass = 0;
    Point mouse = click;
    // Near the page view's edges the page scrolls; out of the page view the drag leaves
    // the window and goes on as a drag of the Drag Manager.
    Rect pageView = inner;
    InsetRect(&pageView, -16, -16);
    // Moves the selection and draws the page again where it was and where it is.
    auto move_selection = [&](SInt16 dh, SInt16 dv) {
        Rect before {};
        GetSelectedObjectsBounds(&before);
        MoveSelectedObjects(dh, dv, false, first);
        first = false;
        applied.h = SInt16(applied.h + dh);
        applied.v = SInt16(applied.v + dv);
        objectsMoved.h = SInt16(objectsMoved.h + dh);
        objectsMoved.v = SInt16(objectsMoved.v + dv);
        Rect after {};
        GetSelectedObjectsBounds(&after);
        lv::redraw_page_area(block, before, after);
    };
    // The selection carried out of the window goes back to where the drag started and
    // travels as the Drag Manager's drag, its outline under the pointer. Let go in its own
    // window it lands there; in another document's window the mover copies it there;
    // anywhere else (another program takes a copy) it stays where it was.
    auto drag_out = [&] {
        Rect now {};
        GetSelectedObjectsBounds(&now);
        const Rect outline = lv::page_rect_to_window(block, now);
        if (objectsMoved.h || objectsMoved.v)
            move_selection(SInt16(-objectsMoved.h), SInt16(-objectsMoved.v));
        RgnHandle region = NewRgn();
        if (region)
            RectRgn(region, &outline);
        Boolean inside = false, option = false;
        Rect around {};
        gDropTargetWindow = nullptr;
        // A drag that could not be made leaves the objects where they started.
        (void)StartSelectionDragOut(region, &inside, &option, mouse, &around);
        if (region)
            DisposeRgn(region);
        if (inside && gDropTargetWindow == window) {
            gDropTargetWindow = nullptr;
            const Point at = lv::window_to_page(block, lv::global_to_window(window, gDropPointGlobal));
            if (at.h != anchorPage.h || at.v != anchorPage.v)
                move_selection(SInt16(at.h - anchorPage.h), SInt16(at.v - anchorPage.v));
        }
        SetThemeCursor(kThemeArrowCursor);
    };
    while (down) {
        const lv::DragStep next = lv::next_drag_step(window, &mouse, &inner, nullptr, &pageView);
        if (next == lv::DragStep::End)
            break;
        if (next == lv::DragStep::Left) {
            drag_out(); // it takes the release
            break;
        }
        if (next != lv::DragStep::Step)
            continue; // a report that changes nothing
        Point m = lv::window_to_page(block, mouse);
        // Shift, read at every step, keeps the move horizontal, vertical or on a
        // diagonal; otherwise the selection's top-left corner snaps to the guides it
        // comes near (a snap would take a constrained move off its line).
        const bool constrained = IsKeyDown(kVK_Shift);
        if (constrained)
            ConstrainQDPointTo45Degrees(&m, anchorPage, nullptr);
        Point corner { SInt16(startBounds.top + m.v - anchorPage.v), SInt16(startBounds.left + m.h - anchorPage.h) };
        if (!constrained)
            SnapToGuideH(&corner);
        const SInt16 dh = SInt16(corner.h - startBounds.left - applied.h);
        const SInt16 dv = SInt16(corner.v - startBounds.top - applied.v);
        if (!dh && !dv && !first && !gAutoScrollDeltaH && !gAutoScrollDeltaV)
            continue;
        // S held or the cast-shadow drawer open moves the active object's shadow, F its
        // fill's image; the offset still counts as applied, so that the shadow or the
        // image follows the mouse exactly.
        if (IsKeyDown(kVK_ANSI_S) || CastShadowDrawerVisible() || IsKeyDown(kVK_ANSI_F)) {
            Rect before {};
            GetSelectedObjectsBounds(&before);
            if (IsKeyDown(kVK_ANSI_S) || CastShadowDrawerVisible())
                NudgeActiveObjectShadow(dh, dv);
            else
                OffsetActiveImageFill(dh, dv);
            applied.h = SInt16(applied.h + dh);
            applied.v = SInt16(applied.v + dv);
            first = false;
            restyled = restyled || dh || dv;
            // The page draws the objects as they are now, in the area they take (a
            // scroll draws the whole window anyway); the overlay stays as clear as it
            // was made, so it is neither cleared nor composed again at every step.
            Rect after {};
            GetSelectedObjectsBounds(&after);
            lv::redraw_page_area(block, before, after);
        } else {
            move_selection(dh, dv);
        }
        lv::call_tracking_pass_hook(window, pass++);
    }
    gObjectDragActive = 0;
    if (restyled || objectsMoved.h || objectsMoved.v)
        gFileIsDirty = 1;
    EndOverlayTracking(window);
    return noErr;
}
