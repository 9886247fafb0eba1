/*
 * Keeps byte items in a vector and finds them by a linear search on tag and id together. Adding
 * copies the caller's bytes in and getting copies them out, so no caller holds a pointer into the
 * collection. Indexes follow the order of the vector, so a removal shifts the later items down by
 * one.
 */
#include "platform/toolbox/Collections.h"

#include <algorithm>
#include <cstring>
#include <vector>

struct OpaqueCollection {
    struct Item {
        FourCharCode tag;
        SInt32 id;
        std::vector<UInt8> data;
    };
    std::vector<Item> items;
};

namespace {

// Needs a collection that is not null. The pointer is good only until items are next added or
// removed.
OpaqueCollection::Item* find(Collection c, FourCharCode tag, SInt32 id)
{
    auto it = std::find_if(c->items.begin(), c->items.end(), [&](const auto& i) { return i.tag == tag && i.id == id; });
    return it == c->items.end() ? nullptr : &*it;
}

}

Collection NewCollection() { return new OpaqueCollection; }

void DisposeCollection(Collection c) { delete c; }

OSErr AddCollectionItem(Collection c, FourCharCode tag, SInt32 id, SInt32 size, const void* data)
{
    if (!c || size < 0 || (size > 0 && !data))
        return paramErr;
    std::vector<UInt8> bytes(static_cast<const UInt8*>(data), static_cast<const UInt8*>(data) + size);
    // A replaced item keeps its place, so indexes stay as they were.
    if (auto* item = find(c, tag, id))
        item->data = std::move(bytes);
    else
        c->items.push_back({ tag, id, std::move(bytes) });
    return noErr;
}

OSErr GetCollectionItem(Collection c, FourCharCode tag, SInt32 id, SInt32* size, void* data)
{
    if (!c)
        return paramErr;
    const auto* item = find(c, tag, id);
    if (!item)
        return collectionItemNotFoundErr;
    const SInt32 actual = SInt32(item->data.size());
    if (data) {
        // Never more than the caller's room.
        const SInt32 room = size ? std::clamp<SInt32>(*size, 0, actual) : actual;
        if (room > 0)
            std::memcpy(data, item->data.data(), std::size_t(room));
    }
    // Reports the full size even after a partial copy: with room for 4 bytes of a 10-byte item, 4
    // are copied, the size becomes 10 and the result is still noErr.
    if (size)
        *size = actual;
    return noErr;
}

OSErr RemoveCollectionItem(Collection c, FourCharCode tag, SInt32 id)
{
    if (!c)
        return paramErr;
    const auto before = c->items.size();
    std::erase_if(c->items, [&](const auto& i) { return i.tag == tag && i.id == id; });
    return c->items.size() == before ? OSErr(collectionItemNotFoundErr) : OSErr(noErr);
}

SInt32 CountCollectionItems(Collection c) { return c ? SInt32(c->items.size()) : 0; }

SInt32 CountTaggedCollectionItems(Collection c, FourCharCode tag)
{
    return c ? SInt32(std::count_if(c->items.begin(), c->items.end(), [&](const auto& i) { return i.tag == tag; })) : 0;
}

OSErr GetIndexedCollectionItemInfo(Collection c, SInt32 index, FourCharCode* tag, SInt32* id, SInt32* size)
{
    if (!c)
        return paramErr;
    if (index < 1 || index > SInt32(c->items.size()))
        return collectionIndexRangeErr;
    // The index counts from 1, so index 1 is items[0].
    const auto& item = c->items[std::size_t(index - 1)];
    if (tag)
        *tag = item.tag;
    if (id)
        *id = item.id;
    if (size)
        *size = SInt32(item.data.size());
    return noErr;
}
