// The Font Manager's reading of a font's tables.
#pragma once

#include "platform/fonts/ATSFonts.h"

using ByteOffset = UInt32;

inline constexpr OSStatus kFMInvalidFontErr = -985;
// The font has no such table.
inline constexpr OSStatus kATSInvalidFontTableAccess = -8814;

// Reads `count` bytes from `offset` of the font's table `tag` into the buffer; with no
// buffer only the table's length comes back. *actualLength is the number of bytes read
// (fewer near the table's end). kFMInvalidFontErr for an unknown font,
// kATSInvalidFontTableAccess for a table the font lacks.
OSStatus FMGetFontTable(FMFont font, FourCharCode tag, ByteOffset offset, ByteCount count, void* buffer,
    ByteCount* actualLength);
