// Shape services of the application shell that the object model calls when it makes
// objects by code: the change marks of the list and fitting the current shape preset.
//
// LV_STANDIN("shell") FIXME: the least the object model needs; the application shell completes them.
#pragma once

#include "platform/core/MacTypes.h"

// Every list object's dirty flag becomes its selected flag.
void ClearObjectMarks();
// Applies the current geometric settings (shape preset `shapeIndex`) to the selected
// objects. The least form marks each selected object as changed.
void ApplyObjectTransformToSelection(SInt16 shapeIndex, Boolean markLevel);
