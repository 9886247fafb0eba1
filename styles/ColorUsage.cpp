/*
 * Tracks which colours styles use and rewrites their slots when colour numbers change meaning.
 * Walks over the document's objects or the style library hand each style to a per-style pass,
 * which visits its active slots and treats them as spot slots (colour list positions) or table
 * slots (screen table numbers). Marking passes record use in the list entries, a tinted list or a
 * bit set; renumbering passes follow the link indexes stored in the old list, so those must be set
 * first. The depth change at the end combines both kinds to move colours between list and table.
 */
#include "styles/ColorUsage.h"

#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "render/RenderServices.h"
#include "styles/ColorSlots.h"
#include "styles/StyleLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

SInt16 gCurColorListIndex = 0;

namespace {

// Calls fn(slot) for the visited slots: the main fill pair always, the other pairs while
// their part is on.
template <typename Fn>
void for_each_visited_slot(const StyleRecord* style, Fn fn)
{
    // The order has to match the slot pairs: element k governs pair k + 1, so ShadowFill at 2
    // switches slots 6 and 7.
    const SInt16 parts[5] = { style->mainOutline, style->mainPinStripe, style->ShadowFill, style->ShadowOutline,
        style->ShadowPinStripe };
    for (int pair = 0; pair < 6; ++pair) {
        if (pair > 0 && parts[pair - 1] == 0)
            continue;
        fn(2 * pair);
        fn(2 * pair + 1);
    }
}

bool is_spot(StyleRecord* style, int slot) { return style->slotColorInfo(slot).spotColor(); }

bool same_colour(const ColorListRecord& a, const ColorListRecord& b) { return EqualColorListRecords(&a, &b); }

// Gives null for a missing list or an index out of range. The pointer leads into the list's
// relocatable block, so it must not be kept across calls that can move memory.
ColorListRecord* entry(ColorListHandle list, SInt16 i)
{
    return list && i >= 0 && i < ColorListCount(list) ? &(*list)->entries[i] : nullptr;
}

// Entry 10 is byte 1, mask 0x80 >> 2 = 0x20; test_bit must use the same bit order.
void set_bit(TableColorSet set, int bit) { set[bit >> 3] |= UInt8(0x80u >> (bit & 7)); }
bool test_bit(const TableColorSet set, int bit) { return (set[bit >> 3] >> (7 - (bit & 7))) & 1; }

bool is_classic_colour(const RGBColor& c)
{
    // Both sides are tried because number 1 gives black as foreground and white as background.
    for (SInt32 n = 1; n <= 8; ++n) {
        RGBColor classic;
        ClassicRGBForIndex(true, n, &classic);
        if (EqualRGBColors(&classic, &c))
            return true;
        ClassicRGBForIndex(false, n, &classic);
        if (EqualRGBColors(&classic, &c))
            return true;
    }
    return false;
}

} // namespace

TintedColorListHandle NewTintedColorList()
{
    // Only the count is allocated, zeroed; AddUniqueTintedColor grows the handle for each colour.
    return TintedColorListHandle(NewHandleClear(sizeof(SInt16)));
}

// Compares the resulting RGB rather than the index and tint, so two list colours that tint to the
// same value share one entry. False means either a duplicate or a failure.
Boolean AddUniqueTintedColor(TintedColorListHandle tints, SInt16 n, SInt16 tint)
{
    if (!tints)
        return false;
    RGBColor rgb;
    TintRGBColor(&rgb, n, tint);
    const SInt16 count = (*tints)->count;
    for (SInt16 i = 0; i < count; ++i)
        if (EqualRGBColors(&(*tints)->colors[i], &rgb))
            return false;
    // The block grows before anything is written, so a failed resize leaves the list as it was.
    // Going from 2 to 3 colours asks for 2 + 3 * 6 = 20 bytes.
    SetHandleSize(tints, Size(sizeof(SInt16) + sizeof(RGBColor) * size_t(count + 1)));
    if (MemError() != noErr)
        return false;
    (*tints)->colors[count] = rgb;
    (*tints)->count = SInt16(count + 1);
    return true;
}

