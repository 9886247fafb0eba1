/*
 * Packs button links into 16-bit words, stores them in the numbered entries of
 * gImageSeriesGroupList, and searches the object list for the series that carry a number.
 * AllocateButtonLinkEntry creates or enlarges the list, so in a new document it must run before an
 * entry is written: reading and writing fail while the list is absent or too short.
 */
#include "export/ButtonLinks.h"

#include "model/CurrentObject.h"
#include "model/ImageSeries.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"

#include <cstring>

namespace {

constexpr UInt16 kEntryInUse = 0x8000;

UInt8* entry_bytes(SInt32 t)
{
    if (t < 1 || t > kImageSeriesGroupCount || !gImageSeriesGroupList || !*gImageSeriesGroupList
        || GetHandleSize(gImageSeriesGroupList) < Size(16 + 8 * t + 8))
        return nullptr;
    // Entry 1 starts at byte 24 and needs a list of at least 32 bytes. The pointer leads into the
    // handle's block, so it must be used before the handle is resized.
    return reinterpret_cast<UInt8*>(*gImageSeriesGroupList) + 16 + 8 * t;
}

AlternateStateRec* series_of(ObjectRecHandle h)
{
    if (!h || !*h || !IsDrawableKind((*h)->type()) || !(*h)->alternateStatesH || !*(*h)->alternateStatesH)
        return nullptr;
    return *(*h)->alternateStatesH;
}

}

UInt16 EncodeButtonLinkCode(const ButtonLinkCode& code)
{
    // Action 2, group 5 and state 3 give 0x4000 + 0x280 + 3 = 0x4283. Larger values lose their
    // upper bits: the limits are 7, 63 and 127.
    return UInt16(((code.action & 0x7) << 13) | ((code.targetGroupID & 0x3F) << 7) | (code.targetState & 0x7F));
}

ButtonLinkCode DecodeButtonLinkCode(UInt16 word)
{
    return { UInt8(word >> 13), UInt8((word >> 7) & 0x3F), UInt8(word & 0x7F) };
}

Boolean ReadButtonLinkEntry(SInt32 t, ButtonLinkEntry* entry)
{
    const UInt8* e = entry_bytes(t);
    if (!e || !entry)
        return false;
    // The words are kept in the machine's order; the document files flip them.
    std::memcpy(&entry->flags, e, 2);
    std::memcpy(entry->codes.data(), e + 2, 6);
    return true;
}

Boolean WriteButtonLinkEntry(SInt32 t, const ButtonLinkEntry& entry)
{
    UInt8* e = entry_bytes(t);
    if (!e)
        return false;
    std::memcpy(e, &entry.flags, 2);
    std::memcpy(e + 2, entry.codes.data(), 6);
    return true;
}

SInt16 AllocateButtonLinkEntry()
{
    // A new document has no list yet: links set in it would otherwise be dropped.
    if (!gImageSeriesGroupList)
        gImageSeriesGroupList = NewHandleClear(kImageSeriesGroupListSize);
    if (!gImageSeriesGroupList)
        return 0;
    if (GetHandleSize(gImageSeriesGroupList) < kImageSeriesGroupListSize) {
        const Size old = GetHandleSize(gImageSeriesGroupList);
        SetHandleSize(gImageSeriesGroupList, kImageSeriesGroupListSize);
        if (MemError() != noErr)
            return 0;
        // SetHandleSize does not clear the bytes it adds.
        std::memset(*gImageSeriesGroupList + old, 0, std::size_t(kImageSeriesGroupListSize - old));
    }
    return AllocateImageSeriesGroupID();
}

SInt32 ButtonLinkEntryNumber(ObjectRecHandle h)
{
    if (!h || !*h)
        return 0;
    if ((*h)->type() == kGroupBeginMarker) {
        const unsigned level = (*h)->groupingLevel();
        for (ObjectRecHandle o = lv::next_of(h); o && *o; o = lv::next_of(o)) {
            // Only the end marker of the same level closes the group, so objects in nested groups
            // are searched too. The first number other than 0 wins.
            if ((*o)->type() == kGroupEndMarker && (*o)->groupingLevel() == level)
                break;
            const AlternateStateRec* r = series_of(o);
            if (!r || r->imageSeriesType() != 1)
                continue;
            // Every state of a series shares its record, and so its number.
            if (r->targetGroupID)
                return r->targetGroupID;
        }
        return 0;
    }
    const AlternateStateRec* r = series_of(h);
    return r && r->imageSeriesType() == 1 ? r->targetGroupID : 0;
}

ObjectRecHandle FindTargetSeriesObject(UInt8 targetGroupID)
{
    // 0 stands for no number, and would otherwise match a series that has none.
    if (targetGroupID == 0)
        return nullptr;
    for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = lv::next_of(o)) {
        const AlternateStateRec* r = series_of(o);
        if (r && r->imageSeriesType() == 3 && r->targetGroupID == targetGroupID)
            return o;
    }
    return nullptr;
}
