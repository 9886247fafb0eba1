// The pattern table that pattern fills choose from (194 patterns: white, solid, the grey
// ramp 'PAT#' 105 of the program's own file, then the user lists 'PAT#' 103 and 100 of the
// preferences file), the classic popup box of older dialogs, and two array comparisons.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Menus.h"

constexpr ResID kGreyRampPatternList = 105;
constexpr ResID kFirstUserPatternList = 103;
constexpr ResID kSecondUserPatternList = 100;
constexpr SInt16 kPatternsPerList = 64;

// Fills `table` (194 patterns). With `factory` 0 the preferences file (gPreferencesRefNum,
// open during the call) first receives copies of the program's user lists it lacks, and
// the user lists are read from the current file chain; with `factory` 1 every list comes
// from the program's own file.
void LoadPatternTables(Pattern* table, UInt8 factory);
// True when gPatternTable differs in any byte from the factory table.
Boolean PatternTablesDiffer();
// True when n <= 0 or the first n elements are equal.
Boolean EqualLongArrays(const SInt32* a, const SInt32* b, SInt32 n);
Boolean EqualShortArrays(const SInt16* a, const SInt16* b, SInt32 n);

// The classic popup box: a framed box with a one-pixel shadow, its label centred in it.
void DrawPopupBox(const Rect* r);
void DrawPopupBoxLabel(ConstStr255Param label, const Rect* r);
// Tracks the menu from the box with `item` checked; the item chosen, 0 for none.
SInt16 PopUpMenuAtRect(MenuRef menu, SInt16 item, Rect r, SInt16 labelWidth);