void MarkStyleColorUsage(StyleRecord* style, TintedColorListHandle tints)
{
    for_each_visited_slot(style, [&](int slot) {
        if (!is_spot(style, slot))
            return;
        const SInt16 index = style->slotColorIndex(slot);
        const unsigned tint = style->slotColorInfo(slot).tint();
        // With a tinted list, a slot at another tint than 100 does not mark its list entry, even
        // when its colour was already there. Callers that need every used entry marked must pass a
        // null list.
        if (tints && tint != 100)
            AddUniqueTintedColor(tints, index, SInt16(tint));
        else if (ColorListRecord* e = entry(gColorList, index))
            e->set_inUse(1);
    });
}

void MarkLibraryColorUsage(Boolean withLeading, TintedColorListHandle tints)
{
    lv::for_each_library_style(withLeading, [&](StyleRecord* s) { MarkStyleColorUsage(s, tints); });
}

void ClearColorListMarks(Boolean alsoKept)
{
    const SInt16 count = ColorListCount(gColorList);
    for (SInt16 i = 0; i < count; ++i) {
        (*gColorList)->entries[i].set_inUse(0);
        if (alsoKept)
            (*gColorList)->entries[i].set_inUseKept(0);
    }
}

// Only styled objects are walked here; library styles need MarkLibraryColorUsage afterwards, since
// this pass clears the earlier marks.
void MarkColorListUsage(TintedColorListHandle tints, Boolean keep)
{
    ClearColorListMarks(keep);
    lv::for_each_styled_object([&](ObjectRecHandle, StyleRecord* s) { MarkStyleColorUsage(s, tints); });
    if (keep) {
        const SInt16 count = ColorListCount(gColorList);
        for (SInt16 i = 0; i < count; ++i)
            if ((*gColorList)->entries[i].inUse())
                (*gColorList)->entries[i].set_inUseKept(1);
    }
}

void MarkTableColorNumber(SInt16 c, Boolean isForeground, TableColorSet set)
{
    // Colour numbers beyond the table's 256 entries count as black, as other classics do.
    if (c > 7 && c < 264)
        set_bit(set, c - 8);
    else if (c == 1 && !isForeground)
        set_bit(set, 0);
    else
        set_bit(set, 255);
}

void MarkStyleTableColors(StyleRecord* style, TableColorSet set)
{
    for_each_visited_slot(style, [&](int slot) {
        if (!is_spot(style, slot))
            MarkTableColorNumber(style->slotColorIndex(slot), (slot & 1) == 0, set);
    });
}

void MarkLibraryTableColors(TableColorSet set, Boolean withLeading)
{
    lv::for_each_library_style(withLeading, [&](StyleRecord* s) { MarkStyleTableColors(s, set); });
}

void MarkObjectTableColors(TableColorSet set, Boolean onlyDirty)
{
    lv::for_each_styled_object([&](ObjectRecHandle o, StyleRecord* s) {
        if (!onlyDirty || (*o)->dirty())
            MarkStyleTableColors(s, set);
    });
}

// Without byLink the slot holds a position in the old list, and that entry's link is the new
// position. With byLink the slot holds a link value: if it is 4 and old entry 2 has link 4, the
// slot becomes indexMap[2], or 2 without a map. A slot that finds no entry becomes 0.
void RemapStyleColorSlots(ColorListHandle oldList, ColorListHandle newList, Boolean byLink, const SInt16* indexMap,
    StyleRecord* style, ObjectRecHandle object)
{
    for_each_visited_slot(style, [&](int slot) {
        if (!is_spot(style, slot))
            return;
        // A reference into the style, so the final assignment renumbers the slot itself; until
        // then it must keep the old number for the lookup.
        SInt16& index = style->slotColorIndex(slot);
        SInt16 newIndex = 0;
        const ColorListRecord* old = nullptr;
        if (!byLink) {
            old = entry(oldList, index);
            newIndex = old ? SInt16(old->linkIndex()) : 0;
        } else {
            const SInt16 count = ColorListCount(oldList);
            // The first entry with a matching link wins when several old entries share one.
            for (SInt16 j = 0; j < count; ++j)
                if (SInt16((*oldList)->entries[j].linkIndex()) == index) {
                    old = &(*oldList)->entries[j];
                    newIndex = indexMap ? indexMap[j] : j;
                    break;
                }
        }
        // Without a stored entry to compare, the slot's colour counts as changed.
        const ColorListRecord* now = entry(newList, newIndex);
        // The colours are compared, not the positions, so an object whose colour merely moved in
        // the list is not marked here. The mark is only set, which lets one changed slot count for
        // the whole object.
        if (object && (!old || !now || !same_colour(*old, *now)))
            (*object)->set_dirty(1);
        index = newIndex;
    });
}

