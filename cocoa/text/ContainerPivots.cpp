#include "cocoa/text/ContainerPivots.h"

#include <map>

namespace {

std::map<UInt32, ContainerPivot>& pivots()
{
    static std::map<UInt32, ContainerPivot> table;
    return table;
}

UInt32 s_nextRef = 1;

}

const ContainerPivot* GetContainerPivot(ObjectRecHandle panel)
{
    if (!panel || !*panel || !(*panel)->tempData)
        return nullptr;
    auto it = pivots().find((*panel)->tempData.ref);
    return it == pivots().end() ? nullptr : &it->second;
}

void SetContainerPivot(ObjectRecHandle panel, const ContainerPivot* pivot)
{
    if (!panel || !*panel)
        return;
    if ((*panel)->tempData)
        pivots().erase((*panel)->tempData.ref);
    (*panel)->tempData = {};
    if (!pivot)
        return;
    UInt32 ref = s_nextRef++;
    if (s_nextRef == 0)
        s_nextRef = 1;
    pivots()[ref] = *pivot;
    (*panel)->tempData.ref = ref;
}
