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

bool StyleWidthsFollowRenderScale()
{
    // Printer and EPS coordinates are already at output size; drawing for output and the
    // screen are at the render scale.
    return !gTenfoldOutputScale && (gDrawingForOutput || (!gPrintingInProgress && !gEPSOutput));
}

SInt32 LengthAtOwnSize(SInt32 length)
{
    const SInt64 r = StyleWidthsFollowRenderScale() ? std::max<SInt32>(gRenderScalePercent, 1) : 100;
    if (r == 100)
        return length;
    const SInt64 twice = SInt64(length) * 200;
    return SInt32((twice >= 0 ? twice + r : twice - r) / (2 * r));
}

void ScaleCurrentStyleWidths()
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    // Every width and offset is worked out at the object's own size (the percents are
    // those of the object at 100 %), each width at least a pixel, and only then scaled to
    // the render, once: an export at 300 dpi shows the screen's pixel widths 300/72 times,
    // where working out a width that scales with the object at the export's size would
    // round it another way than the screen (a 2-point line on a 100-point box is 1 pixel
    // on the screen but 6, not 4, at 300 dpi).
    const SInt32 r = StyleWidthsFollowRenderScale() ? gRenderScalePercent : 100;
    // PostScript and PDF are written in tenths of a point, with percents ten times the
    // screen's: a width or offset there is the screen's whole points times ten, so the
    // printed line is as thick as the one on the screen (a 2-point line drawn at 83 % is
    // one point in both, not 1.6 points in print).
    auto own = [&](SInt32 percent, SInt32 value) -> SInt16 {
        if (!gTenfoldOutputScale)
            return scaled(percent, value);
        return SInt16(std::clamp<SInt32>(percent * value / 1000 * 10, INT16_MIN, INT16_MAX));
    };
    auto width = [&](SInt32 percent, SInt32 thickness) {
        return scaled(r, std::max<SInt16>(own(percent, thickness), gTenfoldOutputScale ? 10 : 1));
    };
    const SInt32 p = s.lineWidthPercent;
    if (s.fillIsStroke)
        s.scaledMainFillWidth = width(p, s.parts[kPartMainFill].thickness);
    if (s.shadowFillIsStroke)
        s.scaledShadowFillWidth = width(p, s.parts[kPartShadowFill].thickness);
    s.scaledMainOutlineWidth = width(p, s.parts[kPartMainOutline].thickness);
    s.scaledMainPinStripeWidth = width(p, s.parts[kPartMainPinStripe].thickness);
    s.scaledShadowOutlineWidth = width(p, s.parts[kPartShadowOutline].thickness);
    s.scaledShadowPinStripeWidth = width(p, s.parts[kPartShadowPinStripe].thickness);
    const SInt32 o = s.shadowOffsetPercent;
    s.scaledShadowHorOffset = scaled(r, own(o, s.shadowHorOffset));
    s.scaledShadowVertOffset = scaled(r, own(o, s.shadowVertOffset));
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
