#include "styles/StyleWidthScaling.h"

#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "model/ObjectRecords.h"
#include "foundation/OutputState.h"
#include "render/RenderServices.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

// percent * value / 100 in 32 bits, truncating toward zero, kept as a 16-bit word.
SInt16 scaled(SInt32 percent, SInt32 value)
{
    return SInt16(std::clamp<SInt32>(percent * value / 100, INT16_MIN, INT16_MAX));
}

} // namespace

void ScaleCurrentStyleWidths()
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    const SInt32 p = s.lineWidthPercent;
    if (s.fillIsStroke)
        s.scaledMainFillWidth = scaled(p, s.parts[kPartMainFill].thickness);
    if (s.shadowFillIsStroke)
        s.scaledShadowFillWidth = scaled(p, s.parts[kPartShadowFill].thickness);
    s.scaledMainOutlineWidth = scaled(p, s.parts[kPartMainOutline].thickness);
    s.scaledMainPinStripeWidth = scaled(p, s.parts[kPartMainPinStripe].thickness);
    s.scaledShadowOutlineWidth = scaled(p, s.parts[kPartShadowOutline].thickness);
    s.scaledShadowPinStripeWidth = scaled(p, s.parts[kPartShadowPinStripe].thickness);
    const SInt32 o = s.shadowOffsetPercent;
    s.scaledShadowHorOffset = scaled(o, s.shadowHorOffset);
    s.scaledShadowVertOffset = scaled(o, s.shadowVertOffset);
    // Printer and EPS coordinates are already at output size; drawing for output and the
    // screen are at the render scale.
    const bool renderScaleApplies = !gTenfoldOutputScale && (gDrawingForOutput || (!gPrintingInProgress && !gEPSOutput));
    if (renderScaleApplies) {
        const SInt32 r = gRenderScalePercent;
        if (!s.scaleShadowWithObject) {
            s.scaledShadowHorOffset = scaled(r, s.scaledShadowHorOffset);
            s.scaledShadowVertOffset = scaled(r, s.scaledShadowVertOffset);
        }
        if (!s.scaleLinesWithObject) {
            if (s.fillIsStroke)
                s.scaledMainFillWidth = scaled(r, s.scaledMainFillWidth);
            if (s.shadowFillIsStroke)
                s.scaledShadowFillWidth = scaled(r, s.scaledShadowFillWidth);
            for (SInt16* w : { &s.scaledMainOutlineWidth, &s.scaledMainPinStripeWidth, &s.scaledShadowOutlineWidth,
                     &s.scaledShadowPinStripeWidth })
                *w = scaled(r, *w);
        }
    }
    for (SInt16* w : { &s.scaledMainFillWidth, &s.scaledMainOutlineWidth, &s.scaledMainPinStripeWidth,
             &s.scaledShadowFillWidth, &s.scaledShadowOutlineWidth, &s.scaledShadowPinStripeWidth })
        *w = std::max<SInt16>(*w, 1);
}

namespace {

// The text setting that puts the whole pin stripe beyond the glyphs' edges: bit 15 of the
// word at offset 1036 of the active text's content record.
bool pin_stripe_beyond_edge()
{
    constexpr Size kTextFlagsOffset = 1036;
    if (!gCurObjectHandle || !IsTextKind((*gCurObjectHandle)->type()) || !gCurDataHandle
        || GetHandleSize(gCurDataHandle) < Size(kTextFlagsOffset + 2))
        return false;
    UInt16 word;
    std::memcpy(&word, *gCurDataHandle + kTextFlagsOffset, sizeof word);
    return word & 0x8000;
}

struct Split {
    SInt16 outer = 0, inner = 0, reach = 0;
};

Split split(bool pinStripeOn, bool outlineOn, SInt32 inlineStrokeType, bool beyondEdge, SInt32 o, SInt32 w)
{
    Split r;
    if (pinStripeOn) {
        w = std::clamp<SInt32>(w, 1, INT16_MAX);
        if (beyondEdge)
            r.outer = SInt16(w);
        else if (inlineStrokeType == 1)
            r.outer = SInt16(w / 2), r.inner = SInt16(w - w / 2);
        else
            r.inner = SInt16(w);
    }
    if (outlineOn)
        r.reach = SInt16(std::clamp<SInt32>(std::max<SInt32>(o, 1) + r.outer, INT16_MIN, INT16_MAX));
    return r;
}

} // namespace

void SplitMainStrokeWidth(SInt32 outlineWidth, SInt32 pinStripeWidth)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    const bool full = gCurPaintType == 3;
    const Split r = split(full && s.parts[kPartMainPinStripe].partValue != 0,
        full && s.parts[kPartMainOutline].partValue != 0, s.inlineStrokeType, pin_stripe_beyond_edge(), outlineWidth,
        pinStripeWidth);
    s.pinStripeOuter = r.outer;
    s.pinStripeInner = r.inner;
    s.outlineReach = r.reach;
    s.strokeReach = r.reach > 0 ? r.reach : r.outer;
}

void SplitShadowStrokeWidth(SInt32 outlineWidth, SInt32 pinStripeWidth)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    const bool block = s.shadowFillType == 5;
    const Split r = split(!block && s.parts[kPartShadowPinStripe].partValue != 0,
        !block && s.parts[kPartShadowOutline].partValue != 0, s.shadowInlineStrokeType, false, outlineWidth,
        pinStripeWidth);
    s.pinStripeOuter = r.outer;
    s.pinStripeInner = r.inner;
    s.outlineReach = r.reach;
}