void RemapObjectColorSlots(ColorListHandle oldList, ColorListHandle newList, Boolean onlyNew, const SInt16* indexMap)
{
    if (!gTopObjectHandle)
        return;
    // Comes before the walk because the walk sets dirty marks of its own.
    SetObjectsDirty(false, false);
    lv::for_each_styled_object([&](ObjectRecHandle o, StyleRecord* s) {
        // onlyNew plays two parts: it limits the walk to objects with undoApplies and makes their
        // slots be looked up by link.
        if (!onlyNew || (*o)->undoApplies())
            RemapStyleColorSlots(oldList, newList, onlyNew, indexMap, s, o);
    });
}

void RemapLibraryColorSlots(ColorListHandle oldList, ColorListHandle newList, Boolean byLink, const SInt16* indexMap)
{
    // The leading record is left out, and the null object means that no dirty mark is set.
    lv::for_each_library_style(false,
        [&](StyleRecord* s) { RemapStyleColorSlots(oldList, newList, byLink, indexMap, s, ObjectRecHandle()); });
}

void LinkColorLists(ColorListHandle oldList, ColorListHandle newList)
{
    const SInt16 oldCount = ColorListCount(oldList);
    const SInt16 newCount = ColorListCount(newList);
    for (SInt16 i = 0; i < oldCount; ++i) {
        ColorListRecord& e = (*oldList)->entries[i];
        Str255 name;
        // The length is capped at 27 before the copy, so the search uses at most the first 27
        // bytes of the name.
        name[0] = std::min<UInt8>(e.colorName[0], 27);
        std::memcpy(name + 1, e.colorName + 1, name[0]);
        SInt16 link = FindColorByName(name, newList);
        if (link < 0)
            link = FindColorByValue(&e, newList);
        // Entry 6 with no match in a list of 5 links to 0. Several old entries may end on the same
        // link.
        if (link < 0)
            link = i <= newCount - 1 ? i : 0;
        (*oldList)->entries[i].set_linkIndex(unsigned(link));
    }
}

void RemapColorSlotsAfterListEdit(ColorListHandle oldList, ColorListHandle newList)
{
    // Linking must come first, since the remapping below reads each old entry's link as its new
    // position.
    LinkColorLists(oldList, newList);
    if (gTopObjectHandle) {
        SetObjectsDirty(false, false);
        lv::for_each_styled_object(
            [&](ObjectRecHandle o, StyleRecord* s) { RemapStyleColorSlots(oldList, newList, false, nullptr, s, o); });
    }
    RemapLibraryColorSlots(oldList, newList, false, nullptr);
}

// index goes in as a link value and comes out as a position in the list. When no link matches,
// both outputs keep what the caller put there.
void LookUpLinkedIndex(SInt16* newIndex, const SInt16* indexMap, SInt16* index, ColorListHandle list)
{
    const SInt16 count = ColorListCount(list);
    for (SInt16 j = 0; j < count; ++j)
        if (SInt16((*list)->entries[j].linkIndex()) == *index) {
            *index = j;
            *newIndex = indexMap[j];
            return;
        }
}

void ReferTableColorToList(SInt16 colourNumber, SInt16 listIndex)
{
    lv::for_each_styled_object([&](ObjectRecHandle, StyleRecord* s) {
        for_each_visited_slot(s, [&](int slot) {
            // Spot slots are skipped because a list position can equal the colour number without
            // meaning the same colour.
            if (is_spot(s, slot) || s->slotColorIndex(slot) != colourNumber)
                return;
            s->slotColorInfo(slot).set_spotColor(1);
            s->slotColorIndex(slot) = listIndex;
        });
    });
}

