/*
 * Copies a 4-bit or 8-bit mask into an 8-bit world, then blurs it there and adjusts its levels,
 * all in the destination's own pixels. The copy comes before the test for drawn outline points, so
 * an object without such points still gets its plain mask, neither blurred nor levelled. The level
 * table, when asked for, takes precedence over stretching.
 */
#include "render/LightingEffects.h"

#include "render/DrawObject.h"
#include "render/MaskOperations.h"
#include "render/OutlineLists.h"
#include "styles/BlurConvolution.h"

#include <algorithm>

namespace {

bool has_drawn_point(Handle outline)
{
    Point p;
    return outline && FindFirstSegmentEnd(outline, 0, OutlineLastIndex(outline), &p);
}

// nibble v -> 255 - 17 v, the 4-bit grey table's index 0 white, 15 black.
void expand_world_4_to_8(GWorldPtr source, GWorldPtr destination)
{
    PixMapHandle s = GetGWorldPixMap(source), d = GetGWorldPixMap(destination);
    Rect sb = (*s)->bounds, db = (*d)->bounds;
    // The smaller of the two sizes is used, so neither world is read or written past its bounds
    // when they differ.
    SInt32 w = std::min(sb.right - sb.left, db.right - db.left);
    SInt32 h = std::min(sb.bottom - sb.top, db.bottom - db.top);
    for (SInt32 y = 0; y < h; ++y) {
        const UInt8* in = reinterpret_cast<const UInt8*>(GetPixBaseAddr(s)) + y * GetPixRowBytes(s);
        UInt8* out = reinterpret_cast<UInt8*>(GetPixBaseAddr(d)) + y * GetPixRowBytes(d);
        for (SInt32 x = 0; x < w; ++x) {
            // The left pixel of a pair is in the high nibble: byte 0x3F gives v = 3 and then 15,
            // written as 204 and 0.
            UInt8 v = (x & 1) ? (in[x >> 1] & 0x0F) : (in[x >> 1] >> 4);
            out[x] = UInt8(255 - 17 * v);
        }
    }
}

} // namespace

void BlurMaskIntoWorld(CDrawObject* drawObject, GWorldPtr source, GWorldPtr destination, SInt32 radius,
    Boolean stretchLevels, Boolean useLevelTable)
{
    if (!drawObject || !source || !destination)
        return;
    PixMapHandle dpm = GetGWorldPixMap(destination);
    if (GetPixDepth(dpm) != 8 || !GetPixBaseAddr(dpm))
        return;
    if (GetPixDepth(GetGWorldPixMap(source)) == 4) {
        expand_world_4_to_8(source, destination);
    } else {
        CGrafPtr port;
        GDHandle device;
        GetGWorld(&port, &device);
        SetGWorld(destination, nullptr);
        // CopyBits colours what it copies with the port's fore and back colours; black on white
        // leaves the mask's values as they are.
        ForeColor(blackColor);
        BackColor(whiteColor);
        Rect r = drawObject->worldRect;
        CopyBits(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(destination), &r, &r, ditherCopy, nullptr);
        SetGWorld(port, device);
    }
    if (!has_drawn_point(drawObject->outlineList))
        return;
    if (radius > 0) {
        CBlurMask blur;
        if (blur.Init(destination, useLevelTable ? drawObject->levelTable : nullptr) == noErr)
            blur.Blur(radius, kBlurGaussian);
    }
    UInt8* plane = reinterpret_cast<UInt8*>(GetPixBaseAddr(dpm));
    if (useLevelTable) {
        MapPlaneThroughTable(drawObject, plane, plane, drawObject->levelTable);
    } else if (stretchLevels) {
        UInt8* range = drawObject->levelRanges[kCurrentLevelRange];
        // The range is measured at piece 0 and kept in the object, so later pieces are stretched
        // alike and their levels match where they meet.
        if (!drawObject->drawnInPieces || drawObject->pieceIndex == 0) {
            UInt32 counts[256];
            BuildPlaneHistogram(drawObject, plane, counts, 4);
            FindHistogramRange(drawObject, counts, &range[0], &range[1]);
        }
        ApplyLevels(drawObject, range[0], range[1], plane);
    }
}
