/*
 * Turns the current document's package dimensions, in inches, into the lengths, ratios and bounds
 * of its flat template, and then into the areas its labels cover. Both compute functions work on
 * the shared gCurDocTemplate: the first stores its results there, and the second reads them back,
 * so changed dimensions need the geometry computed again first. The second does that itself only
 * when the template type is 0 or a dimension is not positive. Regions are fractions of the
 * template measured upwards from the bottom; the last function makes pixel rectangles of them.
 */
#include "visualizer/records/FoldUpTemplateGeometry.h"

#include "model/CurrentDocument.h"
#include "foundation/Keyboard.h"

#include <cmath>

namespace {

constexpr UInt16 kShiftKey = 0x38;
constexpr UInt16 kOptionKey = 0x3A;

// The first row whose bound the value exceeds (bounds exclusive), else the fallback.
struct Step {
    Float32 above;
    Float32 value;
};

// Rows must run from the highest bound to the lowest, since the first match wins. A value equal to
// a bound falls to the next row: a width ratio of exactly 2 gives 0.5, not 0.6.
template<std::size_t N>
Float32 step_value(const Step (&table)[N], Float32 x, Float32 otherwise)
{
    for (const Step& s : table)
        if (x > s.above)
            return s.value;
    return otherwise;
}

constexpr Step kTuckByWidth[] = { { 6, 1.2f }, { 5.5f, 1.1f }, { 5, 1.0f }, { 4.5f, 0.9f }, { 3.5f, 0.85f }, { 3, 0.8f },
    { 2.5f, 0.75f }, { 2, 0.6f }, { 1.5f, 0.5f }, { 1, 0.45f }, { 0.4f, 0.4f } };
constexpr Step kTuckByHeight[] = { { 25, 1.7f }, { 20, 1.5f }, { 15, 1.3f }, { 12, 1.25f }, { 9, 1.2f }, { 6, 1.15f }, { 5, 1.1f } };

SInt16 pixels(Float32 inches)
{
    const double px = std::round(double(inches) * 72.0); // halves away from zero
    // Rect holds 16-bit coordinates, so anything past about 455 inches is clamped. A NaN would
    // slip through both comparisons, so the caller checks for finite totals first.
    return SInt16(px > 32767 ? 32767 : (px < -32768 ? -32768 : px));
}

void prelude(DocTemplate& t)
{
    t.set_showSafeAreas(0);
    t.set_showCenterMarks(0);
    t.set_showLayoutGrid(0);
    // A reference, so the correction lands in the document itself; an opacity of 0 becomes 100
    // too.
    SInt32& opacity = t.foldUpDescription.templateOpacity;
    if (opacity <= 0 || opacity > 100)
        opacity = 100;
}

Float32 glue_tab(Float32 depth)
{
    Float32 glue = depth * 0.31f;
    return glue > 0.6f ? 0.6f : (glue < 0.3f ? 0.3f : glue);
}

}

void ComputeFoldUpTemplateGeometry()
{
    DocTemplate& t = gCurDocTemplate;
    ConstructionDescription& c = t.foldUpDescription;
    const UInt8 kind = t.docSetupDocKind;
    if (kind == 8) {
        prelude(t);
        if (c.templateType < 100 || c.templateType > 106)
            c.templateType = 100;
        const SInt32 width = t.overallBounds.right - t.overallBounds.left, height = t.overallBounds.bottom - t.overallBounds.top;
        c.totalTemplateWidth = Float32(width) / 72.0f;
        c.totalTemplateHeight = Float32(height) / 72.0f;
        c.templateBounds = { 0, 0, SInt16(height), SInt16(width) };
        return;
    }
    if (kind != 5 && kind != 6)
        return;
    prelude(t);
    const Float32 W = c.foldUpWidth, H = c.foldUpHeight, D = c.foldUpDepth;
    // Sizes come from the document: one that is not a positive number makes no box.
    const auto usable = [](Float32 v) { return v > 0 && std::isfinite(v); };
    if (!usable(W) || !usable(H) || !usable(D)) {
        // With kind 1 a later call returns at once, leaving the previous lengths and bounds as
        // they were.
        t.docSetupDocKind = 1;
        return;
    }
    // From here the template type, not the document kind, picks the formulas: 1 takes the first
    // branch, 12 and 13 the bag branch.
    if (c.templateType != 1 && c.templateType != 12 && c.templateType != 13)
        c.templateType = 1;
    if (c.templateType == 1) {
        c.closureFlapLengthRatioOfWidth = 0.49f;
        c.closureFlapLengthRatioOfDepth = 0.8f;
        c.closureFlapSlitLengthRatioOfDepth = 0.25f;
        const Float32 t0 = step_value(kTuckByWidth, W / D, 0.35f) * step_value(kTuckByHeight, H / D, 1.0f);
        // The tuck tab may not be longer than the box is high. For W 6, H 1, D 4 the tables give
        // 0.45 × 4 = 1.8, so the ratio becomes 1 / 4 and the tab 1 inch.
        const Float32 ratio = t0 * D <= H ? (t0 * D) / D : H / D;
        c.closureFlapTongueLengthRatioOfDepth = ratio;
        c.actualTuckTabLength = ratio * D;
        c.sideGlueTabLengthRatioOfDepth = 0.31f;
        c.actualClosureFlapTongueLength = std::fmin(c.closureFlapLengthRatioOfWidth * W, c.closureFlapLengthRatioOfDepth * D);
        c.actualGlueTabLength = glue_tab(D);
        // For W 4, H 6, D 2 the glue tab is 0.6 and the tuck tab 1, giving 12.6 by 12 inches, or
        // 907 by 864 pixels.
        c.totalTemplateWidth = 2 * W + c.actualGlueTabLength + 2 * D;
        c.totalTemplateHeight = 2 * c.actualTuckTabLength + H + 2 * D;
    } else {
        c.sideWingHorizontalLocRatioOfDepth = 0.39f;
        c.sideWingVerticalLocRatioOfDepth = 0.226f;
        // Both cases meet at W = 1.5 D; below that the flap is half the width long.
        c.bottomFlapLengthRatioOfDepth = W >= 2 * (0.75f * D) ? 0.75f : (W / D) * 0.5f;
        c.sideGlueTabLengthRatioOfDepth = 0.31f;
        c.actualClosureFlapTongueLength = std::fmin(c.closureFlapLengthRatioOfWidth * W, c.closureFlapLengthRatioOfDepth * D);
        c.actualTuckTabLength = 0;
        c.closureFlapTongueLengthRatioOfDepth = 0;
        c.actualGlueTabLength = glue_tab(D);
        c.totalTemplateWidth = 2 * W + c.actualGlueTabLength + 2 * D;
        c.totalTemplateHeight = H + D * c.topFoldOverLengthRatioOfDepth + D * c.bottomFlapLengthRatioOfDepth;
    }
    // A bag's stored ratios are the document's too: a template they make no number of is
    // no template either.
    if (!std::isfinite(c.totalTemplateWidth) || !std::isfinite(c.totalTemplateHeight)) {
        t.docSetupDocKind = 1;
        return;
    }
    c.templateBounds = { 0, 0, pixels(c.totalTemplateHeight), pixels(c.totalTemplateWidth) };
}