void ReferListColorToTable(SInt16 listIndex, SInt16 tableIndex)
{
    lv::for_each_styled_object([&](ObjectRecHandle, StyleRecord* s) {
        for_each_visited_slot(s, [&](int slot) {
            if (!is_spot(s, slot) || s->slotColorIndex(slot) != listIndex)
                return;
            s->slotColorInfo(slot).set_spotColor(0);
            // Adding 8 keeps clear of the classic numbers 0-7: table entry 12 is stored as 20.
            s->slotColorIndex(slot) = SInt16(tableIndex + 8);
        });
    });
}

void ConvertTableColorsToList()
{
    TableColorSet used {};
    lv::for_each_styled_object([&](ObjectRecHandle, StyleRecord* s) { MarkStyleTableColors(s, used); });
    for (int b = 0; b < 256; ++b) {
        RGBColor c;
        // The order of the tests matters: c is filled by the table lookup, which has to succeed
        // before the classic comparison reads it. Classic colours stay table slots.
        if (!test_bit(used, b) || GetCustomColorTableEntry(&c, SInt16(b)) != 0 || is_classic_colour(c))
            continue;
        Str255 name;
        name[0] = UInt8(std::snprintf(reinterpret_cast<char*>(name + 1), 254, "\xA5 RGB #%d", b));
        // The name carries the entry number, so a colour converted earlier is found again and
        // reused instead of being added twice.
        SInt16 at = FindColorByName(name, gColorList);
        if (at >= 0) {
            (*gColorList)->entries[at].set_fromTableColor(1);
            (*gColorList)->entries[at].components[3] = UInt16(b);
        } else {
            // The fourth component keeps the table entry number, which
            // ConvertTableLinkedColorsBack needs to find the way back. If the append fails, the
            // slots keep their table number.
            if (AppendColorListRecord(0, kColorModelRGB, c.red, c.green, c.blue, UInt16(b), name) != noErr)
                continue;
            at = SInt16(ColorListCount(gColorList) - 1);
            (*gColorList)->entries[at].set_fromTableColor(1);
        }
        ReferTableColorToList(SInt16(b + 8), at);
    }
}

void ConvertTableLinkedColorsBack()
{
    const SInt16 count = ColorListCount(gColorList);
    for (SInt16 i = 0; i < count; ++i) {
        const ColorListRecord& e = (*gColorList)->entries[i];
        if (!e.fromTableColor())
            continue;
        const SInt16 t = SInt16(e.components[3] % 256);
        RGBColor c;
        // Goes back only when the table entry still holds exactly the listed RGB; a colour that
        // differs stays in the list.
        if (GetCustomColorTableEntry(&c, t) == 0 && e.components[0] == c.red && e.components[1] == c.green
            && e.components[2] == c.blue)
            ReferListColorToTable(i, t);
    }
}

void RemoveUnusedTableColors()
{
    ClearColorListMarks(false);
    // The null tinted list makes slots at every tint mark their entry, so a colour used only as a
    // tint is not deleted.
    lv::for_each_styled_object([&](ObjectRecHandle, StyleRecord* s) { MarkStyleColorUsage(s, TintedColorListHandle()); });
    Handle copy = gColorList;
    // The copy is needed because the remapping compares against the list as it was before the
    // deletions; without it nothing is removed.
    if (HandToHand(&copy) != noErr)
        return;
    ColorListHandle old(copy);
    for (SInt16 i = 0; i < ColorListCount(gColorList);) {
        const ColorListRecord& e = (*gColorList)->entries[i];
        // After a deletion i stays put, since the next entry has moved into its place.
        if (e.fromTableColor() && !e.inUse())
            DeleteColorListEntry(i);
        else
            ++i;
    }
    RemapColorSlotsAfterListEdit(old, gColorList);
    DisposeHandle(old);
    gCurColorListIndex = 0;
}

void AdaptColorsToScreenDepth(SInt16 savedDepth, SInt16 currentDepth)
{
    // Depths of 2 to 7 bits on either side change nothing.
    if (savedDepth > 7 && currentDepth == 1) {
        ConvertTableColorsToList();
    } else if (savedDepth == 1 && currentDepth > 7) {
        // Must run before the removal: the list entries it frees are the ones then found unused.
        ConvertTableLinkedColorsBack();
        RemoveUnusedTableColors();
    }
}
