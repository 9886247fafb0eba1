/*
 * Keeps a list of position pairs per object in one program-wide map keyed by the handle's ref; the
 * setter replaces or removes a list, and the readers look it up through list_of.
 */
#include "render/DrawCacheOutlines.h"

#include <unordered_map>

namespace {
constexpr SInt32 kMaxOutlineEntry = 1023;

std::unordered_map<UInt32, std::vector<std::pair<SInt16, SInt16>>>& lists()
{
    static std::unordered_map<UInt32, std::vector<std::pair<SInt16, SInt16>>> byObject;
    return byObject;
}

// The pointer stays good while other objects' lists are added, but not once this object's list is
// erased.
const std::vector<std::pair<SInt16, SInt16>>* list_of(ObjectRecHandle h)
{
    auto it = lists().find(h.ref());
    return it == lists().end() ? nullptr : &it->second;
}
}

SInt32 CountDrawCacheOutlineEntries(ObjectRecHandle h)
{
    const auto* list = list_of(h);
    return list ? SInt32(list->size()) : 0;
}

Boolean GetDrawCacheOutlinePositions(ObjectRecHandle h, SInt32 entry, SInt16* first, SInt16* second)
{
    *first = *second = 0;
    const auto* list = list_of(h);
    // Entry 1 reads index 0; entry 1024 is refused however long the list is.
    if (!list || entry < 1 || entry > kMaxOutlineEntry || entry > SInt32(list->size()))
        return false;
    *first = (*list)[std::size_t(entry - 1)].first;
    *second = (*list)[std::size_t(entry - 1)].second;
    return true;
}

void lv::set_draw_cache_outline_entries(ObjectRecHandle h, std::vector<std::pair<SInt16, SInt16>> entries)
{
    if (entries.empty())
        lists().erase(h.ref());
    else
        lists()[h.ref()] = std::move(entries);
}
