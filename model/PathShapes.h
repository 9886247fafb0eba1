// Path shapes of objects: committing the working path to an object.
#pragma once

#include "model/ObjectRecords.h"

// Makes node `selectNode` (when it is one) the only selected node, stores the working list
// as the object's path (replacing its old one only on success), makes the object active
// with a plain envelope around the path bounds and sets the selection rectangle. Without
// an object only the selection rectangle is set. Always 1.
SInt32 SetObjectShapeFromPath(ObjectRecHandle object, Boolean invalidate, SInt32 selectNode);
