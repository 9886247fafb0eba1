/*
 * Keeps the outline point list: one handle holding a header and an array of point records, with a
 * table in the header of separate handles, one per part. Building works on gOutlinePointList:
 * BeginOutlinePart adds a part at a first index, points are appended, and FinishOutlinePart closes
 * the part at the list's last index. Readers take any list and look up parts or records by index,
 * getting null when out of range. The pointers they get lead into handle memory, so they hold only
 * while that handle is neither moved nor resized.
 */
#include "render/OutlinePointList.h"

#include <algorithm>
#include <cstring>
#include <limits>

Handle gOutlinePointList;
SInt32 gPointListCount;
UInt8 gOutlineContourAttribute;
UInt16 gOutlinePartAttributes[3];
Fixed gPointListMinV, gPointListMinH, gPointListMaxV, gPointListMaxH;

namespace {

SInt32 read_i32(Handle h, std::size_t offset)
{
    SInt32 v;
    std::memcpy(&v, *h + offset, 4);
    return v;
}

void write_i32(Handle h, std::size_t offset, SInt32 v) { std::memcpy(*h + offset, &v, 4); }

} // namespace

Handle NewOutlinePointList()
{
    Handle h = NewHandleClear(kOutlinePointListHeaderSize);
    // A cleared header would read as last index 0, meaning one record; -1 marks the list as empty.
    if (h)
        write_i32(h, kOutlineLastIndexOffset, -1);
    return h;
}

void DisposeOutlinePointList(Handle list)
{
    if (!list)
        return;
    // The clamp keeps a damaged count from running past the part table. Parts go before the list
    // because their handles are stored inside it.
    SInt32 parts = std::clamp<SInt32>(read_i32(list, kOutlinePartCountOffset), 0, kMaxOutlineParts);
    for (SInt32 i = 0; i < parts; ++i) {
        Handle part = Handle::from_ref(UInt32(read_i32(list, kOutlinePartHandlesOffset + 4 * std::size_t(i))));
        if (part)
            DisposeHandle(part);
    }
    DisposeHandle(list);
}

SInt32 OutlineLastIndex(Handle list) { return read_i32(list, kOutlineLastIndexOffset); }
void SetOutlineLastIndex(Handle list, SInt32 index) { write_i32(list, kOutlineLastIndexOffset, index); }
SInt32 OutlinePartCount(Handle list) { return read_i32(list, kOutlinePartCountOffset); }
SInt32 OutlineLineCount(Handle list) { return list && *list ? read_i32(list, kOutlineLineCountOffset) : 0; }

void SetOutlineLineCount(Handle list, SInt32 count)
{
    if (list && *list)
        write_i32(list, kOutlineLineCountOffset, count);
}

OutlinePartRecord* OutlinePart(Handle list, SInt32 part)
{
    if (!list || part < 0 || part >= OutlinePartCount(list))
        return nullptr;
    Handle h = Handle::from_ref(UInt32(read_i32(list, kOutlinePartHandlesOffset + 4 * std::size_t(part))));
    return h ? reinterpret_cast<OutlinePartRecord*>(*h) : nullptr;
}

OutlinePointRecord* OutlineRecord(Handle list, SInt32 index)
{
    if (!list || index < 0)
        return nullptr;
    Size at = kOutlinePointListHeaderSize + Size(index) * kOutlinePointRecordSize;
    // The limit is the handle's size, not the last index, so callers that want only counted
    // records clamp with OutlineLastIndex. Index 2 starts at 4128 + 2 * 28 = 4184 and needs a
    // handle of at least 4212 bytes.
    if (at + kOutlinePointRecordSize > GetHandleSize(list))
        return nullptr;
    return reinterpret_cast<OutlinePointRecord*>(*list + at);
}

const OutlinePointRecord* OutlineRecords(Handle list, SInt32* count)
{
    *count = 0;
    if (!list || !*list)
        return nullptr;
    const Size size = GetHandleSize(list);
    if (size < Size(kOutlinePointListHeaderSize))
        return nullptr;
    // Only whole records that fit in the handle count, so a last index that is too high cannot
    // lead a reader past the end.
    const Size held = std::min<Size>((size - kOutlinePointListHeaderSize) / kOutlinePointRecordSize, INT32_MAX);
    *count = SInt32(std::clamp<SInt64>(SInt64(OutlineLastIndex(list)) + 1, 0, held));
    return reinterpret_cast<const OutlinePointRecord*>(*list + kOutlinePointListHeaderSize);
}

