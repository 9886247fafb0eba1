/*
 * Sets the dirty flags of the listed objects from their selection.
 */
#include "shell/ObjectShapeServices.h"

#include "model/CurrentObject.h"

void ClearObjectMarks()
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        (*h)->set_dirty((*h)->active() ? 1 : 0);
}

// Only adds marks: unselected objects keep theirs, and both arguments are ignored.
void ApplyObjectTransformToSelection(SInt16, Boolean)
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        if ((*h)->active())
            (*h)->set_dirty(1);
}
