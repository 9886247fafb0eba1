// Path shapes of objects: storing the working path as an object's path.
//
// FIXME: the least the path commands need; the object model's path-shape code completes
// it (bounds, redraw, the mark-clear pass).
#pragma once

#include "model/ObjectRecords.h"

// Stores the working list as the object's path (replacing its old one only on success),
// moves the mark bit to node markIndex and gives the object a plain envelope around the
// stored bounds.
void SetObjectShapeFromPath(ObjectRecHandle object, Boolean markClear, SInt32 markIndex);
// Selected objects that have a stored path.
SInt32 CountSelectedPathObjects();