void ResetPointListBounds()
{
    // The limits start inside out, so the first point that widens them sets both minimum and
    // maximum.
    gPointListMinV = gPointListMinH = std::numeric_limits<Fixed>::max();
    gPointListMaxV = gPointListMaxH = std::numeric_limits<Fixed>::min();
}

Boolean BeginOutlinePart(SInt32 firstIndex)
{
    if (!gOutlinePointList)
        return false;
    SInt32 parts = OutlinePartCount(gOutlinePointList);
    if (parts < 0 || parts >= kMaxOutlineParts)
        return false;
    // The part is allocated before the list is touched, so a failure here leaves the table and
    // count as they were.
    Handle part = NewHandleClear(sizeof(OutlinePartRecord));
    if (!part)
        return false;
    auto* rec = reinterpret_cast<OutlinePartRecord*>(*part);
    rec->firstIndex = firstIndex;
    // Until FinishOutlinePart runs, -1 makes the part's range end before it begins.
    rec->lastIndex = -1;
    std::memcpy(rec->attributes, gOutlinePartAttributes, sizeof rec->attributes);
    write_i32(gOutlinePointList, kOutlinePartHandlesOffset + 4 * std::size_t(parts), SInt32(part.ref()));
    write_i32(gOutlinePointList, kOutlinePartCountOffset, parts + 1);
    return true;
}

Boolean FinishOutlinePart(SInt32 part)
{
    OutlinePartRecord* rec = OutlinePart(gOutlinePointList, part);
    if (!rec)
        return false;
    // The part ends at whatever record is last now, so this has to run before points of the next
    // part are appended.
    rec->lastIndex = OutlineLastIndex(gOutlinePointList);
    // The bounds come from the part's own points: the running bounds of the appender
    // span every part built since they were last reset.
    Fixed minV = std::numeric_limits<Fixed>::max(), minH = minV;
    Fixed maxV = std::numeric_limits<Fixed>::min(), maxH = maxV;
    for (SInt32 i = rec->firstIndex; i <= rec->lastIndex; ++i) {
        const OutlinePointRecord* p = OutlineRecord(gOutlinePointList, i);
        if (!p)
            break;
        minV = std::min(minV, p->point.v);
        minH = std::min(minH, p->point.h);
        maxV = std::max(maxV, p->point.v);
        maxH = std::max(maxH, p->point.h);
    }
    // Still inside out means no record was read, so the running bounds stand in.
    if (minV > maxV) {
        minV = gPointListMinV;
        minH = gPointListMinH;
        maxV = gPointListMaxV;
        maxH = gPointListMaxH;
    }
    rec->bounds = { minV, minH, maxV, maxH };
    // The sum is taken in 64 bits because two Fixed values can overflow 32: 20000.0 and 30000.0
    // add up to 50000.0, beyond the Fixed limit of about 32768, yet their middle, 25000.0, fits.
    rec->centre = { Fixed((SInt64(minV) + maxV) >> 1), Fixed((SInt64(minH) + maxH) >> 1) };
    return true;
}

std::vector<std::pair<SInt32, SInt32>> VisibleOutlinePartRanges(Handle list)
{
    // The list must not be null, as the header is read without a check.
    const SInt32 lastIndex = OutlineLastIndex(list);
    const SInt32 parts = OutlinePartCount(list);
    const SInt32 count = parts > 0 ? std::min<SInt32>(parts, kMaxOutlineParts) : 1;
    std::vector<std::pair<SInt32, SInt32>> ranges;
    for (SInt32 i = 0; i < count; ++i) {
        const OutlinePartRecord* part = parts > 0 ? OutlinePart(list, i) : nullptr;
        if (part && (part->flags & kOutlinePartHidden))
            continue;
        const SInt32 first = part ? part->firstIndex : 0;
        // An unfinished part, or an empty list without parts, yields a range ending at -1, which
        // AddOutlinePartToCGContext rejects.
        const SInt32 last = part ? std::min(SInt32(part->lastIndex), lastIndex) : lastIndex;
        ranges.emplace_back(first, last);
    }
    return ranges;
}
