// Glyph outlines: one character of the current text font as a working path in the units
// of a 1000-point font (origin on the baseline, v down, so ascenders have negative v),
// through the platform's font faces (FreeType outlines, HarfBuzz glyph choice).
#pragma once

#include "paths/PathEngineState.h"
#include "platform/core/MacTypes.h"
#include "platform/fonts/ATSUnicode.h"
#include "platform/quartz/CGContext.h"

enum : SInt32 {
    kGlyphSourceFallback = 5, // a builder took its default shape
    kGlyphSourceATSUI = 8,    // the program's own glyph outlines
    kGlyphSourceCocoaPath = 9,
};
// The style outline extraction uses (font, face and size 1000); made by the first
// SetUpGlyphOutlineFont and kept for the run.
extern ATSUStyle gGlyphStyle;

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
// As GetGlyphOutlinesOfText, the glyph found through the layout's glyph information;
// leaves gSubdivideGlyphCurves as it was.
Boolean GetGlyphOutlineFromGlyphInfo(UInt32 charCode);
// Sets the style's font from a family name and, on success, selects the program's glyph
// outlines as the source. False for an unknown name (or the system font's number 0) or
// when the attribute cannot be set.
Boolean SetGlyphStyleFont(ATSUStyle style, ConstStr255Param fontName);
// Outlines the glyph of the style into the working path and draws it. With an angle
// (Fixed degrees) the outline is turned about its bounds' top and right and then placed
// with its top-left corner at (h, v); without one the glyph origin lands on (h, v).
// Drawn into the Quartz context when given (y down, as the list), else framed in the
// current port.
void DrawGlyphOutline(GlyphID glyph, ATSUStyle style, Fixed h, Fixed v, const Fixed* angle, CGContextRef context);

// The four outline callbacks (points in font units of a 1000-point font, y down).
OSStatus GlyphOutlineMoveTo(const Float32Point* point, void* data);
OSStatus GlyphOutlineLineTo(const Float32Point* point, void* data);
OSStatus GlyphOutlineCurveTo(const Float32Point* c1, const Float32Point* c2, const Float32Point* end, void* data);
OSStatus GlyphOutlineClosePath(void* data);
