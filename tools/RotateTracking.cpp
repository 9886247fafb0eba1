/*
 * Handles a click of the rotate tools, either moving the rotation centre or turning the selection
 * about it. TrackRotateToolClick makes the choice by the distance from the click to the centre,
 * placing the centre first if that has not happened since the last reset. Both drags run a
 * tracking loop that works in page points and refreshes the overlay as it goes. The turning drag
 * changes the objects step by step, then mends the undo data so that it covers the whole drag, and
 * reports a change through gFileIsDirty.
 */
#include "tools/RotateTracking.h"
#include "cocoa/CocoaServices.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/ObjectTransforms.h"
#include "model/Undo.h"
#include "platform/core/FixMath.h"
#include "platform/toolbox/Cursors.h"
#include "render/feedback/SelectionFeedback.h"
#include "foundation/Keyboard.h"
#include "shell/pageview/ScalingScroller.h"
#include "foundation/AutoScrollStep.h"
#include "model/WindowTable.h"
#include "model/WindowControlBlock.h"
#include "shell/pageview/PageViewEvents.h"
#include "foundation/geometry/AnchorAngle.h"
#include "tools/OverlayWindow.h"
#include "tools/SelectionTracking.h"
#include "tools/state/ToolState.h"
#include "tools/TrackingSupport.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// While this is false, the next rotate click centres the rotation on the selection;
// SetRotateCenter sets it.
bool s_centerPlaced = false;

// A missing block, or a window that is not a document window, counts as having no rulers; the kind
// is tested before the document part of the block is read.
bool rulers_shown(WindowControlBlock* block)
{
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return false;
    const ScalingScrollerData* view = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData);
    return view && view->wRulersShown;
}

// The mouse's angle about the centre, in 0..360.
double angle_of(Point page)
{
    double a = AngleToRotateCenter(Long2Fix(page.v), Long2Fix(page.h));
    while (a < 0)
        a += 360;
    while (a >= 360)
        a -= 360;
    return a;
}

// The shapes the selection had before the drag: what the drag's undo gives back. The
// rotation records each step's undo over the one before, so the first step's saved
// shapes are kept here and put back when the drag ends.
struct RotationStartState {
    ObjectRecHandle object;
    DistortionRec shape;
};

// Call this after the first step of a drag, since it reads the undo shapes that step saved.
// Objects that are inactive, of an unstyled kind, or without a valid shape-sized undo handle are
// passed over. The shapes are copied by value because later steps write over the handles'
// contents.
std::vector<RotationStartState> save_rotation_start_states()
{
    std::vector<RotationStartState> states;
    for (ObjectRecHandle h = GetLastObject(); h; h = lv::prev_of(h)) {
        ObjectRec* r = *h;
        if (!r->active() || !IsStyledKind(r->type()) || !r->undoIsShape() || !r->undoHandleIsValid() || !r->undoHandle
            || GetHandleSize(r->undoHandle) < Size(sizeof(DistortionRec)))
            continue;
        RotationStartState s { h, {} };
        std::memcpy(&s.shape, *r->undoHandle, sizeof s.shape);
        states.push_back(s);
    }
    return states;
}

// The handles are tested again because the steps in between may have replaced them. The undo
// record gets the total as well, since the last step left only its own small angle there.
void restore_rotation_start_states(const std::vector<RotationStartState>& states, float total)
{
    for (const RotationStartState& s : states) {
        ObjectRec* r = *s.object;
        if (r->undoHandle && r->undoHandleIsValid() && GetHandleSize(r->undoHandle) >= Size(sizeof(DistortionRec)))
            std::memcpy(*r->undoHandle, &s.shape, sizeof s.shape);
    }
    if (UndoRecord* undo = CurrentUndoRecord(); undo && undo->operation == kUndoRotate)
        undo->degreesRotation = total;
}

}

void SetRotateCenter(Boolean fromSelection)
{
    if (fromSelection) {
        // gFeedbackRect is the fallback for a selection that has no bounds or empty ones.
        Rect bounds = gFeedbackRect;
        Rect selected {};
        if (GetSelectedObjectsBounds(&selected) && !EmptyRect(&selected))
            bounds = selected;
        GetRectCenter(&gRotationCenter, bounds);
    }
    // The stored centre stays a page point; only this copy is shifted by the ruler widths.
    Point view = gRotationCenter;
    if (rulers_shown(gCurDocControlBlock)) {
        view.h = SInt16(view.h + gRulerWidthH);
        view.v = SInt16(view.v + gRulerWidthV);
    }
    gRotationCentreInView = view;
    s_centerPlaced = true;
}

void ResetRotateCenter() { SetRotateCenter(true); }

