/*
 * Converts between slider positions and the text settings they stand for, in pairs of functions
 * without state, most with one direction undoing the other. Where the two halves of a slider cover
 * unequal spans, the sign of the input chooses the factor. Loading a palette uses one direction of
 * a pair and applying it the other, so a change to one needs the same change in its partner.
 */
#include "cocoa/TypesettingScales.h"

#include <cmath>

namespace lv::typesetting {

namespace {
// A slider whose two halves stand for different spans of the attribute.
double two_sided(float v, SliderRange r, double low, double high)
{
    // For letter spacing, -50 gives -50 * (-15 / -100) = -7.5, while +50 gives 50 * (35 / 100) =
    // 17.5. A half of no length gives 0 instead of a division by zero.
    if (v < 0)
        return r.minimum != 0 ? v * (-low / r.minimum) : 0.0;
    return r.maximum != 0 ? v * (high / r.maximum) : 0.0;
}
float two_sided_back(double a, SliderRange r, double low, double high)
{
    if (a < 0)
        return float(a * (r.minimum / -low));
    return float(a * (r.maximum / high));
}
}

double kern_from_slider(float v, SliderRange r) { return two_sided(v, r, 15.0, 35.0); }
float slider_from_kern(double kern, SliderRange r) { return two_sided_back(kern, r, 15.0, 35.0); }
double expansion_from_slider(float v, SliderRange r) { return two_sided(v, r, 1.5, 3.5); }
float slider_from_expansion(double e, SliderRange r) { return two_sided_back(e, r, 1.5, 3.5); }

// The cast drops the fraction toward zero before the sign turns: 7.9 gives -7.
double leading_from_slider(float v) { return -double(SInt32(v)); }
float slider_from_leading(double leading) { return float(-leading); }

double paragraph_spacing_from_slider(float v, SliderRange r) { return r.maximum - v; }
float slider_from_paragraph_spacing(double spacing, SliderRange r) { return float(r.maximum - spacing); }

SInt32 top_margin_from_slider(float v, SliderRange r) { return SInt32(r.maximum - float(SInt32(v))); }
float slider_from_top_margin(SInt32 margin, SliderRange r) { return r.maximum - float(margin); }

float tightness_from_slider(float v, SliderRange r)
{
    float t = -v;
    // Only the left half is stretched: -50 becomes 100, while +50 stays -50.
    if (t > 0 && r.maximum != 0)
        t *= 200.0f / r.maximum;
    return t;
}

SInt16 stored_tightness(float t)
{
    // Clamped while still a float, because converting a float outside the SInt16 range is
    // undefined. 12.5 is stored as 1250.
    const float hundredths = std::trunc(t * 100.0f);
    return SInt16(std::fmax(-32768.0f, std::fmin(32767.0f, hundredths)));
}

float slider_from_stored_tightness(SInt16 adjusted, SliderRange r)
{
    // Undoes both steps: 10000 becomes -10000, then -5000, then slider position -50.
    float t = -float(adjusted);
    if (t < 0)
        t *= r.maximum / 200.0f;
    return t / 100.0f;
}

float tightness_in_points(float t) { return kReferenceSizeForLineTightness * t / 100.0f; }

SInt16 shown_small_caps_height(SInt16 stored) { return stored >= 40 && stored <= 100 ? stored : 78; }

SInt32 alignment_for_column(SInt32 column)
{
    static constexpr SInt32 kAlignments[] = { 0, 2, 3, 1 };
    return column >= 0 && column < 4 ? kAlignments[column] : 0;
}

SInt32 column_for_alignment(SInt32 alignment)
{
    switch (alignment) {
    case 2: return 1;
    case 3: return 2;
    case 1: return 3;
    default: return 0; // left and natural
    }
}

} // namespace lv::typesetting
