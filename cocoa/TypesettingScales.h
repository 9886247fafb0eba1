// The scales between the typesetting palette's controls and the text attributes and
// object settings they stand for. The sliders keep their own ranges; a value moves
// between a slider and an attribute only through these conversions, so that the palette
// loaded from a text shows the value that text holds.
#pragma once

#include "platform/core/MacTypes.h"

namespace lv::typesetting {

struct SliderRange {
    float minimum;
    float maximum;
};

// The palette's slider ranges.
inline constexpr SliderRange kLetterSpacingRange { -100, 100 };
inline constexpr SliderRange kWidthExpansionRange { -100, 100 };
inline constexpr SliderRange kLeadingRange { -60, 20 };
inline constexpr SliderRange kParagraphSpacingRange { 0, 60 };
inline constexpr SliderRange kLinePaddingRange { 0, 40 };
inline constexpr SliderRange kTopMarginRange { 0, 100 };
inline constexpr SliderRange kLineTightnessRange { -100, 100 };
inline constexpr SliderRange kSmallCapsRange { 40, 100 };

// Letter spacing: the slider's minimum is 15 points closer, its maximum 35 points wider.
double kern_from_slider(float v, SliderRange r = kLetterSpacingRange);
float slider_from_kern(double kern, SliderRange r = kLetterSpacingRange);
// Width expansion (the log of the horizontal scale): from -1.5 to 3.5.
double expansion_from_slider(float v, SliderRange r = kWidthExpansionRange);
float slider_from_expansion(double expansion, SliderRange r = kWidthExpansionRange);
// Leading grows as the slider goes left.
double leading_from_slider(float v);
float slider_from_leading(double leading);
// Paragraph spacing grows as the slider goes left from its maximum.
double paragraph_spacing_from_slider(float v, SliderRange r = kParagraphSpacingRange);
float slider_from_paragraph_spacing(double spacing, SliderRange r = kParagraphSpacingRange);
// Top margin of container text in points, growing as the slider goes left.
SInt32 top_margin_from_slider(float v, SliderRange r = kTopMarginRange);
float slider_from_top_margin(SInt32 margin, SliderRange r = kTopMarginRange);
// Line tightness: the slider's left half tightens up to 200 hundredths; the stored value
// is in hundredths of a hundredth (integer t x 100).
float tightness_from_slider(float v, SliderRange r = kLineTightnessRange);
SInt16 stored_tightness(float t);
float slider_from_stored_tightness(SInt16 adjusted, SliderRange r = kLineTightnessRange);
// The size the tightness is a percentage of, and the tightness in points.
inline constexpr float kReferenceSizeForLineTightness = 18.0f;
float tightness_in_points(float t);
// The small-caps height a text shows: its own from 40 to 100 percent, else 78.
SInt16 shown_small_caps_height(SInt16 stored);
// Alignment radio column <-> paragraph alignment (left, centre, justified, right).
SInt32 alignment_for_column(SInt32 column);
SInt32 column_for_alignment(SInt32 alignment);

} // namespace lv::typesetting
