/*
 * Fills an offscreen world with one style part's colours. The part's settings choose between a
 * blend, written straight into 32-bit pixel memory, and a pattern, painted with QuickDraw in the
 * part's two colours. Blends are measured against the object's bounds but cover the whole world,
 * so pixels outside the bounds take the nearest band's colour.
 */
#include "render/StyledLayers.h"

#include "foundation/QDStateSavers.h"
#include "render/RectUtilities.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

UInt32 pixel_of(const RGBColor& c) { return 0xFF000000u | UInt32(c.red >> 8) << 16 | UInt32(c.green >> 8) << 8 | (c.blue >> 8); }

UInt16 mix(UInt16 a, UInt16 b, SInt32 band, SInt32 last)
{
    // Band 0 gives exactly the first colour and the last band exactly the second. Going from 0 to
    // 65535 with last at 63, band 1 gives 1040.
    return UInt16(a + (SInt32(b) - SInt32(a)) * band / std::max<SInt32>(last, 1));
}

} // namespace

void PaintBandBlend(GWorldPtr world, const Rect& bounds, SInt16 kind, SInt32 direction, SInt32 bands,
    const RGBColor& first, const RGBColor& second)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    // Pixels are written as 32-bit values, so a world of another depth is left untouched.
    if (!pm || GetPixDepth(pm) != 32)
        return;
    bands = std::clamp<SInt32>(bands, 2, 256);
    Rect wb = (*pm)->bounds;
    double w = std::max(1, bounds.right - bounds.left), h = std::max(1, bounds.bottom - bounds.top);
    double cx = bounds.left + w / 2.0, cy = bounds.top + h / 2.0;
    double rad = direction * M_PI / 180.0;
    double dx = std::sin(rad), dy = -std::cos(rad);
    // This is half the bounds' extent along the direction, so the blend runs from corner to corner
    // at any angle. At 90 degrees, bounds 200 wide give 100.
    double half = (std::abs(dx) * w + std::abs(dy) * h) / 2.0;
    double radius = std::hypot(w, h) / 2.0;
    std::vector<UInt32> colours(static_cast<std::size_t>(bands));
    for (SInt32 b = 0; b < bands; ++b) {
        RGBColor c { mix(first.red, second.red, b, bands - 1), mix(first.green, second.green, b, bands - 1),
            mix(first.blue, second.blue, b, bands - 1) };
        colours[std::size_t(b)] = pixel_of(c);
    }
    for (SInt32 y = wb.top; y < wb.bottom; ++y) {
        // The base address belongs to the pixmap's top left corner, so rows and columns count from
        // its bounds, not from zero.
        UInt32* row = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + (y - wb.top) * GetPixRowBytes(pm));
        for (SInt32 x = wb.left; x < wb.right; ++x) {
            double t;
            if (kind == 3) {
                t = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            } else {
                // Maps the distance along the direction to 0 to 1 across the bounds: 50 right of
                // centre with a half of 100 gives 0.75, which is band 48 of 64.
                t = (((x + 0.5 - cx) * dx + (y + 0.5 - cy) * dy) / half + 1.0) / 2.0;
                // Folding puts the second colour along the middle and the first at both ends.
                if (kind == 4)
                    t = 1.0 - std::abs(2.0 * t - 1.0);
            }
            // The clamp also catches t of exactly 1, which would index one past the last band.
            row[x - wb.left] = colours[std::size_t(std::clamp(SInt32(t * bands), 0, bands - 1))];
        }
    }
}

void PaintPartColourLayer(int part, GWorldPtr world, const Rect& blendBounds)
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const CurrentStylePart& p = s.parts[part];
    SInt16 fillType = 1;
    SInt32 direction = 0;
    if (part == kPartMainFill) {
        fillType = s.mainFillType;
        direction = s.mainFillDirection;
    } else if (part == kPartShadowFill) {
        fillType = s.shadowFillType;
        direction = s.shadowFillDirection;
    }
    if (fillType >= 2 && fillType <= 4) {
        PaintBandBlend(world, blendBounds, fillType, direction, kBlendBands, p.fore.rgb, p.back.rgb);
        return;
    }
    StSaveGWorld saved(world);
    RGBForeColor(&p.fore.rgb);
    RGBBackColor(&p.back.rgb);
    Rect r;
    GetPortBounds(world, &r);
    InitPatternTable();
    // Selectors index the pattern table; selectors beyond its grey ramp without a user
    // pattern of their own paint solid.
    SInt32 index = p.partValue;
    // A user entry whose 64 bits are all clear counts as missing and keeps this default.
    const Pattern* pattern = &gPatternTable[kBandPatternEntry];
    if (index >= kGreyRampFirstEntry && index < kUserPatternFirstEntry)
        pattern = &gPatternTable[index];
    else if (index >= kUserPatternFirstEntry && index < kPatternTableEntries
        && CountClearPatternBits(&gPatternTable[index]) < 64)
        pattern = &gPatternTable[index];
    FillRect(&r, pattern);
    // The colours belong to the port, so they are reset to keep later drawing there from being
    // tinted.
    ForeColor(blackColor);
    BackColor(whiteColor);
}
