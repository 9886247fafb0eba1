/*
 * Decides whether path commands apply to the selection by walking the object list and counting the
 * selected objects that qualify; one that does not makes the count -1, which fails both tests.
 */
#include "tools/PathOperationChecks.h"

#include "model/ObjectAccess.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"

namespace {

// The number of selected live objects, or -1 when one of them cannot take part.
SInt32 count_path_capable()
{
    SInt32 n = 0;
    for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH) {
        // Skipped before the kind test, so objects that are not selected cannot spoil the count.
        if (!(*o)->active() || (*o)->deleted())
            continue;
        const SInt16 kind = SInt16(lv::kind_of(o));
        const bool capable = (kind >= 7 && kind <= 10) || kind == 18 || kind == 19;
        if (!capable || IsContainedPureTypeText(o) || IsGroupedContainerPanel(o))
            return -1;
        ++n;
    }
    return n;
}

}

Boolean CanCombineSelectedPaths(Boolean)
{
    return count_path_capable() >= 2;
}

Boolean CanApplyPathOperationToSelection(Boolean)
{
    const SInt32 n = count_path_capable();
    return n >= 1 && n <= 32;
}
