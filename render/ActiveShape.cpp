/*
 * Rebuilds the active object's Fixed shape from its integer record and copies it to
 * gCurDistortionF, doing nothing when a record is missing.
 */
#include "render/ActiveShape.h"

#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ShapeConversions.h"

void RefreshActiveShapeF()
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h)
        return;
    PanelObjectData* d = lv::styled_prefix(h);
    DistortionRecF* f = lv::shape_f_of(h);
    if (!d || !f)
        return;
    ConvertDistortionRecToF(&d->shape, f, nullptr);
    gCurDistortionF = *f;
}
