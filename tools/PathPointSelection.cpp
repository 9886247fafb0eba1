#include "tools/PathPointSelection.h"

#include "paths/PathNodeList.h"

void SelectPathPoint(SInt32 index)
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i)
        GetPathNode(i)->flags &= UInt16(~kPathNodeFocused);
    if (PathNode* n = GetPathNode(index))
        n->flags |= kPathNodeFocused;
}
