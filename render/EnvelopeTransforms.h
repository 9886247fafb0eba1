// Geometry of object envelopes: turning an object's envelope or an envelope's points,
// refreshing the bounds derived from an envelope after an edit, and the constraint step
// that follows the drag of one envelope handle.
#pragma once

#include "model/ObjectRecords.h"
#include "paths/DistortionRec.h"

extern DistortionRec gSavedDistortion; // gCurDistortion as it was when a handle drag began
extern SInt16 gDragHandleIndex;        // the envelope handle being dragged

// Styled objects only: recomputes the envelope's boundsR and copies the object's
// totalImageRect into gWorkRect.
void RefreshObjectShapeBounds(ObjectRecHandle object);
// Turns the object's envelope about the rotation centre by `degrees` (clockwise on
// screen; an arc record turns its start angle), turns the fill directions of its style
// with it and makes boundsR the object's rect.
void RotateObjectShape(ObjectRecHandle object, double degrees);
// Turns the envelope's edge points about `centre` by whole degrees; arc records stay.
void RotateDistortionRec(DistortionRec* envelope, Point centre, double degrees);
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
