// The style library in memory and in the library file. Two parallel blocks hold the same
// entries (gStyleLibrary and gParallelStyleLibrary); the 'STYL' resources 27000 and 28000
// of the library file persist them. Both blocks and both resources share one layout:
//
//   0  i16 entry count (written with the next)    2  i16 entry count (the one read)
//   4  i16 capacity                                6  i16 entry inserted or deleted last
//  18  i32 822, written before every save       1686  812-byte StyleRecords, index order
//
// The style menu shows entry i as item i + 4, the style popup menu as item i + 3.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there

#include "foundation/files/LibraryFiles.h"

#include "platform/core/Memory.h"
#include "platform/toolbox/Menus.h"
#include "styles/StyleRecord.h"

constexpr ResID kStyleLibraryResID = 27000;
constexpr ResID kParallelStyleLibraryResID = 28000;
constexpr ResType kStyleLibraryResType = FOUR_CHAR_CODE("STYL");
constexpr Size kStyleLibraryHeaderBytes = 1686;
constexpr Size kStyleLibraryCapacityOffset = 4;
constexpr Size kStyleLibraryLastIndexOffset = 6;
constexpr Size kStyleLibraryMarkOffset = 18;
constexpr SInt32 kStyleLibraryMark = 822;
constexpr SInt16 kStyleMenuFirstEntryItem = 4;
constexpr SInt16 kStylePopupMenuFirstEntryItem = 3;
// The slot of gPopupMenus that holds the style popup menu (196).
constexpr int kStylePopupMenuSlot = 9;

// gParallelStyleLibrary, the thumbnail block kept in step with the style library, is
// declared with the library files.

// Makes both blocks hold `count` entries with room for count + spare, copying the entries
// from the sources when given (a resource handle each, or null). Entries of older style
// versions are brought to the current form as they are copied. -108 when memory runs
// out: that block is left as it was.
OSErr EnsureStyleLibraryCapacity(SInt16 count, SInt16 spare, Handle sourceMain, Handle sourceParallel);
// Inserts the style as entry n (0 .. count) of both resources, both blocks and both menus;
// false, changing nothing, for a record with fields out of range (ValidateStyleRecord).
Boolean InsertStyleResourceMenuItem(StyleRecord* style, SInt16 n);
// Deletes entry n from both resources, both blocks and both menus.
Boolean DeleteStyleResource(SInt16 n);
// Items from `first` on show the library's entry names (an empty name shows the 1-based
// number); items are added or removed to match the entry count.
void BuildStyleLibraryMenu(MenuRef menu, SInt16 first);
// Writes the two user pattern lists of the pattern table into 'PAT#' 103 and 100.
void SavePatternResources();

namespace lv {
// Disposes of both blocks (tests).
void reset_style_library_blocks();
}
