/*
 * Gives the active panel or text object a preset envelope and brings its derived data into step.
 * The integer envelope is changed first and the Fixed one rebuilt from it; the change mark and the
 * document bounds follow, since they depend on the result. The fitting step is exported for
 * envelopes held elsewhere, and a separate walk over the object list resets the change marks.
 */
#include "paths/ObjectShapeServices.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ShapeConversions.h"
#include "paths/PathServices.h"
#include "render/RenderServices.h"
#include "foundation/MenuCommandCalls.h"
#include "paths/ShapePresets.h"

namespace {

// Copies the preset over the envelope and fits it into `target`. A circle record keeps its
// band thickness.
void fit_preset(DistortionRec& shape, SInt16 index, Rect target)
{
    // The copy replaces the whole record, so a circle's thickness, held in topPt2.v, is saved
    // first. An index outside the table, such as the -1 of a refit, or a preset of the other form
    // skips the copy, and only the fitting runs.
    const bool circle = shape.IsCircleRec != 0;
    if (index >= 0 && index < kShapePresetCount && IsCircleShapePreset(index) == circle) {
        const SInt16 thickness = shape.topPt2.v;
        shape = gShapeDefaults[index];
        if (circle)
            shape.topPt2.v = thickness;
    }
    lv::fit_envelope(&shape, target);
}

void apply_preset(SInt16 index, Boolean markLevel, bool text)
{
    UpdateActiveContentHandle();
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h || (text ? !lv::text_data(h) : !lv::panel_data(h)))
        return;
    PanelObjectData* d = lv::styled_prefix(h);
    DistortionRecF* f = lv::shape_f_of(h);
    if (!d || !f)
        return;
    // A path object's outline is its path: no preset reshapes it.
    const bool ownPath = static_cast<bool>((*h)->customPathHandle);
    HLock((*h)->dataHandle);
    const bool refit = text && gRefitShapeFlag;
    // fit_envelope sets customized, so a second preset leaves the envelope alone until that flag
    // is cleared; only a text refit passes regardless.
    if (!ownPath && (!d->shape.customized || refit)) {
        Rect target;
        GetDistortionRecBounds(&d->shape, &target);
        if (refit && !EmptyRect(&gRefitShapeRect))
            target = gRefitShapeRect;
        // A refit keeps the text's own envelope and only moves it into the rectangle.
        fit_preset(d->shape, refit ? SInt16(-1) : index, target);
    }
    if (!ownPath) {
        ConvertDistortionRecToF(&d->shape, f, nullptr);
        GetFixedShapeBounds(f, &f->boundsF);
    }
    HUnlock((*h)->dataHandle);
    // One request serves one call: the flag is cleared even when an own path prevented the refit,
    // but the early returns above leave it set.
    if (text)
        gRefitShapeFlag = 0;
    SetActiveObject(h);
    AdjustMenus();
    if (!text || markLevel)
        MarkObjectChanged(h, markLevel);
    // The document-space envelope follows the view's.
    RecalcObjectBounds(h);
    gFileIsDirty = 1;
    InvalidateDocumentWindow(0);
}

}

void lv::fit_envelope(DistortionRec* shape, Rect target)
{
    if (shape->IsCircleRec) {
        SquareUpRect(&target);
        shape->boundsR = target;
    } else {
        Rect bounds;
        GetDistortionRecBounds(shape, &bounds);
        MapDistortion(shape, bounds, target);
        // The stored bounds are read back from the mapped points, not copied from `target`.
        GetDistortionRecBounds(shape, &shape->boundsR);
    }
    shape->customized = 1;
    shape->set_shapeHeightChar(UInt16(gShapeHeightSetting & 0xFF));
}

void ClearObjectMarks()
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        (*h)->set_dirty((*h)->active() ? 1 : 0);
}

void ApplyObjectTransformToSelection(SInt16 shapeIndex, Boolean markLevel) { apply_preset(shapeIndex, markLevel, false); }

void ApplyShapePresetToText(SInt16 shapeIndex, Boolean markLevel) { apply_preset(shapeIndex, markLevel, true); }
