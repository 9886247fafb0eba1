/*
 * Scales objects by mapping their Fixed view geometry from a source rectangle to a destination
 * one, then rounding it to the integer fields. ScaleObjectBetweenRects does the work for one
 * object and ends in RecalcObjectBounds, which brings the document geometry into line. The other
 * functions choose the rectangles and the objects or alternate states to pass to it; mind that
 * they take the source first, while it takes the destination first.
 */
#include "model/ObjectScaling.h"
#include "model/ActiveObject.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/PageViewState.h"
#include "model/ShapeConversions.h"
#include "model/ShapeHandles.h"
#include "render/RenderServices.h"
#include "styles/StyleServices.h"

using lv::kind_of;

void ScaleObjectBetweenRects(ObjectRecHandle h, Rect dst, Rect src)
{
    if (!h || !*h)
        return;
    MyFixedRect fdst, fsrc;
    RectToFixedRect(&dst, &fdst);
    RectToFixedRect(&src, &fsrc);
    unsigned kind = kind_of(h);
    if (IsStyledKind(kind)) {
        PanelObjectData* d = lv::styled_prefix(h);
        DistortionRecF* f = lv::shape_f_of(h);
        if (d && f) {
            // A source under 10 units in either direction would give an extreme scale factor, so
            // the shape's own bounds replace it and the shape is fitted to dst.
            if (SInt32(src.bottom) - src.top < 10 || SInt32(src.right) - src.left < 10)
                GetFixedShapeBounds(f, &fsrc);
            MapFixedShape(f, &fsrc, &fdst);
            ConvertDistortionRecFToRec(f, &d->shape);
            if (kind == kTextObject)
                ConstrainShapeHandleDrag(true, (*h)->dataHandle);
            // Bounds come after the mapping and the text constraint, so that they describe the
            // final shape.
            GetFixedShapeBounds(f, &f->boundsF);
            GetDistortionRecBounds(&d->shape, &d->shape.boundsR);
            (*h)->rect = d->shape.boundsR;
            MarkObjectChanged(h, true);
        }
    } else if (kind == kFrameObject || kind == kPictureObject || IsImageKind(kind) || kind == kGroupBeginMarker) {
        if (kind == kGroupBeginMarker)
            (*h)->set_needsPictMade(1);
        // Scaling starts from the Fixed rectangle, not the rounded rect, so rounding errors do not
        // build up over repeated scalings.
        MyFixedRect r = (*h)->displayRect_F;
        MapFixedRect(&r, &fsrc, &fdst);
        FixedRectToRect(&r, &(*h)->rect);
        (*h)->displayRect_F = r;
        (*h)->totalImageRect = (*h)->rect;
    }
    RecalcObjectBounds(h);
}

void ScaleSelectedObjects(Rect src, Rect dst, Boolean currentStateOnly)
{
    for (ObjectRecHandle h = GetLastObject(); h;) {
        if ((*h)->active()) {
            (*h)->set_matchSizeAsInTextEditor(0);
            SetActiveObject(h);
            ScaleObjectBetweenRects(h, dst, src);
            if (!currentStateOnly && HasAlternateStates(h)) {
                lv::for_each_state(h, [&](ObjectRecHandle s) {
                    if ((*h)->active())
                        ScaleObjectBetweenRects(s, dst, src);
                });
            }
            AdoptContainerRect(h);
        }
        h = (*h)->PrevObjectRecH;
    }
}

void RescaleSelectedObjects(SInt32 fromPercent)
{
    // gZoomPercent must already hold the new zoom. For a page 792 high and 612 wide going from 100
    // to 150 percent, src is 792 by 612 and dst 1188 by 918. The product 792 * 150 = 118800
    // exceeds 16 bits, hence the widening before the division, which truncates.
    Rect src { 0, 0, SInt16(SInt32(gPageSize.v) * fromPercent / 100),
        SInt16(SInt32(gPageSize.h) * fromPercent / 100) };
    Rect dst { 0, 0, SInt16(SInt32(gPageSize.v) * gZoomPercent / 100),
        SInt16(SInt32(gPageSize.h) * gZoomPercent / 100) };
    ScaleSelectedObjects(src, dst, false);
    if (gCurObjectHandle && *gCurObjectHandle)
        gSelectionRect = (*gCurObjectHandle)->totalImageRect;
    ComputeAllObjectsBounds(true, false);
}

// Leaves the object itself alone; its states are scaled only while it is selected.
void ScaleAlternateStatesBetweenRects(ObjectRecHandle h, Rect src, Rect dst)
{
    lv::for_each_state(h, [&](ObjectRecHandle s) {
        if ((*h)->active())
            ScaleObjectBetweenRects(s, dst, src);
    });
}
