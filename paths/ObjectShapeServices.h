// Shape services of the application shell: the change marks of the list, and applying a
// preset of the shape table to the active object (its new envelope fitted into the
// object's bounds), which the creation tools and the object model call.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/core/MacTypes.h"

// Every list object's dirty flag becomes its selected flag.
void ClearObjectMarks();
// Gives the active panel object the envelope of shape preset `shapeIndex`, fitted into its
// bounds, unless its envelope was customised (then only its Fixed envelope is rebuilt).
// A circle preset goes only to a circle object and a straight one only to a straight
// object; otherwise the object keeps its envelope. markLevel: the object is marked
// changed with that recompute flag. No undo is recorded.
void ApplyObjectTransformToSelection(SInt16 shapeIndex, Boolean markLevel);
// The same for the active text object; with gRefitShapeFlag the text keeps its envelope
// and is refitted into gRefitShapeRect (the flag is cleared). The text is marked changed
// only for a non-zero markLevel.
void ApplyShapePresetToText(SInt16 shapeIndex, Boolean markLevel);

namespace lv {
// Fits the envelope into `target` (a circle record's band squared up in it), marks it
// customised and gives it the shape height setting.
void fit_envelope(DistortionRec* shape, Rect target);
}
