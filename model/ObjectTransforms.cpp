/*
 * Resizes, size-limits, flips and rotates objects, preparing undo before the geometry changes. The
 * size check measures the active object and hands a reduced rectangle to the resize routine, which
 * selects the object or its whole group, checks the limit, fills the undo record and scales the
 * selection. Circle flips edit the stored shape and finish with that same size check. Rotation
 * runs in passes over the object list: turn each selected object, optionally rebuild container
 * outlines, then refit text to its containers. The active object and current shape are shared
 * globals, so calls that change them must keep their order.
 */
#include "model/ObjectTransforms.h"
#include "cocoa/text/CocoaTypes.h"
#include "foundation/geometry/GeometryHelpers.h"
#include "platform/core/SafeMath.h"

#include <cmath>
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ObjectScaling.h"
#include "model/PathShapes.h"
#include "model/ShapeHandles.h"
#include "model/ShapeConversions.h"
#include "model/ShapeOperations.h"
#include "model/SizeLimits.h"
#include "model/Undo.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "render/RenderServices.h"
#include "model/WindowTable.h"
#include "model/ObjectUndoHandles.h"
#include "styles/StyleServices.h"
#include "foundation/ToolSelection.h"

using lv::kind_of;
using lv::next_of;
using lv::prev_of;

// Narrows the selection to h, or to its whole level 1 group, because the scaling works on selected
// objects. When a size check refuses the new rectangle, the function returns with that selection
// already made but with no undo prepared and nothing scaled.
void ResizeObjectWithUndo(ObjectRecHandle h, Rect oldRect, Rect newRect, Boolean currentStateOnly)
{
    if (!gCurDocControlBlock || !h || !*h)
        return;
    SelectAllObjects(false);
    if ((*h)->groupingLevel() == 0) {
        (*h)->set_active(1);
        if (IsStyledKind(kind_of(h)) && CheckRectMaximumSize(&newRect, SInt16(gRenderScalePercent), true) != 1)
            return;
    } else {
        // Two walks from h, one back to the group's begin marker and one on to its end marker,
        // select what lies between. Only a level 1 marker stops them, so starting inside a nested
        // group still selects the outermost one.
        for (ObjectRecHandle o = h; o; o = prev_of(o)) {
            (*o)->set_active(1);
            if ((*o)->type() == kGroupBeginMarker && (*o)->groupingLevel() == 1)
                break;
        }
        for (ObjectRecHandle o = h; o; o = next_of(o)) {
            (*o)->set_active(1);
            if ((*o)->type() == kGroupEndMarker && (*o)->groupingLevel() == 1)
                break;
        }
        GetFirstSelectedPanel(&gCurrentContainerPanel);
        if (CheckScaledSelectionMaximumSize(&oldRect, &newRect) != 1)
            return;
    }
    // Undo is prepared after the size checks, so a refused resize leaves no step behind, and
    // before the scaling, while the objects still have their old geometry.
    PrepareUndo(kUndoResize, 0, 8, currentStateOnly ? 0 : 1);
    if (UndoRecord* undo = CurrentUndoRecord()) {
        undo->startRect = oldRect;
        undo->endRect = newRect;
    }
    ScaleSelectedObjects(oldRect, newRect, currentStateOnly);
    // For a grouped object the bounds are measured again after scaling, since they come from the
    // union of the selection rather than from newRect.
    if ((*h)->groupingLevel() != 0) {
        Rect bounds;
        GetSelectedObjectsBounds(&bounds);
        (*h)->rect = bounds;
        (*h)->totalImageRect = bounds;
    }
    InvalidateWindowContent(gFrontDocumentWindow);
}

