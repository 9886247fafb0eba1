// The outline list of an object's draw cache as the glyph break reads it: one entry per
// outline part (one per glyph of a rendered text), each with two position numbers, the
// glyph's word and line.
#pragma once

#include "model/ObjectKinds.h"

// Number of entries of the outline list of the object's draw cache; 0 when the object has
// no draw cache or its cache no outline list.
SInt32 CountDrawCacheOutlineEntries(ObjectRecHandle h);
// The two position numbers (word, then line) of entry `entry` (1-based); false, both 0,
// when the object has no outline list or the entry is not in 1-1023 or not in the list.
Boolean GetDrawCacheOutlinePositions(ObjectRecHandle h, SInt32 entry, SInt16* first, SInt16* second);
