// Geometry of object envelopes: turning an object's envelope or an envelope's points,
// refreshing the bounds derived from an envelope after an edit, and the constraint step
// that follows the drag of one envelope handle.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "model/ObjectRecords.h"
#include "paths/DistortionRec.h"

extern DistortionRec gSavedDistortion; // gCurDistortion as it was when a handle drag began
extern SInt16 gDragHandleIndex;        // the envelope handle being dragged

// Styled objects only: recomputes the envelope's boundsR and copies the object's
// totalImageRect into gWorkRect.
void RefreshObjectShapeBounds(ObjectRecHandle object);
// Brings the active object's Fixed envelope, bounds, rect and gWorkRect up to date with
// its integer envelope.
void RefreshActiveShapeGeometry();
// After handle gDragHandleIndex of gCurDistortion was moved (from gSavedDistortion): keeps
// smooth joins smooth and runs the constraint routine the handle and the envelope's
// options call for.
void ApplyEnvelopeHandleConstraints();

namespace lv {
void reset_envelope_transforms();
}
