/*
 * Maintains a counted block of colour records and moves it between memory and resources. Nearly
 * every access takes its bound from ColorListCount, which validates the block first and answers 0
 * for a bad one, so loops over a missing or damaged list do nothing. Loading reads a document's
 * stored list, merges it into gColorList, settles the IDs and then remaps object slots through the
 * position map; saving collects the entries in use into a temporary block and writes that.
 * Positions serve as references, so the order of entries matters.
 */
#include "styles/DocumentColorList.h"
#include "styles/ResourceReplacement.h"

#include "platform/core/MacRoman.h"
#include "platform/files/Resources.h"
#include "foundation/AlertRequests.h"
#include "foundation/files/LibraryFiles.h"
#include "styles/ColorUsage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

ColorListHandle gColorList;

namespace {

constexpr ResType kCUCLType = FOUR_CHAR_CODE("CUCL");

// The pointer is good only until the block is resized, as SetHandleSize may move it; fetch it
// again after any size change.
ColorListRecord* entries(ColorListHandle list)
{
    return (*list)->entries;
}

UInt16 clamp_component(UInt32 v)
{
    return UInt16(std::min<UInt32>(v, 65535));
}

// The entry n of the global list clamped into it; null for a missing or empty list.
const ColorListRecord* clamped_entry(SInt16 n)
{
    SInt16 count = ColorListCount(gColorList);
    if (count <= 0)
        return nullptr;
    // With 5 entries, n = 9 becomes 4 and n = -3 becomes 0. The empty list has to be ruled out
    // first, because the upper bound would then be -1.
    n = std::clamp<SInt16>(n, 0, SInt16(count - 1));
    return &entries(gColorList)[n];
}

// Derives the first ID to try from the colour, by adding its eight component bytes modulo 256.
// Components 0x1234, 0, 0, 0 give 0x12 + 0x34 = 70; a sum of 0 becomes 1 because 0 means no ID.
UInt8 id_start(const ColorListRecord& r)
{
    unsigned sum = 0;
    for (UInt16 c : r.components)
        sum += (c >> 8) + (c & 0xFF);
    sum %= 256;
    return UInt8(sum == 0 ? 1 : sum);
}

bool id_taken(ColorListHandle list, UInt8 id)
{
    SInt16 count = ColorListCount(list);
    for (SInt16 i = 0; i < count; ++i)
        if (entries(list)[i].colorID == id)
            return true;
    return false;
}

}

// ---- The block -----------------------------------------------------------------------

OSErr ValidateColorListBytes(std::span<const UInt8> bytes)
{
    // The size is checked before the count is read, and the count's sign and maximum before it is
    // used to compute a size. A block longer than its count needs is accepted.
    if (bytes.size() < kColorListHeaderSize)
        return paramErr;
    SInt16 count;
    std::memcpy(&count, bytes.data(), sizeof count);
    if (count < 0 || count > kMaxColorListEntries || ColorListSize(count) > bytes.size())
        return paramErr;
    return noErr;
}

OSErr ValidateColorList(ColorListHandle list)
{
    if (!list || !*list)
        return nilHandleErr;
    return ValidateColorListBytes({ reinterpret_cast<const UInt8*>(*list), std::size_t(GetHandleSize(list)) });
}

SInt16 ColorListCount(ColorListHandle list)
{
    if (ValidateColorList(list) != noErr)
        return 0;
    return (*list)->count;
}

// ---- Colours -------------------------------------------------------------------------

void ColorListRecordToRGB(const ColorListRecord* r, RGBColor* rgb)
{
    const UInt16* c = r->components;
    // Inks are complements of light. For CMYK the black is added to each ink and capped first:
    // cyan 20000 with black 50000 makes 70000, capped to 65535, so red is 0. An unknown model
    // leaves *rgb as the caller had it.
    switch (r->colorModel()) {
    case kColorModelRGB:
        *rgb = { c[0], c[1], c[2] };
        break;
    case kColorModelCMY:
        *rgb = { UInt16(65535 - c[0]), UInt16(65535 - c[1]), UInt16(65535 - c[2]) };
        break;
    case kColorModelCMYK:
        *rgb = { UInt16(65535 - clamp_component(UInt32(c[0]) + c[3])), UInt16(65535 - clamp_component(UInt32(c[1]) + c[3])),
            UInt16(65535 - clamp_component(UInt32(c[2]) + c[3])) };
        break;
    default:
        break;
    }
}

void GetColorListRGB(RGBColor* rgb, SInt16 n)
{
    const ColorListRecord* r = clamped_entry(n);
    if (!r) {
        *rgb = { 0, 0, 0 };
        return;
    }
    ColorListRecordToRGB(r, rgb);
}

