// Geometric bookkeeping shared by the editing commands: recomputing an object's bounds
// after its shape changed, moving objects, stacking indexes and marks relative to the
// selection.
#pragma once

#include "model/ObjectKinds.h"

// Recomputes actualRect (and the shape bounds of styled objects) from the view geometry,
// stored in document space: the view shape and rectangle are mapped from the view page
// to the document page first, so objects keep their place at every zoom.
void RecalcObjectBounds(ObjectRecHandle h);
void OffsetObject(ObjectRecHandle h, SInt16 dh, SInt16 dv);
void AssignZOrderIndexes();
ObjectRecHandle FindObjectByZOrderIndex(SInt32 index);
void SetMarkedFromSelection(Boolean value);
void SyncContainedTextRects();
