/*
 * Reads the number of outline parts and their position numbers from an object's draw cache,
 * without changing it. Callers get the count first and then ask for entries from 1 up to it.
 */
#include "render/cache/DrawCacheOutlines.h"

#include "render/DrawObjectRegistry.h"
#include "render/cache/ObjectCache.h"
#include "render/OutlinePointList.h"

#include <algorithm>

namespace {

constexpr SInt32 kMaxOutlineEntry = 1023;

Handle outline_list_of(ObjectRecHandle h)
{
    const CObjectCache* cache = h && *h ? lv::draw_cache_of(h) : nullptr;
    return cache ? cache->outlineList : nullptr;
}

}

SInt32 CountDrawCacheOutlineEntries(ObjectRecHandle h)
{
    Handle list = outline_list_of(h);
    return list && *list ? std::clamp<SInt32>(OutlinePartCount(list), 0, kMaxOutlineParts) : 0;
}

Boolean GetDrawCacheOutlinePositions(ObjectRecHandle h, SInt32 entry, SInt16* first, SInt16* second)
{
    *first = *second = 0;
    Handle list = outline_list_of(h);
    if (!list || entry < 1 || entry > kMaxOutlineEntry || entry > CountDrawCacheOutlineEntries(h))
        return false;
    // Entries count from 1 and parts from 0, so entry 3 reads part 2. On each false return both
    // outputs are 0.
    const OutlinePartRecord* part = OutlinePart(list, entry - 1);
    if (!part)
        return false;
    *first = SInt16(part->attributes[1]);
    *second = SInt16(part->attributes[2]);
    return true;
}
