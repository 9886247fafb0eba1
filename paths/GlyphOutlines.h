// Glyph outlines: one character of the current text font as a working path in the units
// of a 1000-point font (origin on the baseline, v down).
#pragma once

#include "platform/core/MacTypes.h"

enum : SInt32 {
    kGlyphSourceFallback = 5, // a builder took its default shape
    kGlyphSourceATSUI = 8,
    kGlyphSourceCocoaPath = 9,
};
// Which technology supplies glyph outlines; 1 at start.
extern SInt32 gGlyphOutlineSource;
// The last character a sample outline was built for (a text setting of the object model).
extern SInt16 gLastOutlinedCharacter;
extern Boolean gSubdivideGlyphCurves;

// Leaves the outline of the character's first glyph in the working path; the caller
// judges the result by the nodes (a line or curve end after the first node).
Boolean GetGlyphOutlinesOfText(UInt32 charCode, Boolean subdivideCurves);