// The result is eventNotHandledErr on every path, so it says nothing about success. A caller
// learns whether the selection turned from gFileIsDirty.
OSStatus TrackRotateSelectionDrag(WindowRef window, EventRef event, WindowControlBlock* block, Point click)
{
    Rect inner {};
    const bool down = BeginOverlayTracking(window, &inner, click.h, click.v);
    // With no overlay there is no drag, but the event still gets a rectangle: an empty one at the
    // click.
    if (!gOverlayTrackingActive) {
        const Point at = block ? lv::window_to_page(block, click) : click;
        lv::put_feedback_rect(event, { at.v, at.h, at.v, at.h });
        return eventNotHandledErr;
    }
    CGContextRef context = gTrackingOverlayContext;
    const Point anchorPage = lv::window_to_page(block, click);
    // The rotate-container tool turns container panels as a whole; Option inverts it.
    const bool containers = (gSelectedPaletteTool == kRotateContainerTool) != bool(IsKeyDown(kVK_Option));
    Point previous = anchorPage;
    Point mouse = click;
    double total = 0;
    bool first = true;
    std::vector<RotationStartState> startStates;
    int pass = 0;
    // Container panels turn about the pivots they hold for the length of the drag.
    if (down)
        (void)SaveContainerPivots();
    if (down)
        lv::track_drag(window, &mouse, &inner, [&] {
            gTrackingPoint = mouse;
            const Point m = lv::window_to_page(block, mouse);
            // A pass with a still mouse is skipped, except for the first, which brings up the
            // overlay, and those during auto-scroll, when the page moves under the mouse.
            if (!first && m.h == previous.h && m.v == previous.v && !gAutoScrollDeltaH && !gAutoScrollDeltaV)
                return;
            // The model turns clockwise for a positive angle, the angles here grow
            // counter-clockwise: the selection follows the mouse.
            double turn = angle_of(previous) - angle_of(m);
            // The short way round: crossing the 0/360 line is a small turn, not almost a whole one.
            if (turn > 180)
                turn -= 360;
            else if (turn <= -180)
                turn += 360;
            // Going from 350 to 10 degrees gives 340, which becomes -20: a small counter-clockwise
            // turn. A mouse moving straight towards or away from the centre gives 0 and leaves the
            // objects alone.
            if (turn != 0) {
                RotateSelectedObjects(float(turn), containers);
                // The shapes are saved after the step because the step itself stores them. The
                // total can return to 0 in mid-drag, as with 5 and then -5, so the test for an
                // empty list keeps the first shapes from being replaced by later ones.
                if (total == 0 && startStates.empty())
                    startStates = save_rotation_start_states();
                total += turn;
                BumpDocumentChangeCount();
            }
            lv::clear_overlay(window, context);
            lv::redraw_page_now(block);
            lv::show_overlay(window, context);
            lv::call_tracking_pass_hook(window, pass++);
            previous = m;
            first = false;
        });
    lv::put_feedback_rect(event, lv::rect_from_points(anchorPage, lv::window_to_page(block, mouse)));
    if (total != 0) {
        // This must follow the last step, which would otherwise overwrite the restored shapes.
        restore_rotation_start_states(startStates, float(total));
        gFileIsDirty = 1;
    }
    FreeContainerPivots();
    EndOverlayTracking(window);
    return eventNotHandledErr;
}

OSStatus TrackRotateCenterDrag(WindowRef window, EventRef event, WindowControlBlock* block, Point click)
{
    WindowControlBlock* overlayBlock = nullptr;
    Boolean created = false;
    if (!CreateDocumentOverlay(window, &overlayBlock, &created))
        return eventNotHandledErr;
    // A caller may pass no block; the one that came with the overlay then serves.
    if (!block)
        block = overlayBlock;
    CGContextRef context = DocumentOverlayContext(block);
    gTrackingAnchor = click;
    const Point anchorPage = lv::window_to_page(block, click);
    // Every pass adds the whole travel to this starting centre, so steps do not pile up and the
    // centre keeps its distance from the mouse. With the centre at h 200 and a click at 203, a
    // mouse at 253 puts it at 250.
    const Point remembered = gRotationCenter;
    const Rect inner = lv::auto_scroll_rect(window);
    Point mouse = click;
    int pass = 0;
    if (StillDown()) {
        lv::track_drag(window, &mouse, &inner, [&] {
            const Point m = lv::window_to_page(block, mouse);
            gRotationCenter.h = SInt16(remembered.h + m.h - anchorPage.h);
            gRotationCenter.v = SInt16(remembered.v + m.v - anchorPage.v);
            // The view copy has to be renewed before the overlay is shown, because the overlay
            // draws the centre from it.
            SetRotateCenter(false);
            ClearDocumentOverlay(block, false);
            lv::show_overlay(window, context);
            lv::call_tracking_pass_hook(window, pass++);
        });
    }
    gFeedbackRect = lv::rect_from_points(anchorPage, lv::window_to_page(block, mouse));
    lv::put_feedback_rect(event, gFeedbackRect);
    lv::end_overlay_drag(window, block, created);
    InvalidateWindowContent(window);
    return eventNotHandledErr;
}

// Returns true only when the selection turned; moving the centre gives false.
Boolean TrackRotateToolClick(WindowRef window, EventRef event, WindowControlBlock* block, Point click)
{
    if (lv::list_is_empty() || !StillDown())
        return false;
    if (!s_centerPlaced)
        ResetRotateCenter();
    // The comparison is made in window coordinates, so the grab distance stays the same on screen
    // at any page scale. It applies to h and v separately, which makes the area a square.
    const Point centre = lv::page_to_window(block, gRotationCenter);
    if (std::abs(click.h - centre.h) <= kRotateCenterGrabDistance
        && std::abs(click.v - centre.v) <= kRotateCenterGrabDistance) {
        TrackRotateCenterDrag(window, event, block, click);
        return false;
    }
    if (CountSelectedObjects() == 0)
        return false;
    // The dirty flag doubles as the drag's answer: it is cleared, read after the drag, and then
    // joined with its old value so that earlier unsaved changes still count.
    const UInt8 dirtyBefore = gFileIsDirty;
    gFileIsDirty = 0;
    TrackRotateSelectionDrag(window, event, block, click);
    const bool turned = gFileIsDirty;
    gFileIsDirty = UInt8(dirtyBefore | gFileIsDirty);
    return turned;
}

bool lv::rotate_center_placed() { return s_centerPlaced; }

// The centre's coordinates stay as they are; the next rotate click replaces them.
void lv::reset_rotate_tracking() { s_centerPlaced = false; }