void GetColorListComponents(UInt16 out[4], SInt16 n)
{
    const ColorListRecord* r = clamped_entry(n);
    if (!r) {
        std::fill(out, out + 4, UInt16(0));
        return;
    }
    const UInt16* c = r->components;
    // Answers in ink terms: RGB is complemented with black 0, so pure red (65535, 0, 0) gives 0,
    // 65535, 65535, 0. Models other than RGB and CMY hand over their four components unchanged.
    switch (r->colorModel()) {
    case kColorModelRGB:
        out[0] = UInt16(65535 - c[0]), out[1] = UInt16(65535 - c[1]), out[2] = UInt16(65535 - c[2]), out[3] = 0;
        break;
    case kColorModelCMY:
        out[0] = c[0], out[1] = c[1], out[2] = c[2], out[3] = 0;
        break;
    default:
        std::copy(c, c + 4, out);
        break;
    }
}

Boolean GetColorListName(SInt16 n, Str255 name)
{
    SInt16 count = ColorListCount(gColorList);
    // An index outside the list is refused here instead of clamped, and name is then left
    // untouched.
    if (n < 0 || n >= count)
        return false;
    const UInt8* src = entries(gColorList)[n].colorName;
    // The stored length byte may be wrong in a list from a file, so it is capped at the 27
    // characters that are copied.
    UInt8 len = std::min<UInt8>(src[0], 27);
    name[0] = len;
    std::memcpy(name + 1, src + 1, len);
    return true;
}

// ---- Look-ups ------------------------------------------------------------------------

namespace {

// Compares a copy whose length is capped at 27, so a damaged length byte cannot carry the
// comparison past the stored name. The searched name is not cut, so a longer one finds nothing.
bool names_equal(const UInt8* stored, ConstStr255Param name)
{
    Str255 a;
    a[0] = std::min<UInt8>(stored[0], 27);
    std::memcpy(a + 1, stored + 1, a[0]);
    return EqualString(a, name, false, false);
}

}

SInt16 FindColorByName(ConstStr255Param name, ColorListHandle list)
{
    SInt16 count = ColorListCount(list);
    for (SInt16 i = 0; i < count; ++i)
        if (names_equal(entries(list)[i].colorName, name))
            return i;
    return -1;
}

// All four components count whatever the model, so two RGB entries that differ only in the fourth
// value are different colours here. IDs, names and screens are ignored.
Boolean EqualColorListRecords(const ColorListRecord* a, const ColorListRecord* b)
{
    return a->colorModel() == b->colorModel() && std::equal(a->components, a->components + 4, b->components);
}

SInt16 FindColorByValue(const ColorListRecord* record, ColorListHandle list)
{
    SInt16 count = ColorListCount(list);
    for (SInt16 i = 0; i < count; ++i)
        if (EqualColorListRecords(&entries(list)[i], record))
            return i;
    return -1;
}

SInt16 FindColorByNameAndValue(const ColorListRecord* record, ColorListHandle list)
{
    Str255 name;
    name[0] = std::min<UInt8>(record->colorName[0], 27);
    std::memcpy(name + 1, record->colorName + 1, name[0]);
    SInt16 count = ColorListCount(list);
    for (SInt16 i = 0; i < count; ++i) {
        const ColorListRecord& e = entries(list)[i];
        if (EqualColorListRecords(&e, record) && names_equal(e.colorName, name))
            return i;
    }
    return -1;
}

// Searching for 0 finds the first entry that has no ID.
SInt16 FindColorByID(ColorListHandle list, UInt8 id)
{
    SInt16 count = ColorListCount(list);
    for (SInt16 i = 0; i < count; ++i)
        if (entries(list)[i].colorID == id)
            return i;
    return -1;
}

// ---- Editing -------------------------------------------------------------------------

OSErr AppendColorListEntry(ColorListHandle list, const ColorListRecord* record)
{
    // The record must not lie inside the list itself, because the resize below may move the block
    // before the record is read; the callers here pass local copies.
    if (ValidateColorList(list) != noErr)
        return paramErr;
    SInt16 count = (*list)->count;
    if (count >= kMaxColorListEntries)
        return paramErr;
    SetHandleSize(list, Size(ColorListSize(count + 1)));
    // MemError reports on the latest memory call, so it is asked straight after the resize. On
    // failure the count has not been touched and the list stays as it was.
    if (OSErr err = MemError())
        return err;
    entries(list)[count] = *record;
    (*list)->count = SInt16(count + 1);
    return noErr;
}

