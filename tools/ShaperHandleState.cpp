#include "tools/ShaperHandleState.h"

#include "foundation/PlaneGeometry.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/SelectionQueries.h"
#include "model/ShapeHandles.h"
#include "model/ShapeOperations.h"
#include "model/Undo.h"
#include "paths/ShapeEnvelopes.h"
#include "render/ActiveShape.h"
#include "render/ObjectRendering.h"
#include "shell/HandleHitTests.h"
#include "shell/Keyboard.h"
#include "shell/PageViewState.h"
#include "shell/WindowCommands.h"
#include "shell/WindowTable.h"
#include "tools/OverlayWindow.h"
#include "tools/SelectionTracking.h"
#include "tools/ToolState.h"
#include "tools/TrackingSupport.h"

SInt16 gShaperHandleCode;
UInt8 gControlPointsOnly;
SInt16 gHandleTolerance = 3;
UInt8 gRenderDeferred;

namespace {

bool circle_shape(ObjectRecHandle h)
{
    const unsigned kind = lv::kind_of(h);
    const PanelObjectData* d = lv::styled_prefix(h);
    return kind == kCircleTextObject || kind == kCirclePanelObject || (kind == kPanelObject && d && d->shape.IsCircleRec);
}

// The working shape into the object: its view shape, the Fixed form and the bounds.
void store_shape(ObjectRecHandle h, const DistortionRec& shape, bool render)
{
    PanelObjectData* d = lv::styled_prefix(h);
    d->shape = shape;
    d->shape.customized = 1;
    ConstrainShapeHandleDrag(true, (*h)->dataHandle);
    d = lv::styled_prefix(h);
    GetDistortionRecBounds(&d->shape, &d->shape.boundsR);
    gCurDistortion = d->shape;
    RefreshActiveShapeF();
    RecalcObjectBounds(h);
    (*h)->rect = lv::styled_prefix(h)->shape.boundsR;
    // With Option the object waits to be rendered until the drag is over.
    gRenderDeferred = render ? 0 : 1;
    if (render)
        MarkObjectChanged(h, true);
    gFeedbackRect = (*h)->totalImageRect;
}

}

namespace {

// The loops of the shaper's handles: every step starts again from the shape at the click,
// so no rounding adds up; `move` offsets the whole shape (a circle's centre handle).
OSStatus track_shape_drag(WindowRef window, EventRef event, WindowControlBlock* block, Point click, bool move)
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h || !lv::styled_prefix(h))
        return eventNotHandledErr;
    Rect inner {};
    const bool down = BeginOverlayTracking(window, &inner, click.h, click.v);
    if (!gOverlayTrackingActive)
        return eventNotHandledErr;
    CGContextRef context = gTrackingOverlayContext;
    const Point anchorPage = lv::window_to_page(block, click);
    const DistortionRec start = lv::styled_prefix(h)->shape;
    gCurDistortion = start;
    ComputeShapeHandleMidpoints();
    const SInt16 code = gShaperHandleCode;
    Point mouse = click;
    Point last = anchorPage;
    bool changed = false;
    int pass = 0;
    if (down)
        lv::track_drag(window, &mouse, &inner, [&] {
            gTrackingPoint = mouse;
            const Point m = lv::window_to_page(block, mouse);
            if (m.h == last.h && m.v == last.v && !gAutoScrollDeltaH && !gAutoScrollDeltaV)
                return;
            DistortionRec working = start;
            if (move)
                OffsetDistortion(&working, SInt16(m.h - anchorPage.h), SInt16(m.v - anchorPage.v));
            else if (code == kTopCurveHandle || code == kBottomCurveHandle)
                DragShapeEdges(&working, &start, anchorPage, m, code == kTopCurveHandle);
            else
                DragShapeHandle(&working, &start, SInt16(m.h - anchorPage.h), SInt16(m.v - anchorPage.v), false);
            store_shape(h, working, !IsKeyDown(kVK_Option));
            changed = true;
            BumpDocumentChangeCount();
            lv::clear_overlay(window, context);
            lv::redraw_page_now(block);
            lv::show_overlay(window, context);
            lv::call_tracking_pass_hook(window, pass++);
            last = m;
        });
    lv::put_feedback_rect(event, lv::rect_from_points(anchorPage, lv::window_to_page(block, mouse)));
    if (changed)
        gFileIsDirty = 1;
    EndOverlayTracking(window);
    return eventNotHandledErr;
}

}

OSStatus TrackShapeDistortDrag(WindowRef window, EventRef event, WindowControlBlock* block, Point click)
{
    return track_shape_drag(window, event, block, click, false);
}

OSStatus TrackShapeMoveDrag(WindowRef window, EventRef event, WindowControlBlock* block, Point click)
{
    return track_shape_drag(window, event, block, click, true);
}

void TrackShaperTool(WindowRef window, EventRef event, WindowControlBlock* block, Point click)
{
    if (CountSelectedObjects() != 1)
        return;
    ActivateFirstSelectedObject();
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h || !IsStyledKind(lv::kind_of(h)) || !lv::styled_prefix(h))
        return;
    const SInt16 savedTolerance = gHandleTolerance;
    gHandleTolerance = SInt16(300 / (gZoomPercent > 0 ? gZoomPercent : 100));
    DistortionRec shape = lv::styled_prefix(h)->shape;
    const Point p = lv::window_to_page(block, click);
    SInt16 code = kNoShapeHandle;
    bool move = false;
    if (circle_shape(h)) {
        Point centre {};
        GetRectCenter(&centre, shape.boundsR);
        move = PointNearPoint(p, centre);
    } else {
        Point* field = nullptr;
        code = HitTestShapeHandles(p, &field, &shape);
        if (code == kNoShapeHandle)
            code = HitTestShapeCurves(p, &field, &shape);
    }
    if ((move || code != kNoShapeHandle) && StillDown()) {
        gShaperHandleCode = code;
        gControlPointsOnly = IsKeyDown(kVK_Shift) ? 1 : 0;
        // One undo for the drag: the shape as it was at the click.
        PrepareUndo(kUndoShape, 0, 0, 0);
        gCurrentTool = gSelectedPaletteTool = kShaperHandleDragTool;
        // A moved circle is a changed shape too: it is drawn again and the document marked.
        if (move)
            TrackShapeMoveDrag(window, event, block, click);
        else
            TrackShapeDistortDrag(window, event, block, click);
        gCurrentTool = gSelectedPaletteTool = kShaperTool;
        gControlPointsOnly = 0;
    }
    // A click that hits no handle changes nothing and does not mark the document.
    gHandleTolerance = savedTolerance;
}

void lv::reset_shaper_tool()
{
    gShaperHandleCode = 0;
    gControlPointsOnly = 0;
    gHandleTolerance = 3;
    gRenderDeferred = 0;
}
