// Moving the selected objects to another place in the document's stacking order.
#pragma once

#include "model/ObjectKinds.h"

// Takes every selected object out of the list and puts them back, in their order, in
// front of `target` (toward the head); at the tail for a null target. A selected target
// gives way to the first unselected object behind it. False when nothing moved.
Boolean MoveSelectedObjectsTo(ObjectRecHandle target);
