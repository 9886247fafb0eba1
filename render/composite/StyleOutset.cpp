// How far a style's rendering reaches beyond the shape: the margin every cached world of
// the object leaves round it.
#include "render/DrawObject.h"

#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/core/FixMath.h"
#include "render/page/RenderScale.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>

// Adds up, in full-size pixels, how far strokes, soft edges and lighting effects reach past the
// shape, then scales the sum once to the render percentage. A null style falls back on the
// object's own; with neither, the result is 4, which is also the smallest margin returned. Stroked
// fills and plain shapes take separate branches, and the result is even in both.
SInt32 CDrawObject::ComputeStyleOutset(const StyleRecord* style)
{
    if (!style && objectHandle && *objectHandle)
        if (PanelObjectData* prefix = lv::styled_prefix(objectHandle))
            style = &prefix->style;
    if (!style)
        return 4;
    const ExtraStyleInfo& x = style->extraStyleInfo;
    const bool fused = objectHandle && IsFusedTextObject(objectHandle);
    const bool F = style->mainFill != 0, O = style->mainOutline != 0, P = style->mainPinStripe != 0;
    // The widths as drawn at full size; the margin is scaled to the render once, below.
    const SInt32 linePercent = gCurrentStyleSettings.lineWidthPercent;
    auto width = [&](SInt16 thickness) { return std::max<SInt32>(1, SInt32(thickness) * linePercent / 100); };
    const SInt32 fillWidth = width(style->mainFillThickness);
    const SInt32 outlineWidth = width(style->mainOutlineThickness);
    const SInt32 pinWidth = width(style->mainPinStripeThickness);
    const SInt32 outlineFuzz = style->mainOutlineFuzziness / 2, pinFuzz = style->mainPinStripeFuzziness / 2;
    const SInt32 fillFuzz = style->mainFillFuzziness / 2;

    SInt32 reach = 0, fillReach = 0;
    if (!x.fillIsStroke()) {
        if (O)
            reach = x.outlineIsStroke() && !P && !fused ? outlineWidth / 2 + outlineFuzz : outlineWidth + outlineFuzz;
        if (P)
            reach += !fused && x.inlineStrokeType() == 1 ? pinWidth / 2 + pinFuzz : pinWidth + pinFuzz;
        // Kept apart from reach so that the 2 pixels added to reach below don't widen a merely
        // softened fill.
        if (F && !O && !P)
            fillReach = fillFuzz;
    } else {
        reach = fillWidth / 2;
        if (O)
            reach += outlineWidth + outlineFuzz;
        if (P)
            reach += pinWidth + pinFuzz;
        if (F && !O && !P)
            reach += fillFuzz;
        reach = std::max<SInt32>(reach, 1);
    }

    // The effects overlap rather than stack, so the widest one counts.
    SInt32 light = 0;
    if (x.doEmboss()) {
        Fixed w = x.embossRecord.hiLightWidth;
        light = std::max<SInt32>(light, FixRound(drawnInPieces ? w : w / 2));
    }
    if (x.doBevel()) {
        Fixed w = x.bevelRecord.hiLightWidth;
        light = std::max<SInt32>(light, drawnInPieces ? FixRound(w) : FixRound(w / 2) + 4);
    }
    if (x.doGloss()) {
        const GlossInfo& g = x.glossRecord.glossInfo;
        SInt32 gloss = 2 * std::max({ SInt32(g.glossWidth), SInt32(g.glossSoftness), SInt32(g.gleamWidth) });
        light = std::max<SInt32>(light, drawnInPieces ? gloss + gloss / 2 : gloss);
    }

    const SInt32 p = std::max<SInt32>(gRenderScalePercent, 1);
    SInt32 cap = p * 132 / 100;
    // The cap is made even so that rounding r up to even can't pass it: 75 percent gives 99, then
    // 100.
    cap += cap & 1;
    // A stroked fill adds the light to its reach; otherwise the larger wins. Reach 8 without light
    // gives 10, then 12 below, or 6 at 50 percent.
    SInt32 margin = x.fillIsStroke() ? reach + light + 4 : std::max(light + 2, reach + 2);
    margin = std::max(margin, fillReach) + 2;
    SInt32 r = std::min(p * margin / 100, cap);
    r += r & 1;
    return std::max<SInt32>(r, 4);
}
