#include "tools/SelectionTracking.h"

#include "foundation/PlaneGeometry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/ObjectRegions.h"
#include "model/ObjectScaling.h"
#include "model/ObjectTransforms.h"
#include "model/Undo.h"
#include "platform/toolbox/Cursors.h"
#include "render/ObjectRendering.h"
#include "render/SelectionDuplication.h"
#include "shell/ErrorAlerts.h"
#include "shell/Keyboard.h"
#include "shell/Rulers.h"
#include "shell/WindowCommands.h"
#include "shell/WindowTable.h"
#include "tools/OverlayWindow.h"
#include "tools/ToolState.h"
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
    bool first = true, moved = false;
    int pass = 0;
    Point mouse = click;
    if (down)
        lv::track_drag(window, &mouse, &inner, [&] {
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
                return;
            Rect before {};
            GetSelectedObjectsBounds(&before);
            if (IsKeyDown(kVK_ANSI_S))
                NudgeActiveObjectShadow(dh, dv);
            else if (!IsKeyDown(kVK_ANSI_F))
                MoveSelectedObjects(dh, dv, false, first);
            // FIXME: F moves the active object's fill image frame once the style fills offer it.
            applied.h = SInt16(applied.h + dh);
            applied.v = SInt16(applied.v + dv);
            moved = moved || dh || dv;
            // The page draws the objects where they are now, in the area they left and
            // entered (a scroll draws the whole window anyway); the overlay stays as clear
            // as it was made, so it is neither cleared nor composed again at every step.
            Rect after {};
            GetSelectedObjectsBounds(&after);
            lv::redraw_page_area(block, before, after);
            lv::call_tracking_pass_hook(window, pass++);
            first = false;
        });
    gObjectDragActive = 0;
    if (moved)
        gFileIsDirty = 1;
    EndOverlayTracking(window);
    return noErr;
}
