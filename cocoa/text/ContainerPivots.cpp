#include "cocoa/text/ContainerPivots.h"

#include "foundation/ResetRegistry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"

#include <map>

namespace {

// The pivots held, by the reference the panel's temporary data slot carries.
struct PivotTable {
    std::map<UInt32, ContainerPivot> pivots;
    UInt32 nextRef = 1;
};

PivotTable& table()
{
    static PivotTable t;
    return t;
}

// The documents go with the reset: their panels' slots are not visited. References keep
// counting up, so a slot that outlives it never names a later pivot.
void reset_container_pivots() { table().pivots.clear(); }
const lv::RegisterReset g_reset_container_pivots("container pivots", 532, reset_container_pivots);
}

const ContainerPivot* GetContainerPivot(ObjectRecHandle panel)
{
    if (!panel || !*panel || !(*panel)->tempData)
        return nullptr;
    const auto& pivots = table().pivots;
    auto it = pivots.find((*panel)->tempData.ref);
    return it == pivots.end() ? nullptr : &it->second;
}

void SetContainerPivot(ObjectRecHandle panel, const ContainerPivot* pivot)
{
    if (!panel || !*panel)
        return;
    PivotTable& t = table();
    if ((*panel)->tempData)
        t.pivots.erase((*panel)->tempData.ref);
    (*panel)->tempData = {};
    if (!pivot)
        return;
    const UInt32 ref = t.nextRef++;
    if (t.nextRef == 0)
        t.nextRef = 1;
    t.pivots[ref] = *pivot;
    (*panel)->tempData.ref = ref;
}

SInt32 SaveContainerPivots()
{
    SInt32 count = 0;
    for (ObjectRecHandle h = GetLastObject(); h; h = lv::prev_of(h)) {
        if (!*h || !(*h)->active() || !IsGroupedContainerPanel(h))
            continue;
        const Rect& r = (*h)->rect;
        const ContainerPivot pivot{ (float(r.left) + float(r.right)) / 2, (float(r.top) + float(r.bottom)) / 2,
                                    (*h)->rotateDegrees };
        SetContainerPivot(h, &pivot);
        ++count;
    }
    return count;
}

void FreeContainerPivots()
{
    PivotTable& t = table();
    for (ObjectRecHandle h = GetLastObject(); h && !t.pivots.empty(); h = lv::prev_of(h))
        if (*h && (*h)->tempData && t.pivots.count((*h)->tempData.ref))
            SetContainerPivot(h, nullptr);
    // A panel that left the list during the drag keeps no slot the table could reach.
    t.pivots.clear();
}

std::size_t ContainerPivotCount() { return table().pivots.size(); }
