/*
 * Collects the selection before copying, so the new list entries cannot disturb the walk. The
 * former list head then marks where the copies end, and only objects ahead of it are selected.
 */
#include "render/SelectionDuplication.h"

#include "model/CurrentObject.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"
#include "model/StateSeriesEditing.h"
#include "model/WindowRefresh.h"

#include <vector>

Boolean DuplicateSelectedObjects()
{
    if (!gTopObjectHandle || !*gTopObjectHandle)
        return false;
    const ObjectRecHandle formerFirst = gTopObjectHandle;
    std::vector<ObjectRecHandle> selected;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        if ((*h)->active() && (*h)->type() != kFrameObject)
            selected.push_back(h);
    // Copies go in at the head: the back-most first keeps the selection's order.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const bool states = HasAlternateStates(*it);
        // A failed copy ends the loop, but those already made are still selected and the result
        // stays true.
        if (!DuplicateObject(*it, 0, 0))
            break;
        // The copy just made is the list head, so gTopObjectHandle is the target.
        if (states)
            DuplicateAlternateStates(*it, gTopObjectHandle, 0, 0);
    }
    InvalidateFrontDocumentWindow(0);
    SetAllObjectsSelected(false);
    for (ObjectRecHandle h = gTopObjectHandle; h && *h && h != formerFirst; h = (*h)->NextObjectRecH)
        (*h)->set_active(1);
    ActivateFirstSelectedObject();
    return true;
}