void EnforceActiveObjectMaximumSize()
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h)
        return;
    // The check works on a copy and may reduce it, so comparing right and bottom with the original
    // shows whether the limit was exceeded. A reduced rectangle is centred again: if 100 to 500 is
    // cut to 100 to 400, the centre at 300 turns it into 150 to 450.
    Rect oldRect = (*h)->totalImageRect, newRect = oldRect;
    CheckRectMaximumSize(&newRect, SInt16(gRenderScalePercent), true);
    if (newRect.right == oldRect.right && newRect.bottom == oldRect.bottom)
        return;
    Point center;
    GetRectCenter(&center, oldRect);
    CenterRectOnPoint(&newRect, center);
    ResizeObjectWithUndo(h, oldRect, newRect, false);
}

void FlipCircleObject(Boolean flipSide, Boolean turn, Boolean keepPosition)
{
    // Exactly one selected object becomes the active one. With several selected, the flip applies
    // to whichever object is already active.
    ObjectRecHandle first;
    SInt32 selected = CountSelectedObjects();
    if (selected == 1 && GetFirstSelectedObject(&first))
        SetActiveObject(first);
    else if (selected == 0)
        ResetTypesettingPalette();
    ObjectRecHandle h = gCurObjectHandle;
    unsigned kind = kind_of(h);
    if (kind != kCircleTextObject && kind != kCirclePanelObject)
        return;
    PanelObjectData* d = lv::styled_prefix(h);
    if (!d)
        return;
    Point center;
    GetRectCenter(&center, (*h)->totalImageRect);
    gFileIsDirty = 1;
    PrepareUndo(kUndoShape, 0, 8, 0);
    // The data pointer is fetched again because PrepareUndo may allocate memory and move the block
    // it points into.
    d = lv::styled_prefix(h);
    DistortionRec shape = d->shape;
    if (flipSide) {
        shape.buildFromTop = shape.buildFromTop ? 0 : 1;
        gBuildFromTop = shape.buildFromTop;
    }
    if (turn) {
        // For circle shapes topPt1.v holds the start angle in degrees. Half a turn is added and
        // kept below 360, so 270 becomes 450 and then 90.
        shape.topPt1.v = SInt16((shape.topPt1.v + 180) % 360);
        gCircleStartAngle = shape.topPt1.v;
    }
    shape.customized = 1;
    // Flipping or turning can shift the drawn bounds. Moving the shape by the difference between
    // the old and new centres keeps it in place: an old centre at 200 and a new one at 188 give an
    // offset of 12.
    if (!keepPosition) {
        Rect bounds;
        GetDistortionRecBounds(&shape, &bounds);
        Point drawn;
        GetRectCenter(&drawn, bounds);
        OffsetDistortion(&shape, SInt16(center.h - drawn.h), SInt16(center.v - drawn.v));
    }
    d->shape = shape;
    gCurDistortion = shape;
    RefreshActiveShapeF();
    RecalcObjectBounds(h);
    MarkObjectChanged(h, true);
    // The size check may resize the object, so the rectangle and the selection frame are read only
    // after it.
    EnforceActiveObjectMaximumSize();
    (*h)->rect = lv::styled_prefix(h)->shape.boundsR;
    gSelectionRect = (*h)->totalImageRect;
    InvalidateWindowContent(gFrontDocumentWindow);
}

// The angle is stored exactly as given, without wrapping, and no undo is prepared here, so a
// caller that wants one must prepare it first.
void SetSelectedObjectsRotation(float degrees)
{
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        ObjectRec* r = *h;
        if (!r->active() || !IsStyledKind(r->type()))
            continue;
        r->rotateDegrees = degrees;
        r->set_dirty(1);
        r->set_needsCacheReMade(1);
        r->set_needsShadowCacheReMade(1);
    }
}

