// The style part of PostScript font names: a QuickDraw face reduced to the compact style
// set, the set written as the words of font lists, and the abbreviated printer-font file
// name of a style (first word five letters, later words three: TimesBolIta).
#pragma once

#include "foundation/strings/FontStyleWords.h"
#include "platform/core/MacTypes.h"

// The printer-font base name: a word starts at a capital (or, before the first word, a
// digit); the first word keeps five characters, later words three; other characters go.
void AbbreviateFontBaseName(ConstStr255Param name, Str255 out);
// The suffix rule over a whole string: each capitalised word keeps three characters.
void AbbreviateFontSuffix(ConstStr255Param name, Str255 out);
// The printer-font file name of `style` from a family's style-mapping data (`fond`, its
// `fondSize` bytes): 0 when there is no table or the style is beyond 47, else 1 with `out`
// the name and `flag` the table's flag bit. Every offset is checked against the data.
SInt16 PrinterFontFileName(Str255 out, SInt16 style, UInt8* flag, Boolean convertStyle, const UInt8* fond,
    Size fondSize);

// The printer-font file name of a font name's style, in place: the font is found as
// LookupFontNumber finds it and its family's data through the family cache; the name
// becomes the abbreviated PostScript name of the face that style is printed with (the
// family's own bold, italic or bold italic face; any other style prints from the plain
// face, whose name is the base name alone). `flag` is 1 for a text font (one that maps
// letters by their character codes), 0 for a symbol or dingbat font. 0, name unchanged, when the
// font or its family data is missing or the style is beyond 47; else 1.
SInt16 CheckFontResourceByName(Str255 name, SInt16 style, UInt8* flag, Boolean convertStyle);
