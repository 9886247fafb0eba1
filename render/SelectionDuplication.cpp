#include "render/SelectionDuplication.h"

#include "model/CurrentObject.h"
#include "model/ObjectCreation.h"

#include <vector>

void DuplicateSelectedObjects()
{
    std::vector<ObjectRecHandle> selected;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        if ((*h)->active())
            selected.push_back(h);
    std::vector<ObjectRecHandle> copies;
    // Copies go in at the head: the back-most first keeps the selection's order.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (!DuplicateObject(*it, 0, 0))
            break;
        copies.push_back(gTopObjectHandle);
    }
    for (ObjectRecHandle h : selected)
        (*h)->set_active(0);
    for (ObjectRecHandle h : copies)
        (*h)->set_active(1);
}
