#include "styles/ColorUsage.h"

#include "model/ObjectKinds.h"
#include "paths/NeighbourServices.h"
#include "styles/StyleRecord.h"

#include <cstring>

namespace {

constexpr Size kStyleOffsetInContent = 2;

StyleRecord* style_of(ObjectRecHandle object)
{
    // The handle field sits at an offset the record's packing leaves unaligned.
    Handle data;
    std::memcpy(&data, &(*object)->dataHandle, sizeof data);
    if (!data || !*data || GetHandleSize(data) < Size(kStyleOffsetInContent + sizeof(StyleRecord)))
        return nullptr;
    return reinterpret_cast<StyleRecord*>(*data + kStyleOffsetInContent);
}

}

void RemapObjectColorSlots(ColorListHandle stored, ColorListHandle, Boolean onlyNew, const SInt16* map)
{
    SInt16 count = ColorListCount(stored);
    int guard = 0;
    for (ObjectRecHandle o = gTopObjectHandle; o && *o && guard < 1000000; o = (*o)->NextObjectRecH, ++guard) {
        if (!IsStyledKind((*o)->type()) || (onlyNew && !(*o)->undoApplies()))
            continue;
        StyleRecord* style = style_of(o);
        if (!style)
            continue;
        bool changed = false;
        for (int slot = 0; slot < 12; ++slot) {
            if (!style->slotColorInfo(slot).spotColor())
                continue;
            SInt16& index = style->slotColorIndex(slot);
            for (SInt16 j = 0; j < count; ++j) {
                if (index == SInt16((*stored)->entries[j].linkIndex())) {
                    changed |= index != map[j];
                    index = map[j];
                    break;
                }
            }
        }
        if (changed)
            (*o)->set_dirty(1);
    }
}

void MarkColorListUsage()
{
    SInt16 count = ColorListCount(gColorList);
    for (SInt16 i = 0; i < count; ++i)
        (*gColorList)->entries[i].set_inUse(0);
    int guard = 0;
    for (ObjectRecHandle o = gTopObjectHandle; o && *o && guard < 1000000; o = (*o)->NextObjectRecH, ++guard) {
        if (!IsStyledKind((*o)->type()) || (*o)->deleted())
            continue;
        StyleRecord* style = style_of(o);
        if (!style)
            continue;
        for (int slot = 0; slot < 12; ++slot) {
            SInt16 index = style->slotColorIndex(slot);
            if (style->slotColorInfo(slot).spotColor() && index >= 0 && index < count)
                (*gColorList)->entries[index].set_inUse(1);
        }
    }
}
