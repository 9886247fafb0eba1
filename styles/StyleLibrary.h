// The loaded style library: 812-byte style records, entry i at byte 1686 + 812 × i.
//
// LV_STANDIN("styles") FIXME: the least the object model needs; the styles and library code load it.
#pragma once

#include "styles/StyleRecord.h"
#include "platform/core/Memory.h"

constexpr Size kStyleLibraryFirstEntry = 1686;

extern Handle gStyleLibrary;

// Copies entry i into *out; a missing library or entry gives a cleared record (false).
Boolean CopyStyleLibraryEntry(SInt32 index, StyleRecord* out);
