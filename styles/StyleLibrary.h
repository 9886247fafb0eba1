// The loaded style library, the block the library loader makes from the style library
// file's 'STYL' set: the 16-bit entry count at byte 2 (native order in memory), then from
// byte 1686 the 812-byte style records, entry i at byte 1686 + 812 × i, followed by spare
// room. Entry 0 is the default style of new objects.
#pragma once

#include "styles/StyleServices.h"  // what other folders call here is declared there

#include "styles/StyleRecord.h"
#include "platform/core/Memory.h"

constexpr Size kStyleLibraryFirstEntry = 1686;
constexpr Size kStyleLibraryCountOffset = 2;

extern Handle gStyleLibrary;
// The library style chosen for new objects (-1 none) and the style library entry the
// styles popup shows.
extern SInt16 gNewObjectLibraryStyle;
extern SInt16 gCurStyleLibraryIndex;

// The number of entries of the loaded library: 0 without one, never more than its block
// holds.
SInt16 StyleLibraryEntryCount();
