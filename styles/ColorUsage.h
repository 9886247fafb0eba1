// Which list and table colours the document and the style library use, and the passes
// that renumber style colour slots when list positions change or colours move between
// the colour list and the screen colour table.
//
// Every pass visits the main fill pair of a style always, and each other part's pair
// (main outline, main pin stripe, shadow fill, shadow outline, shadow pin stripe) only
// while that part's pattern value is not 0. A slot is a spot slot when its spotColor bit
// is set, a table slot otherwise.
#pragma once

#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "model/ObjectRecords.h"
#include "styles/StyleLibrary.h"
#include "styles/DocumentColorList.h"
#include "styles/StyleRecord.h"

#include <algorithm>
#include <cstring>

#pragma pack(push, 2)
struct TintedColorList {
    SInt16 count;
    RGBColor colors[1];
};
#pragma pack(pop)
using TintedColorListHandle = TypedHandle<TintedColorList>;

// A 256-bit set of screen colour table entries; bit 0 is the top bit of byte 0.
using TableColorSet = UInt8[32];

// The colour chosen last in the colour controls.
extern SInt16 gCurColorListIndex;

// An empty tinted-colour list (null when memory is short).
TintedColorListHandle NewTintedColorList();

// ---- Walks over the styles of the document and the library ------------------------------

namespace lv {

constexpr Size kStyleOffsetInContent = 2;
constexpr Size kLibraryCountOffset = 2;
constexpr Size kLibraryLeadingRecord = 874;
constexpr int kObjectWalkLimit = 1000000;

inline StyleRecord* style_of(ObjectRecHandle object)
{
    // The handle field sits at an offset the record's packing leaves unaligned.
    Handle data;
    std::memcpy(&data, &(*object)->dataHandle, sizeof data);
    if (!data || !*data || GetHandleSize(data) < Size(kStyleOffsetInContent + sizeof(StyleRecord)))
        return nullptr;
    return reinterpret_cast<StyleRecord*>(*data + kStyleOffsetInContent);
}

// Calls fn(object, style) for every styled object of the current document.
template <typename Fn>
void for_each_styled_object(Fn fn)
{
    int guard = 0;
    for (ObjectRecHandle o = gTopObjectHandle; o && *o && guard < kObjectWalkLimit; o = (*o)->NextObjectRecH, ++guard) {
        if (!IsStyledKind((*o)->type()))
            continue;
        Handle data;
        std::memcpy(&data, &(*o)->dataHandle, sizeof data);
        StyleRecord* style = style_of(o);
        if (!style)
            continue;
        const SInt8 state = HGetState(data);
        HLock(data);
        fn(o, style);
        HSetState(data, state);
    }
}

inline SInt32 library_count()
{
    if (!gStyleLibrary || GetHandleSize(gStyleLibrary) < kStyleLibraryFirstEntry)
        return 0;
    SInt16 count;
    std::memcpy(&count, *gStyleLibrary + kLibraryCountOffset, sizeof count);
    const SInt32 room = SInt32((GetHandleSize(gStyleLibrary) - kStyleLibraryFirstEntry) / sizeof(StyleRecord));
    return std::clamp<SInt32>(count, 0, room);
}

// Calls fn(style) for the leading record (when asked) and every library entry.
template <typename Fn>
void for_each_library_style(bool withLeading, Fn fn)
{
    if (!gStyleLibrary)
        return;
    const SInt8 state = HGetState(gStyleLibrary);
    HLock(gStyleLibrary);
    if (withLeading && GetHandleSize(gStyleLibrary) >= Size(kLibraryLeadingRecord + sizeof(StyleRecord)))
        fn(reinterpret_cast<StyleRecord*>(*gStyleLibrary + kLibraryLeadingRecord));
    const SInt32 count = library_count();
    for (SInt32 i = 0; i < count; ++i)
        fn(reinterpret_cast<StyleRecord*>(*gStyleLibrary + kStyleLibraryFirstEntry + Size(i) * sizeof(StyleRecord)));
    HSetState(gStyleLibrary, state);
}

}

// ---- Usage of list colours ---------------------------------------------------------
// Spot slots at a tint other than 100 add their tinted colour to `tints` (once); the
// others (and all of them without `tints`) mark their list entry inUse.
void MarkStyleColorUsage(StyleRecord* style, TintedColorListHandle tints);
void MarkLibraryColorUsage(Boolean withLeading, TintedColorListHandle tints);
// Clears the marks (inUseKept too with `keep`), marks the styled objects' colours and,
// with `keep`, copies inUse into inUseKept.
void MarkColorListUsage(TintedColorListHandle tints, Boolean keep);
Boolean AddUniqueTintedColor(TintedColorListHandle tints, SInt16 n, SInt16 tint);
void ClearColorListMarks(Boolean alsoKept);

// ---- Usage of table colours --------------------------------------------------------
void MarkTableColorNumber(SInt16 c, Boolean isForeground, TableColorSet set);
void MarkStyleTableColors(StyleRecord* style, TableColorSet set);
void MarkLibraryTableColors(TableColorSet set, Boolean withLeading);
void MarkObjectTableColors(TableColorSet set, Boolean onlyDirty);

// ---- Renumbering -------------------------------------------------------------------
// Renumbers the spot slots of one style; marks `object` dirty when a slot's colour changes.
void RemapStyleColorSlots(ColorListHandle oldList, ColorListHandle newList, Boolean byLink, const SInt16* indexMap,
    StyleRecord* style, ObjectRecHandle object);
// Every styled object (only those just read with `onlyNew`), by link through `indexMap`.
void RemapObjectColorSlots(ColorListHandle oldList, ColorListHandle newList, Boolean onlyNew, const SInt16* indexMap);
void RemapLibraryColorSlots(ColorListHandle oldList, ColorListHandle newList, Boolean byLink, const SInt16* indexMap);
// Each old entry's link index names its counterpart in the new list: same name, else
// same colour, else the same position while there is one, else 0.
void LinkColorLists(ColorListHandle oldList, ColorListHandle newList);
// After an edit of the list (oldList a copy taken before it): objects and library.
void RemapColorSlotsAfterListEdit(ColorListHandle oldList, ColorListHandle newList);
void LookUpLinkedIndex(SInt16* newIndex, const SInt16* indexMap, SInt16* index, ColorListHandle list);

// ---- Moving colours between the list and the screen table ---------------------------
void ReferTableColorToList(SInt16 colourNumber, SInt16 listIndex);
void ReferListColorToTable(SInt16 listIndex, SInt16 tableIndex);
void ConvertTableColorsToList();
void ConvertTableLinkedColorsBack();
void RemoveUnusedTableColors();
// Colour document on a one-bit screen: table colours become list colours; one-bit
// document on a colour screen: they go back and the unused ones are removed.
void AdaptColorsToScreenDepth(SInt16 savedDepth, SInt16 currentDepth);
