// Glyph outlines: one character of the current text font as a working path in the units
// of a 1000-point font (origin on the baseline, v down, so ascenders have negative v),
// through the platform's font faces (FreeType outlines, HarfBuzz glyph choice).
#pragma once

#include "platform/core/MacTypes.h"

enum : SInt32 {
    kGlyphSourceFallback = 5, // a builder took its default shape
    kGlyphSourceATSUI = 8,    // the program's own glyph outlines
    kGlyphSourceCocoaPath = 9,
};
// Which technology supplies glyph outlines; 1 at start.
extern SInt32 gGlyphOutlineSource;
// The last character a sample outline was built for (a text setting of the object model).
extern SInt16 gLastOutlinedCharacter;
extern Boolean gSubdivideGlyphCurves;
// The character the outline set-up tests with.
extern SInt16 gGlyphSampleChar;

// Leaves the outline of the character's first glyph in the working path (empty for a
// glyph without contours or when no font is installed). Codes 0-255 are Mac Roman
// bytes; larger codes are taken as Unicode characters. Always true: callers judge the
// outline by its nodes.
Boolean GetGlyphOutlinesOfText(UInt32 charCode, Boolean subdivideCurves);
Boolean GetGlyphQDOutline(UInt32 charCode, Boolean subdivideCurves);
Boolean GetUniCharGlyphOutline(UniChar ch, Boolean subdivideCurves);
// The outline of a glyph of the current font by glyph number.
Boolean GetGlyphOutlineOfGlyph(UInt32 glyph, Boolean subdivideCurves);
// Selects the family (and face bits) for outline extraction and tests it with the
// sample character, then "A", then "a"; false when the family is unknown or none of them
// has an outline.
Boolean SetUpGlyphOutlineFont(ConstStr255Param fontName, UInt8 face);

// The four outline callbacks (points in font units of a 1000-point font, y down).
OSStatus GlyphOutlineMoveTo(const float* point, void* data);
OSStatus GlyphOutlineLineTo(const float* point, void* data);
OSStatus GlyphOutlineCurveTo(const float* c1, const float* c2, const float* end, void* data);
OSStatus GlyphOutlineClosePath(void* data);
