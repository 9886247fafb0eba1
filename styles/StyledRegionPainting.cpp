/*
 * Paints regions in the current shadow fill and draws a region's extrusion along the scaled shadow
 * offset. The extrusion moves the caller's region out and back for each step, from the far end
 * inward, and fills it either through the shadow fill painter or directly in a blended colour.
 * Everything about the fill comes from gCurrentStyleSettings, while the ends of the blend are the
 * port's fore and back colours, so those and gStyledRegionSelector must be set before the call.
 */
#include "styles/StyledRegionPainting.h"

#include "render/RenderServices.h"
#include "styles/ColorSlots.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/PartColors.h"
#include "styles/RegionPainting.h"

#include <algorithm>
#include <cstdlib>

SInt16 gStyledRegionSelector = 0;

namespace {
SInt32 s_lastSteps = 0;

// Keeps the bits set in both patterns: 0xF0 and 0x3C leave 0x30.
Pattern pattern_and(const Pattern& a, const Pattern& b)
{
    Pattern p;
    for (int i = 0; i < 8; ++i)
        p.pat[i] = UInt8(a.pat[i] & b.pat[i]);
    return p;
}

void black_fore_white_back()
{
    ForeColor(blackColor);
    BackColor(whiteColor);
}

// Goes num / den of the way from a to b, in signed arithmetic so that a component can fall: from
// 65535 to 0 at 32 / 64 gives 32768.
RGBColor blend_colour(const RGBColor& a, const RGBColor& b, SInt32 num, SInt32 den)
{
    if (den == 0)
        den = 1;
    auto mix = [&](UInt16 x, UInt16 y) { return UInt16(x + (SInt32(y) - SInt32(x)) * num / den); };
    return { mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue) };
}
}

void PaintRegionWithCurrentFill(RgnHandle region, SInt32 level, const Pattern* pattern)
{
    if (!region || !pattern)
        return;
    // Monochrome steps pass up to 63 + 3 = 66, which is held to 64 here.
    level = std::min<SInt32>(level, 64);
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    SetShadowFillColors();
    const SInt16 fill = s.parts[kPartShadowFill].partValue;
    const Pattern fillPattern = PartPattern(fill);
    switch (s.shadowFillType) {
    case 1:
        FillRgn(region, pattern);
        break;
    case 2:
        PaintBlendFill(region, s.shadowFillDirection, level, &fillPattern, 0);
        break;
    case 3:
        PaintBlendFillPreservingWorld(region, s.shadowInOut == 1, level, &fillPattern);
        break;
    case 4:
        PaintBlendFill(region, s.shadowFillDirection, level, &fillPattern, s.shadowInOut & 0xFF);
        break;
    case 5:
        switch (s.threeDKind) {
        case 1:
        case 4:
            FillRgn(region, pattern);
            break;
        case 2:
        case 3:
        case 5:
        case 6: {
            const Pattern stepped = pattern_and(fillPattern, PartPattern(level));
            FillRgn(region, &stepped);
            break;
        }
        // Other 3D kinds paint nothing under this fill type.
        default:
            break;
        }
        break;
    case 6:
    case 7:
    case 8:
        // The stepped shadows paint each step in the step's own grey of the fill.
        FillRgn(region, s.threeDKind == 5 || s.threeDKind == 6 ? &gSteppedShadowPattern : &fillPattern);
        break;
    default:
        FillRgn(region, &fillPattern);
        break;
    }
    // The port is left black on white whatever was painted, so callers must not count on their own
    // colours afterwards.
    black_fore_white_back();
}

void PaintStyledRegion(RgnHandle region, SInt32 blend, SInt32)
{
    s_lastSteps = 0;
    if (!region || EmptyRgn(region))
        return;
    RGBColor fore, back;
    GetForeColor(&fore);
    GetBackColor(&back);
    if (blend && UseColorDrawing()) {
        if (gStyledRegionSelector)
            std::swap(fore, back);
        // Between equal colours there is nothing to blend, so the plain fill is used.
        if (fore.red == back.red && fore.green == back.green && fore.blue == back.blue)
            blend = 0;
    }
    const SInt32 dh = gCurrentStyleSettings.scaledShadowHorOffset;
    const SInt32 dv = gCurrentStyleSettings.scaledShadowVertOffset;
    // Without an offset nothing is painted and the region stays where it was.
    if (dh == 0 && dv == 0)
        return;
    const SInt16 fill = gCurrentStyleSettings.parts[kPartShadowFill].partValue;
    const Pattern fillPattern = PartPattern(fill);
    Pattern black;
    GetQDGlobalsBlack(&black);
    // One step per unit of the longer axis. For an offset of (10, 4), step 3 has 7 remaining and
    // lies at h = 7, v = 4 * 7 / 10 = 2.
    const SInt32 n = std::max(std::abs(dh), std::abs(dv));
    const bool horizontalLonger = std::abs(dh) > std::abs(dv);
    for (SInt32 i = 0; i < n; ++i) {
        // The region at (n - i) / n of the offset, the shorter axis by integer division.
        const SInt32 remaining = n - i;
        const SInt16 h = SInt16(horizontalLonger ? (dh > 0 ? remaining : -remaining) : dh * remaining / n);
        const SInt16 v = SInt16(horizontalLonger ? dv * remaining / n : (dv > 0 ? remaining : -remaining));
        OffsetRgn(region, h, v);
        if (!blend) {
            PaintRegionWithCurrentFill(region, fill, &fillPattern);
        } else {
            // Runs from 0 to at most 63, as i stays below n: four steps give 0, 16, 32 and 48.
            const SInt32 level = 64 * i / n;
            if (IsMonochromeOutput()) {
                const SInt32 m = gStyledRegionSelector ? level : 63 - level;
                PaintRegionWithCurrentFill(region, m + (horizontalLonger ? 2 : 3), &black);
            } else {
                const RGBColor step = blend_colour(fore, back, level + 1, 64);
                RGBForeColor(&step);
                FillRgn(region, &fillPattern);
            }
        }
        // Undone exactly, so that the next offset is again measured from the region's starting
        // place.
        OffsetRgn(region, SInt16(-h), SInt16(-v));
        ++s_lastSteps;
    }
    OffsetRgn(region, SInt16(dh), SInt16(dv));
}

SInt32 lv::last_styled_region_steps() { return s_lastSteps; }
