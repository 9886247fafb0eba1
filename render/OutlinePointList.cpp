#include "render/OutlinePointList.h"

#include <algorithm>
#include <cstring>
#include <limits>

Handle gOutlinePointList;
SInt32 gPointListCount;
UInt8 gOutlineContourAttribute;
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
    if (h)
        write_i32(h, kOutlineLastIndexOffset, -1);
    return h;
}

void DisposeOutlinePointList(Handle list)
{
    if (!list)
        return;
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
    if (at + kOutlinePointRecordSize > GetHandleSize(list))
        return nullptr;
    return reinterpret_cast<OutlinePointRecord*>(*list + at);
}

void ResetPointListBounds()
{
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
    Handle part = NewHandleClear(sizeof(OutlinePartRecord));
    if (!part)
        return false;
    auto* rec = reinterpret_cast<OutlinePartRecord*>(*part);
    rec->firstIndex = firstIndex;
    rec->lastIndex = -1;
    write_i32(gOutlinePointList, kOutlinePartHandlesOffset + 4 * std::size_t(parts), SInt32(part.ref()));
    write_i32(gOutlinePointList, kOutlinePartCountOffset, parts + 1);
    return true;
}

Boolean FinishOutlinePart(SInt32 part)
{
    OutlinePartRecord* rec = OutlinePart(gOutlinePointList, part);
    if (!rec)
        return false;
    rec->lastIndex = OutlineLastIndex(gOutlinePointList);
    rec->bounds = { gPointListMinV, gPointListMinH, gPointListMaxV, gPointListMaxH };
    rec->centre = { Fixed((SInt64(gPointListMinV) + gPointListMaxV) / 2),
        Fixed((SInt64(gPointListMinH) + gPointListMaxH) / 2) };
    return true;
}