void ComputeTemplateLabelRegions(Float32 regions[6][4])
{
    DocTemplate& t = gCurDocTemplate;
    ConstructionDescription& c = t.foldUpDescription;
    const SInt32 type = c.templateType;
    // These types fill only the first region; the other five keep whatever the caller put there.
    if (type >= 100 && type <= 106) {
        Float32 left = -0.1f, bottom = -1.2f;
        if (type == 101 || type == 103) {
            left = -0.3991f;
            bottom = -1.17f;
        } else if (type == 106) {
            left = -0.2786f;
            bottom = -1.17f;
        } else if (type == 104) {
            left = -0.03f;
            bottom = IsKeyDown(kShiftKey) ? -1.288f : (IsKeyDown(kOptionKey) ? -1.287f : -1.289f);
        }
        regions[0][0] = left;
        regions[0][1] = bottom;
        regions[0][2] = left + 1.789f;
        regions[0][3] = bottom + 2.3157f;
        return;
    }
    if (type == 0 || !(c.foldUpWidth > 0) || !(c.foldUpHeight > 0) || !(c.foldUpDepth > 0)) {
        const Rect& page = t.overallBounds;
        c.totalTemplateHeight = Float32(page.bottom - page.top) / 72.0f;
        // The page stands in for the missing dimensions: 11 inches wide by 8.5 high gives D and H
        // 1.7 and W 3.8.
        c.foldUpDepth = c.foldUpHeight = c.totalTemplateHeight / 5.0f;
        c.totalTemplateWidth = Float32(page.right - page.left) / 72.0f;
        c.foldUpWidth = c.totalTemplateWidth * 0.5f - c.foldUpDepth;
        ComputeFoldUpTemplateGeometry();
    }
    const Float32 W = c.foldUpWidth, H = c.foldUpHeight, D = c.foldUpDepth;
    const Float32 tw = c.totalTemplateWidth, th = c.totalTemplateHeight;
    if (!(tw > 0) || !(th > 0))
        return;
    const bool bag = type == 12 || type == 13;
    const Float32 U0 = c.actualGlueTabLength / tw, U1 = U0 + W / tw, U2 = U1 + D / tw, U3 = U2 + W / tw;
    const Float32 V0 = c.actualTuckTabLength / th;
    const Float32 V1 = V0 + (bag ? D * c.bottomFlapLengthRatioOfDepth : D) / th;
    const Float32 V2 = V1 + H / th;
    const Float32 V3 = V2 + (bag ? D * c.topFoldOverLengthRatioOfDepth : D) / th;
    // Each row is left, bottom, right, top. The right edge of 1 in the second row relies on the
    // total width being glue tab + 2 W + 2 D.
    const Float32 all[6][4] = { { U0, V1, U1, V2 }, { U3, V1, 1, V2 }, { U1, V1, U2, V2 }, { U2, V1, U3, V2 }, { U0, V2, U1, V3 },
        { U2, V0, U3, V1 } };
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j)
            regions[i][j] = all[i][j];
}

// Flips the upward fractions to a downward x, y, width, height. A top of 1.1157 at height 100
// gives y = -11.57, so a region may reach outside the template.
void GetTemplateLabelPixelRect(const Float32 region[4], Float32 width, Float32 height, Float32 out[4])
{
    out[0] = region[0] * width;
    out[1] = (1.0f - region[3]) * height;
    out[2] = (region[2] - region[0]) * width;
    out[3] = (region[3] - region[1]) * height;
}
