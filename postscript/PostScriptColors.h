// The paint side of the PostScript writer: the colour of the style part being written
// (grey, RGB, Illustrator CMYK or a named custom colour with its tint), the two-colour
// arguments of the blend procedures, the calls of the blend fills, one-bit patterns,
// halftone screens, the document's ink comments and placed EPS embedded whole.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/core/MacTypes.h"

#include <string>
#include <string_view>

// The two colours of the part gPSCurrentPart in the current style settings; sets
// gPartForeIsSpot, gPartBackIsSpot and gPartColorIsSpot, clears gPSPaintSuppressed and
// raises it during separations for an overprinting colour that puts no ink on the plate.
void GetPartColors(RGBColor* fore, RGBColor* back);
// The part's colour at blend position p (Fixed percent: 0 the first colour, 100 the
// second), as a fill or a stroke (Illustrator operators), optionally with the colours
// exchanged.
void WritePartColor(Fixed position, Boolean stroke, Boolean swap);
void FormatCMYKText(const UInt16 components[4], Str255 out);
void WriteCMYKText(const UInt16 components[4]);
void WriteStarburstFill(Boolean a, Boolean b);
void WriteLinearBlendFill(SInt32 angle, Boolean doubleBlend, Boolean colourOrder, Boolean colourOption);
// A zoom shadow (shadow fill types 6 to 8): copies of the outline swept from the object
// to its far copy (moved by the shadow offset, scaled by the shadow scale), back to
// front, fading toward the paper (type 7 at the near end, type 8 at the far end).
void WriteZoomFill();
void WritePatternFill(const UInt8 pattern[8]);
void WriteHalftoneScreen(double frequency, double angle, SInt32 spotKind);
void WriteHexBytes8(const UInt8 bytes[8]);
// One line of blend colour arguments: the custom colour with its two tints, or the six
// start and change values of green, blue and red.
void WriteGradientColorPair(Boolean swap, Boolean useLevel, Boolean noLog, Boolean startOnly);
void WriteProcessColorsComment(Boolean all);
void WriteCustomColorsComments();
// A placed EPS picture (kinds 20 and 21, its EPS text in its data) written whole inside
// the output, scaled from its bounding box into its rectangle; one without EPS text or a
// readable box of some size is written as an image of its preview picture.
void WriteEmbeddedEPS(ObjectRecHandle picture);

namespace lv {
// Text as a PostScript string literal: "(", the bytes with "(", ")" and "\" escaped and
// control bytes written as octal escapes, ")". A name can never end the string early.
std::string ps_string_literal(std::string_view text);
// The part's colour as RGB at blend position p (percent), for tests and the writers.
RGBColor blend_part_colour(const RGBColor& a, const RGBColor& b, double position);
}
