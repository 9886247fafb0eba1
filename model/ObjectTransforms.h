// Geometry changes of whole objects that record undo: resizing an object or its group,
// the maximum-size check, flipping or turning circle shapes, rotating the selection.
#pragma once

#include "model/ObjectKinds.h"

void ResizeObjectWithUndo(ObjectRecHandle h, Rect oldRect, Rect newRect, Boolean currentStateOnly);
void EnforceActiveObjectMaximumSize();
void FlipCircleObject(Boolean flipSide, Boolean turn, Boolean keepPosition);
void RotateSelectedObjects(float degrees, Boolean containerMode);
// Stores the angle as the rotation setting of every selected styled object (the turn a
// container and its text are drawn at) without turning their shapes; they render again.
void SetSelectedObjectsRotation(float degrees);