// Without containerMode a grouped container panel only gets a new angle, shared with its partner,
// while other styled objects have their shapes turned. With containerMode panels are turned as
// shapes too, and contained plain text is left for its container to place. Without an undo record
// nothing is rotated.
void RotateSelectedObjects(float degrees, Boolean containerMode)
{
    UndoRecord* undo = CurrentUndoRecord();
    if (!undo)
        return;
    PrepareUndo(kUndoRotate, 0, 8, 0);
    undo->centerPt = gRotationCenter;
    undo->degreesRotation = degrees;
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if (!(*h)->active())
            continue;
        // Objects without a styled shape have no outline to turn here; they are only flagged to
        // have their picture made again.
        if (!IsStyledKind(kind_of(h))) {
            (*h)->set_needsPictMade(1);
            continue;
        }
        // Saved before the turn, because the copy must hold the shape that undo brings back.
        SaveObjectShapeForUndo(h);
        SetActiveObject(h);
        if (!containerMode && IsGroupedContainerPanel(h)) {
            // The stored angle runs opposite to `degrees`. A stored 10 turned by 30 gives 340; a
            // stored 350 turned by -20 gives 730, which wraps to 10. A full turn is kept as 360,
            // not 0.
            float turned = (*h)->rotateDegrees - degrees + 360.0f;
            if (turned > 360.0f) {
                // Brought into (0, 360] at once: a stored angle can be huge.
                turned = float(lv::wrap_period(turned, 360.0));
                if (turned == 0.0f)
                    turned = 360.0f;
            }
            (*h)->rotateDegrees = turned;
            ObjectRecHandle partner = (*h)->containerPartner;
            if (partner && *partner)
                (*partner)->rotateDegrees = turned;
            if (const ContainerPivot* pivot = GetContainerPivot(h)) {
                // The pair follows its pivot: the pivot turned about the panel's centre by
                // the angle gained since the pivot was set.
                const Rect& r = (*h)->rect;
                CGPoint centre { (double(r.left) + r.right) / 2, (double(r.top) + r.bottom) / 2 };
                CGPoint p { pivot->centerX, pivot->centerY };
                // Dividing by 57.29578 converts degrees to radians. The panel's centre then moves
                // onto the turned pivot: with the centre at (100, 100), the pivot at (130, 100)
                // and 180 degrees gained, the pivot lands at (70, 100) and the pair moves by -30,
                // 0.
                RotatePointAboutCenterCG(&p, centre, (double(turned) - pivot->baseAngle) / 57.29578);
                SInt16 dh = lv::saturating_trunc<SInt16>(std::round(p.x - centre.x));
                SInt16 dv = lv::saturating_trunc<SInt16>(std::round(p.y - centre.y));
                if (dh || dv) {
                    OffsetObject(h, dh, dv);
                    if (partner && *partner)
                        OffsetObject(partner, dh, dv);
                }
            }
        } else if (!(containerMode && IsContainedPureTypeText(h))) {
            RotateObjectShape(h, degrees);
            unsigned kind = kind_of(h);
            if (kind == kTextObject || kind == kPanelObject)
                ConstrainShapeHandleDrag(true, (*h)->dataHandle);
        }
        RecalcObjectBounds(h);
        if (DistortionRecF* f = lv::shape_f_of(h))
            f->customized = 1;
        lv::styled_prefix(h)->shape.customized = 1;
        MarkObjectChanged(h, true);
        // The image rectangle is the object's rectangle grown by 36 on each side, since a negative
        // inset enlarges: 100 to 200 becomes 64 to 236.
        Rect r = (*h)->rect;
        InsetRect(&r, -36, -36);
        (*h)->totalImageRect = r;
    }
    if (containerMode) {
        // The container panels keep their turned outline as a path of their own.
        for (ObjectRecHandle h = GetLastObject(); h;) {
            // The neighbour is read before the rebuild, so the walk does not depend on what the
            // rebuild does to this object.
            ObjectRecHandle front = prev_of(h);
            if ((*h)->active() && IsGroupedContainerPanel(h)) {
                RebuildObjectPathGeometry(h, true, 0);
                MarkObjectChanged(h, true);
                InvalidateWindowContent(gFrontDocumentWindow);
            }
            h = front;
        }
    }
    // Runs last and over the whole list, selected or not, because a text can take its container's
    // rectangle only once the container has its final position.
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if (IsTextKind(kind_of(h)) && (*h)->containerPartner)
            AdoptContainerRect(h);
    }
}
