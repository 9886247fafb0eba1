// Font name records: a font's family and style names as a font menu lists them, chosen
// among the names of the font's name table, and kept sorted by family, then style.
#pragma once

#include "platform/core/Memory.h"
#include "platform/fonts/ATSFonts.h"

#pragma pack(push, 2)
// The fixed part (22 bytes) of a record; the family name's bytes follow it, then the
// style name's bytes (at styleOffset after the family name's start).
struct FontNameRecord {
    UInt32 fontID;
    SInt16 familyScript;
    SInt16 styleScript;
    UInt32 familyLength;
    UInt32 styleLength;
    SInt16 instanceIndex; // 32767: the font's plain design
    UInt32 styleOffset;
};
static_assert(sizeof(FontNameRecord) == 22);
#pragma pack(pop)

using FontNameRecordPtr = FontNameRecord*;

inline const UInt8* FontNameRecordFamily(const FontNameRecord* r) { return reinterpret_cast<const UInt8*>(r + 1); }
inline const UInt8* FontNameRecordStyle(const FontNameRecord* r) { return FontNameRecordFamily(r) + r->styleOffset; }

// The best name of a code. With platform, script and language all given, the name with
// exactly those codes; otherwise (or when there is none) among the names of the code
// (those of any given code only) a Macintosh-platform name before a Unicode-platform one
// before any other, then by LanguageOrder within a platform and script and by
// ScriptOrder between Macintosh scripts. The chosen codes and index are returned, and
// the name's bytes (at most bufferSize) when a buffer is given. kATSUNoFontNameErr when
// the font has no name of the code.
OSStatus FindBestFontName(ATSUFontID font, FontNameCode code, FontPlatformCode* platform, FontScriptCode* script,
    FontLanguageCode* language, ItemCount* index, ByteCount bufferSize, Ptr buffer, ByteCount* nameLength);

// A record (allocated cleared, disposed of with DisposePtr) for a font's family name and
// the style name of the code, both Macintosh-platform names of the same preference.
// None when either is missing, the family name is empty, or a name begins with "." or
// "%" (fonts the system keeps out of menus).
FontNameRecordPtr NewFontNameRecord(ATSUFontID font, SInt16 instanceIndex, FontNameCode styleNameCode);

// Inserts the record into the sorted array (which has room for one more) by family name
// (TextOrder in the family's script), then style name, and counts it. A record whose
// family and style equal one already there is not inserted: false, and it stays the
// caller's.
Boolean InsertFontNameRecordSorted(FontNameRecordPtr record, FontNameRecordPtr array[], ItemCount* count);