OSErr AppendColorListRecord(SInt16 linkIndex, SInt16 model, UInt16 c0, UInt16 c1, UInt16 c2, UInt16 c3,
    ConstStr255Param name)
{
    // Starts zeroed, so the new entry has ID 0 until AssignColorID or AssignColorListIDs gives it
    // one. A null name is stored as an empty one.
    ColorListRecord r {};
    r.set_linkIndex(unsigned(linkIndex));
    r.set_colorModel(unsigned(model));
    r.set_screenAngle(450);
    r.set_screenFrequency(530);
    r.components[0] = c0, r.components[1] = c1, r.components[2] = c2, r.components[3] = c3;
    UInt8 len = std::min<UInt8>(name ? name[0] : 0, 27);
    r.colorName[0] = len;
    if (len)
        std::memcpy(r.colorName + 1, name + 1, len);
    return AppendColorListEntry(gColorList, &r);
}

void DeleteColorListEntry(SInt16 n)
{
    SInt16 count = ColorListCount(gColorList);
    if (n < 0 || n >= count)
        return;
    ColorListRecord* e = entries(gColorList);
    // Closes the gap before the block shrinks, or the last entry would be cut off. Deleting entry
    // 1 of 5 moves three entries down; deleting the last moves none. Later entries lose one from
    // their position, and no reference to them is changed here.
    std::memmove(e + n, e + n + 1, std::size_t(count - n - 1) * sizeof(ColorListRecord));
    (*gColorList)->count = SInt16(count - 1);
    SetHandleSize(gColorList, Size(ColorListSize(count - 1)));
}

Boolean ReplaceColorListRecord(SInt16 n, const ColorListRecord* record)
{
    // An n of -1 asks for the entry with the record's own name. If none is found n stays -1, and
    // the range check below refuses it.
    if (n == -1) {
        Str255 name;
        name[0] = std::min<UInt8>(record->colorName[0], 27);
        std::memcpy(name + 1, record->colorName + 1, name[0]);
        n = FindColorByName(name, gColorList);
    }
    if (n < 0 || n >= ColorListCount(gColorList))
        return false;
    entries(gColorList)[n] = *record;
    return true;
}

void AssignColorID(ColorListHandle list, SInt16 n)
{
    if (n < 0 || n >= ColorListCount(list))
        return;
    // Counts up from the colour's own starting value, wrapping from 255 to 0, which is skipped,
    // and on to 1. The entry's present ID counts as taken too, so a duplicate does get a different
    // value.
    UInt8 candidate = id_start(entries(list)[n]);
    // 255 non-zero values to try; the search stops after one round.
    for (int tries = 0; tries < 256; ++tries) {
        if (candidate != 0 && !id_taken(list, candidate)) {
            entries(list)[n].colorID = candidate;
            return;
        }
        candidate = UInt8(candidate + 1);
    }
    entries(list)[n].colorID = 0;
}

void AssignColorListIDs(ColorListHandle list)
{
    SInt16 count = ColorListCount(list);
    for (SInt16 i = 0; i < count; ++i) {
        if (entries(list)[i].colorID == 0) {
            AssignColorID(list, i);
            continue;
        }
        // Looks at entries on both sides of i, so the earlier of two duplicates is renumbered and
        // the last keeps its ID: with IDs 7, 7 the first changes, and the second then finds no
        // clash.
        for (SInt16 j = 0; j < count; ++j) {
            if (j != i && entries(list)[j].colorID == entries(list)[i].colorID) {
                AssignColorID(list, i);
                break;
            }
        }
    }
}

void ValidateColorListScreens(ColorListHandle list)
{
    SInt16 count = ColorListCount(list);
    for (SInt16 i = 0; i < count; ++i) {
        ColorListRecord& e = entries(list)[i];
        // The three settings are judged as a group: one value out of range resets all of them, to
        // the same angle and frequency that AppendColorListRecord gives.
        bool valid = e.screenShape() < 5 && e.screenAngle() <= 3600 && e.screenFrequency() >= 40 && e.screenFrequency() <= 3000;
        if (!valid) {
            e.set_screenShape(0);
            e.set_screenAngle(450);
            e.set_screenFrequency(530);
        }
    }
}

// ---- Storage -------------------------------------------------------------------------

namespace {

OSErr write_color_list_resource(ColorListHandle block, ResID id)
{
    return lv::replace_resource_with_copy(block, kCUCLType, id);
}

}

OSErr WriteColorListResource(ColorListHandle block, ResID id)
{
    // An invalid block is turned away before any resource is touched and without an alert; only a
    // failed write shows one.
    if (ValidateColorList(block) != noErr)
        return paramErr;
    OSErr err = write_color_list_resource(block, id);
    if (err != noErr) {
        ShowOSErrorAlert(err);
        return err;
    }
    FlushOpenResourceFiles();
    return noErr;
}

ColorListHandle ReadColorListResource(ResID id, OSErr* err)
{
    Handle h = GetResource(kCUCLType, id);
    if (!h) {
        *err = ResError() ? ResError() : OSErr(resNotFound);
        return nullptr;
    }
    // Detaching makes the block the caller's own, to be freed with DisposeHandle; it must come
    // before the disposal below, as a block still held by the Resource Manager may not be freed
    // that way.
    DetachResource(h);
    ColorListHandle list(h);
    if ((*err = ValidateColorList(list)) != noErr) {
        DisposeHandle(h);
        return nullptr;
    }
    return list;
}

