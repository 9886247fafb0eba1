/*
 * Converts between the bytes of a classic resource fork and a ResourceForkImage, which lists its
 * resources in one flat vector. Parsing goes from the header to the map, through each type entry
 * to its reference list, and from each reference to its data and name, copying what it finds so
 * that the image does not depend on the input span. Building goes the other way: it groups the
 * resources by type, grows data, names and references side by side, then joins header, data and
 * map. The two functions share only the layout sizes and keep no state between calls.
 */
#include "platform/files/ResourceFork.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MacErrors.h"

#include <algorithm>
#include <map>

namespace {
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kDataStart = 256; // header plus the reserved system and application areas
constexpr std::size_t kMapHeaderSize = 28;
constexpr std::size_t kTypeEntrySize = 8;
constexpr std::size_t kRefEntrySize = 12;
// Attribute bits that belong to memory, not to the file.
constexpr UInt8 kMemoryOnlyAttributes = 0x02; // resChanged
}

namespace lv {

OSErr parse_resource_fork(std::span<const UInt8> bytes, ResourceForkImage* out)
{
    *out = {};
    if (bytes.empty())
        return eofErr;
    if (bytes.size() < kHeaderSize || bytes.size() > kMaxResourceForkSize)
        return mapReadErr;
    const UInt8* p = bytes.data();
    // The fields are 32-bit but held in 64 bits, so the sums of offset and length below cannot
    // wrap round and pass the size test.
    UInt64 dataOffset = load_be32(p), mapOffset = load_be32(p + 4);
    UInt64 dataLength = load_be32(p + 8), mapLength = load_be32(p + 12);
    // The 2 bytes beyond the map header hold the type count, which is present even when there are
    // no types, so the smallest map is 30 bytes.
    if (dataOffset + dataLength > bytes.size() || mapOffset + mapLength > bytes.size()
        || mapLength < kMapHeaderSize + 2)
        return mapReadErr;
    const UInt8* map = p + mapOffset;
    out->fileAttributes = load_be16(map + 22);
    UInt64 typeListOffset = load_be16(map + 24);
    UInt64 nameListOffset = load_be16(map + 26);
    if (typeListOffset + 2 > mapLength || nameListOffset > mapLength)
        return mapReadErr;
    const UInt8* typeList = map + typeListOffset;
    // A stored 2 means 3 types; the cast back to 16 bits makes 0xFFFF + 1 wrap to 0.
    std::size_t typeCount = UInt16(load_be16(typeList) + 1); // 0xFFFF: no types
    if (typeListOffset + 2 + typeCount * kTypeEntrySize > mapLength)
        return mapReadErr;
    UInt64 totalData = 0;
    // An error found inside this loop leaves the resources parsed so far in *out, so callers may
    // use the image only after noErr.
    for (std::size_t t = 0; t < typeCount; ++t) {
        const UInt8* entry = typeList + 2 + t * kTypeEntrySize;
        ResType type = load_be32(entry);
        std::size_t count = std::size_t(load_be16(entry + 4)) + 1;
        // Reference lists are addressed from the start of the type list, not of the map. With the
        // type list at 28 and a single type, the list begins at 28 + 2 + 8 = 38.
        UInt64 refOffset = typeListOffset + load_be16(entry + 6);
        if (refOffset + count * kRefEntrySize > mapLength)
            return mapReadErr;
        for (std::size_t r = 0; r < count; ++r) {
            const UInt8* ref = map + refOffset + r * kRefEntrySize;
            ResourceRecord rec;
            rec.type = type;
            rec.id = ResID(load_be16(ref));
            SInt16 nameOffset = SInt16(load_be16(ref + 2));
            rec.attributes = UInt8(ref[4] & ~kMemoryOnlyAttributes);
            // The data offset is 24 bits wide, high byte first: 01 02 03 gives 0x010203.
            UInt64 dataAt = (UInt64(ref[5]) << 16) | (UInt64(ref[6]) << 8) | ref[7];
            if (dataAt + 4 > dataLength)
                return mapReadErr;
            UInt64 length = load_be32(p + dataOffset + dataAt);
            if (dataAt + 4 + length > dataLength)
                return mapReadErr;
            // Every resource has its own bytes: references that share data (a hostile
            // map could make the copies far larger than the file) are refused.
            totalData += 4 + length;
            if (totalData > dataLength)
                return mapReadErr;
            rec.data.assign(reinterpret_cast<const char*>(p + dataOffset + dataAt + 4), length);
            // Only -1 means unnamed. Any other value is taken as unsigned again, so names beyond
            // the first 32767 bytes of the name list can be reached.
            if (nameOffset != -1) {
                UInt64 at = nameListOffset + UInt16(nameOffset);
                if (at + 1 > mapLength || at + 1 + map[at] > mapLength)
                    return mapReadErr;
                rec.hasName = true;
                rec.name.assign(reinterpret_cast<const char*>(map + at + 1), map[at]);
            }
            out->resources.push_back(std::move(rec));
        }
    }
    return noErr;
}

OSErr build_resource_fork(const ResourceForkImage& image, std::string* out)
{
    out->clear();
    // Group by type, keeping the order in which types and resources first appear.
    std::vector<ResType> types;
    // The map only collects the pointers; `types` decides the output order, since a std::map would
    // sort the types by value.
    std::map<ResType, std::vector<const ResourceRecord*>> byType;
    for (auto& rec : image.resources) {
        auto& list = byType[rec.type];
        if (list.empty())
            types.push_back(rec.type);
        list.push_back(&rec);
    }

    std::string data;
    std::string names;
    std::string refs;
    std::string typeList(2 + types.size() * kTypeEntrySize, '\0');
    store_be16(typeList.data(), UInt16(types.size() - 1));
    std::size_t refBase = typeList.size();
    for (std::size_t t = 0; t < types.size(); ++t) {
        auto& list = byType[types[t]];
        char* entry = typeList.data() + 2 + t * kTypeEntrySize;
        store_be32(entry, types[t]);
        store_be16(entry + 4, UInt16(list.size() - 1));
        // At this moment refs ends where the list of this type will start.
        store_be16(entry + 6, UInt16(refBase + refs.size()));
        for (auto* rec : list) {
            char ref[kRefEntrySize] = {};
            store_be16(ref, UInt16(rec->id));
            if (rec->hasName) {
                store_be16(ref + 2, UInt16(names.size()));
                // The length is stored in one byte, so a longer name is cut to 255 bytes.
                std::size_t n = std::min<std::size_t>(rec->name.size(), 255);
                names += char(n);
                names.append(rec->name, 0, n);
            } else {
                store_be16(ref + 2, 0xFFFF);
            }
            std::size_t at = data.size();
            // The size is tested alone first so that the sum cannot overflow. Room for the length
            // field leaves 0xFFFFFC as the largest offset, which fits the three bytes below.
            if (rec->data.size() > kMaxResourceData || at + 4 + rec->data.size() > kMaxResourceData)
                return addResFailed;
            ref[4] = char(rec->attributes & ~kMemoryOnlyAttributes);
            ref[5] = char(at >> 16);
            ref[6] = char(at >> 8);
            ref[7] = char(at);
            refs.append(ref, kRefEntrySize);
            char length[4];
            store_be32(length, UInt32(rec->data.size()));
            data.append(length, 4);
            data += rec->data;
        }
    }

    // The counts and offsets above were cast to 16 bits unchecked; this limit rejects an image in
    // which one of them could have been cut. It also keeps a real name offset from being 0xFFFF,
    // the mark for no name.
    if (kMapHeaderSize + typeList.size() + refs.size() + names.size() > 0xFFFF)
        return addResFailed;
    std::string map(kMapHeaderSize, '\0');
    store_be16(map.data() + 22, image.fileAttributes);
    store_be16(map.data() + 24, UInt16(kMapHeaderSize));
    store_be16(map.data() + 26, UInt16(kMapHeaderSize + typeList.size() + refs.size()));
    map += typeList;
    map += refs;
    map += names;

    std::string header(kDataStart, '\0');
    store_be32(header.data(), UInt32(kDataStart));
    store_be32(header.data() + 4, UInt32(kDataStart + data.size()));
    store_be32(header.data() + 8, UInt32(data.size()));
    store_be32(header.data() + 12, UInt32(map.size()));
    std::copy_n(header.data(), kHeaderSize, map.data()); // the map begins with a copy of the header
    *out = header + data + map;
    return noErr;
}

}
