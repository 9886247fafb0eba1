/*
 * Keeps a table from 32-bit references to scroller records, so that a window block can hold a
 * small number instead of a pointer. The table does not own the records: unregistering removes the
 * entry and deletes nothing.
 */
#include "shell/ScalingScroller.h"

#include <unordered_map>

namespace {
std::unordered_map<UInt32, ScalingScrollerData*>& registry()
{
    static std::unordered_map<UInt32, ScalingScrollerData*> r;
    return r;
}
// Counting starts at 1, which leaves 0 free.
UInt32 g_next_ref = 1;
}

ScalingScrollerData* ResolveScalingScrollerData(Ref32<ScalingScrollerData> ref)
{
    auto it = registry().find(ref.ref);
    return it == registry().end() ? nullptr : it->second;
}

namespace lv {

Ref32<ScalingScrollerData> register_scaling_scroller(ScalingScrollerData* data)
{
    UInt32 ref = g_next_ref++;
    registry()[ref] = data;
    return { ref };
}

void unregister_scaling_scroller(Ref32<ScalingScrollerData> ref) { registry().erase(ref.ref); }

}

void ReadScrollerControlValues(const ScalingScrollerData* data, SInt32* horizontal, SInt32* vertical)
{
    *horizontal = data ? data->scrollOrigin.h : 0;
    *vertical = data ? data->scrollOrigin.v : 0;
}