// The map must have room for one value per stored entry. Entries appended on the way join the
// search, so a repeated colour in the stored list is appended once and both its positions map to
// the same place.
OSErr MergeDocumentColorList(ColorListHandle stored, SInt16* map)
{
    SInt16 count = ColorListCount(stored);
    OSErr last = noErr;
    for (SInt16 j = 0; j < count; ++j) {
        // Works on a copy, which stays valid while gColorList is resized.
        ColorListRecord entry = entries(stored)[j];
        SInt16 at = FindColorByNameAndValue(&entry, gColorList);
        if (at < 0)
            at = FindColorByValue(&entry, gColorList);
        if (at < 0) {
            last = AppendColorListEntry(gColorList, &entry);
            at = SInt16(ColorListCount(gColorList) - 1);
        }
        map[j] = at;
    }
    return last;
}

OSErr LoadDocumentColorList()
{
    OSErr err;
    ColorListHandle stored = ReadColorListResource(kCUCLDocumentID, &err);
    // A document without a stored list is normal and counts as success; a damaged list or another
    // read error is passed on.
    if (!stored)
        return err == resNotFound ? OSErr(noErr) : err;
    SInt16 count = (*stored)->count;
    std::vector<SInt16> map(std::size_t(std::max<SInt16>(count, 1)));
    OSErr result = MergeDocumentColorList(stored, map.data());
    // Runs after the merge, because appended entries bring IDs that may be 0 or already in use.
    AssignColorListIDs(gColorList);
    // Needs the stored list as well as the map, so the stored block is freed only afterwards.
    RemapObjectColorSlots(stored, gColorList, true, map.data());
    DisposeHandle(stored);
    return result;
}

// ---- RGB -----------------------------------------------------------------------------

Boolean EqualRGBColors(const RGBColor* a, const RGBColor* b)
{
    return a->red == b->red && a->green == b->green && a->blue == b->blue;
}

Boolean IsWhiteRGB(const RGBColor* c)
{
    return c->red == 65535 && c->green == 65535 && c->blue == 65535;
}

// The distance is the largest difference in any one channel, not a sum: (10, 20, 30) and (15, 18,
// 30) are 5 apart. Widening to SInt32 keeps negative differences intact.
void RGBColorDistance(const RGBColor* a, const RGBColor* b, SInt32* distance)
{
    *distance = std::max({ std::abs(SInt32(a->red) - b->red), std::abs(SInt32(a->green) - b->green), std::abs(SInt32(a->blue) - b->blue) });
}

// The limit is inclusive: tolerance 0 accepts equal colours only, and a negative one accepts
// nothing.
Boolean RGBColorsWithinTolerance(SInt32 tolerance, const RGBColor* a, const RGBColor* b)
{
    SInt32 d;
    RGBColorDistance(a, b, &d);
    return d <= tolerance;
}

OSErr BuildUsedColorList(ColorListHandle* block)
{
    *block = nullptr;
    // Comes before the loop, which picks entries by their inUse() flag.
    MarkColorListUsage(TintedColorListHandle(), false);
    // Zeroed memory of the size for no entries reads as a valid list with count 0, which
    // AppendColorListEntry can grow.
    ColorListHandle used(NewHandleClear(Size(ColorListSize(0))));
    if (!used)
        return MemError() ? MemError() : OSErr(memFullErr);
    SInt16 count = ColorListCount(gColorList);
    for (SInt16 i = 0; i < count; ++i) {
        ColorListRecord entry = (*gColorList)->entries[i];
        if (!entry.inUse())
            continue;
        // Records where the entry stood, as the used list closes up the gaps: if only positions 2
        // and 5 are in use, they are stored at 0 and 1 with link indexes 2 and 5. The entry is a
        // copy, so gColorList keeps its own link index.
        entry.set_linkIndex(unsigned(i));
        if (OSErr err = AppendColorListEntry(used, &entry)) {
            // The partial list is freed and *block stays null, so the caller has nothing to
            // dispose of after an error.
            DisposeHandle(used);
            return err;
        }
    }
    *block = used;
    return noErr;
}

OSErr SaveDocumentColorList(SInt16 resourceFile)
{
    ColorListHandle used;
    if (OSErr err = BuildUsedColorList(&used))
        return err;
    // The write goes to the current resource file, so the target is made current for that call and
    // the previous one is put back whether or not the write succeeds.
    SInt16 saved = CurResFile();
    UseResFile(resourceFile);
    OSErr result = WriteColorListResource(used, kCUCLDocumentID);
    UseResFile(saved);
    DisposeHandle(used);
    return result;
}
