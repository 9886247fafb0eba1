/*
 * Restacks the selection in separate passes, settling on a target that stays in the list and
 * collecting the handles before any link changes.
 */
#include "model/ObjectReordering.h"

#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"

#include <vector>

Boolean MoveSelectedObjectsTo(ObjectRecHandle target)
{
    if (lv::list_is_empty())
        return false;
    while (target && *target && (*target)->active())
        target = (*target)->NextObjectRecH;
    std::vector<ObjectRecHandle> moving;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH)
        if (*h && (*h)->active())
            moving.push_back(h);
    if (moving.empty())
        return false;
    for (ObjectRecHandle h : moving)
        UnlinkObject(h);
    // Each insert lands directly before the same target, so A then B ends as A, B, target.
    for (ObjectRecHandle h : moving)
        InsertObjectInFront(h, target);
    return true;
}
