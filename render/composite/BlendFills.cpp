#include "render/composite/BlendFills.h"

#include "foundation/QDStateSavers.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "render/composite/StyledLayers.h"

#include <algorithm>

namespace {

// The bands painted into a 32-bit world over the region's bounds, then copied into the
// current port through the region. When no world can be made the region takes its
// pattern in the foreground colour: never a black blob.
void paint_region_blend(RgnHandle region, SInt16 kind, SInt32 direction, SInt32 bands, const Pattern* pattern,
    bool foreFirst)
{
    if (!region)
        return;
    Rect bounds;
    GetRegionBounds(region, &bounds);
    if (EmptyRect(&bounds))
        return;
    RGBColor fore, back;
    GetForeColor(&fore);
    GetBackColor(&back);
    GWorldPtr bandsWorld = nullptr;
    if (NewGWorld(&bandsWorld, 32, &bounds, nullptr, nullptr, 0) != noErr || !bandsWorld) {
        if (pattern)
            FillRgn(region, pattern);
        return;
    }
    PaintBandBlend(bandsWorld, bounds, kind, direction, bands, foreFirst ? fore : back,
        foreFirst ? back : fore);
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    {
        StSaveColors colours;
        ForeColor(blackColor);
        BackColor(whiteColor);
        CopyBits(GetPortBitMapForCopyBits(bandsWorld), GetPortBitMapForCopyBits(port), &bounds, &bounds, srcCopy,
            region);
    }
    DisposeGWorld(bandsWorld);
}

} // namespace

void BlendRGBColor(RGBColor* out, const RGBColor* from, const RGBColor* to, SInt32 num, SInt32 den)
{
    if (!out || !from || !to)
        return;
    if (den == 0)
        den = 1;
    auto mix = [&](UInt16 f, UInt16 t) { return UInt16(SInt64(f) - SInt64(num) * (SInt32(f) - SInt32(t)) / den); };
    *out = { mix(from->red, to->red), mix(from->green, to->green), mix(from->blue, to->blue) };
}

void PaintBlendFill(RgnHandle region, SInt32 direction, SInt32 bandCount, const Pattern* pattern, SInt32 mode)
{
    // A plain ramp runs from the background colour to the foreground; the mirrored
    // blends put the foreground (mode 1) or the background (others) at both ends.
    if (mode == 0)
        paint_region_blend(region, 2, direction, bandCount, pattern, false);
    else
        paint_region_blend(region, 4, direction, bandCount, pattern, mode == 1);
}

void PaintBlendFillPreservingWorld(RgnHandle region, SInt32 reverse, SInt32 bandCount, const Pattern* pattern)
{
    StSaveGWorld saved;
    // The outside takes the first colour: the background, or the foreground reversed.
    paint_region_blend(region, 3, 0, bandCount, pattern, reverse != 0);
}
