/*
 * Walks the object list once, so earlier marks on unselected objects are dropped.
 */
#include "shell/ObjectMarks.h"

#include "model/CurrentObject.h"
#include "model/ObjectRecords.h"

void ClearObjectMarks()
{
    for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH)
        (*o)->set_dirty((*o)->active());
}
