#include "tools/PathPointSelection.h"

#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "paths/PathNodeList.h"
#include "paths/StoredPaths.h"

void SelectPathPoint(SInt32 index)
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i)
        GetPathNode(i)->flags &= UInt16(~kPathNodeFocused);
    if (PathNode* n = GetPathNode(index))
        n->flags |= kPathNodeFocused;
}

Boolean BeginPathEditingOfObject(const Rect*, Boolean)
{
    ObjectRecHandle h = nullptr;
    if (!GetFirstSelectedStyledObject(&h) || !h || !*h) {
        ResetPathNodeList();
        return false;
    }
    (*h)->set_active(1);
    SetActiveObject(h);
    ResetPathNodeList();
    const DistortionRecF* envelope = lv::shape_f_of(h);
    if (!envelope || !LoadActiveObjectPath(envelope)) {
        ResetPathNodeList();
        return false;
    }
    return true;
}
