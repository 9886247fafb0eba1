// Font Manager helpers: a family's kerning data with a one-entry cache, the outline
// kind of a font name, the start-up status line, and the recognition of Type 1 font
// files and the tools that produced them.
#pragma once

#include "platform/core/Memory.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"

#include <memory>

namespace lv {
class Font;
}

// The kerning data of one font family, held by value: a copy stays valid whatever
// family is asked for next. Empty (no font) when the family could not be loaded.
struct FamilyKerning {
    SInt16 family = -1;
    std::shared_ptr<const lv::Font> font;

    explicit operator bool() const { return font != nullptr; }
    // The kerning of the pair in ems (negative draws the pair closer); 0 without a font
    // or a pair.
    double pair_kerning_em(char32_t left, char32_t right) const;
};

// Loads the family's plain face from the font layer. The Font Manager's error for an
// unknown family, with `out` untouched; `out` may be none.
OSStatus LoadFamilyFOND(SInt16 family, FamilyKerning* out);
// One-entry cache over LoadFamilyFOND: a family that failed to load stays cached, empty,
// until another family is asked for. `mustRelease` (may be none) is always set false.
FamilyKerning GetFontFamilyFOND(SInt16 family, Boolean* mustRelease);
// LoadFamilyFOND without the cache.
FamilyKerning GetFamilyFONDUncached(SInt16 family, Boolean* mustRelease);

// Family number of the cached entry (-1 when none) and the cached entry.
extern SInt16 gFONDCacheFamily;
extern FamilyKerning gFONDCacheHandle;
// Code of the last data fork IsType1FontFile classified.
extern SInt32 gType1FontKind;

// Every font is an outline font drawn through the text layer: always 8, the code of
// gGlyphOutlineSource for that.
SInt16 GetFontOutlineKind(ConstStr255Param fontName);

// The producing tool of a Type 1 font from its first `length` bytes: -1 when no vendor
// signature is present, else the code of the first marker found (0-11 for the
// signatures of 'STR#' 257, 12-13 IKARUS, 14 Bitstream, 15 Monotype). A signature
// without any of its markers also answers -1. Never reads past `length`.
SInt32 ClassifyType1FontData(const void* data, SInt32 length);
// True when the 'POST' resource is a text segment (first byte 1) containing "eexec".
Boolean PostResourceHasEexec(Handle postResource);
// Opens a font file's resources read-only: with `useCurrentFont`, first the file of that
// name beside the current port's font; then the file in the given directory; then the
// one in the user's Fonts folder. The reference number (fsSpec, when given, names the
// file opened), or -1.
ResFileRefNum OpenFontResourceFile(ConstStr255Param fileName, SInt16 vRefNum, SInt32 dirID, FSSpec* fsSpec,
    Boolean useCurrentFont);
// True when the font file holds Type 1 'POST' resources: 501, then 502, each a text
// segment (first byte 1) with a Type 1 header in its first 128 bytes or "/FontType 1"
// anywhere. With `openOnly`, true as soon as the file opens.
Boolean FontFileHasType1Posts(ConstStr255Param fileName, SInt16 vRefNum, SInt32 dirID, Boolean openOnly);
// True when the font file (by name in the directory) is a Type 1 font: its 'POST' 501
// is a text segment with a Type 1 header or "eexec", or a data-fork segment whose data
// fork (its first 4096 bytes) classifies as 2 to 15.
Boolean IsType1FontFile(ConstStr255Param fileName, SInt16 vRefNum, SInt32 dirID);
// Reads the whole data fork of the named file into `dest`: from the user's Fonts folder
// when it holds the file, else from the given directory. True when the read happened;
// the out-of-memory alert is shown when `dest` cannot take the fork.
Boolean ReadFontsFolderFile(ConstStr255Param fileName, SInt16 vRefNum, SInt32 dirID, Handle dest);

// Diagnostic walks: every installed face (the plain, bold, italic and bold italic face
// of each family that the family truly has, with its name and file), and every family
// with its program number and name. Each answers how many it visited.
ItemCount WalkAllFonts();
ItemCount WalkAllFontFamilies();

namespace lv {
// How many times LoadFamilyFOND has run (the cache's tests count loads).
int family_fond_loads();
void reset_font_utility_globals();
}

// Draws a start-up status line (9-point plain, font 3) into the splash window when it
// exists and is visible; the current graphics world is kept.
void DrawSplashStatusText(ConstStr255Param text, Boolean leftColumn, Boolean fontScript);
// The same drawing into the current port: the status rectangle (top 303, bottom 315;
// left 14 to 214 with the left-column flag, else 116 to 316) is erased and the text drawn
// on the baseline 313, then flushed.
void DrawStatusTextInPort(ConstStr255Param text, Boolean leftColumn, Boolean fontScript);
