// A face's outlines as the font holds them and its tables, for the ATSUI and Font
// Manager calls that read them. Private to the fonts layer.
#pragma once

#include "platform/fonts/FontRegistry.h"

#include <vector>

namespace lv {

// One piece of a glyph's outline, in points with y up from the glyph origin: a move
// starts a contour (p[0]), a line ends at p[0], a quadratic piece has its control point
// at p[0] and ends at p[1], a cubic has controls p[0], p[1] and ends at p[2]; a close
// ends the contour. Every contour ends with the line (or curve) back to its first point,
// which may be of no length.
struct OutlineElement {
    enum Kind : UInt8 { Move, Line, Quadratic, Cubic, Close } kind;
    CGPoint p[3];
};

// The glyph's outline at `size` points with its pieces as the font holds them
// (quadratic in TrueType outlines, cubic in PostScript ones); empty for a glyph without one.
std::vector<OutlineElement> native_outline(const Font& font, UInt32 glyph, double size);
// Whether the face's outlines are quadratic (TrueType 'glyf') rather than cubic.
bool quadratic_outlines(const Font& font);
// The bytes of one of the face's tables ('cmap'); false when it has none.
bool sfnt_table(const Font& font, UInt32 tag, std::vector<UInt8>& bytes);

}
