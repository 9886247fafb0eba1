// Bringing a stored style record of any version to the current 812-byte form.
#pragma once

#include "styles/StyleRecord.h"
#include "styles/StyleRecordRepair.h" // InitStyleRecordExtension, the defaults an upgrade gives

// Fills `dest` from a stored record of any version (the two may be the same record).
// 2003 and later: copied whole. 1998-2002 (the 516-byte form): the first 516 bytes, the
// old shadow offset pair turned into angle and distance, the extension set to its
// defaults. Older: converted from the very old form. In every case a gloss gleam width
// outside 1..10 becomes 3. The source's version is set to 2013 when it was older.
void ConvertStyleRecordToCurrent(StyleRecord* dest, StyleRecord* source);

// The very old style form (before version 1998).
void ConvertVeryOldStyleRecord(StyleRecord* dest, const StyleRecord* source);
