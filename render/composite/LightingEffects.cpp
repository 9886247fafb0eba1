/*
 * Builds and composites the gloss, emboss, bevel and texture effects of a styled object.
 * ApplyLightingEffectsOfPriority selects the effects set to one priority, builds their pair of
 * 8-bit masks once and passes it to CompositeLightingHighlights, which paints the light and shade
 * colours through it. Emboss, bevel and texture share a path from height map to shaded surface to
 * mask pair; gloss compares a blurred fill with a shifted reading of itself. The builders borrow
 * planes and 32-bit slots of the object's cache as scratch, so whatever those held before is lost.
 * In the finished masks 0 covers fully and 255 not at all.
 */
#include "render/composite/LightingEffects.h"

#include "render/composite/CastShadow.h"
#include "foundation/QDStateSavers.h"
#include "render/DrawObject.h"
#include "render/composite/MaskOperations.h"
#include "render/OutlineLists.h"
#include "render/composite/PixelCompositing.h"
#include "render/page/RenderScale.h"
#include "platform/core/FixMath.h"
#include "styles/BlurConvolution.h"
#include "styles/BumpMap.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// Also false for a null outline, which is tested before the outline is read.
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
    // The smaller of the two sizes is used, so neither world is read or written past its bounds.
    SInt32 w = std::min(sb.right - sb.left, db.right - db.left);
    SInt32 h = std::min(sb.bottom - sb.top, db.bottom - db.top);
    // Two levels a byte, the high nibble first: each byte gives its pair at once.
    static const std::array<std::array<UInt8, 2>, 256> kPairs = [] {
        std::array<std::array<UInt8, 2>, 256> pairs {};
        // The byte 0x3A holds levels 3 and 10 and becomes 204 and 85.
        for (int b = 0; b < 256; ++b)
            pairs[std::size_t(b)] = { UInt8(255 - 17 * (b >> 4)), UInt8(255 - 17 * (b & 0x0F)) };
        return pairs;
    }();
    const UInt8* inBase = reinterpret_cast<const UInt8*>(GetPixBaseAddr(s));
    UInt8* outBase = reinterpret_cast<UInt8*>(GetPixBaseAddr(d));
    const SInt32 inRow = GetPixRowBytes(s), outRow = GetPixRowBytes(d);
    for (SInt32 y = 0; y < h; ++y) {
        const UInt8* in = inBase + y * inRow;
        UInt8* out = outBase + y * outRow;
        for (SInt32 i = 0; i < w / 2; ++i)
            std::memcpy(out + 2 * i, kPairs[in[i]].data(), 2);
        // An odd width leaves one pixel in the high nibble of the next byte. At width 5 the loop
        // fills pixels 0 to 3, and pixel 4 comes from byte 2.
        if (w & 1)
            out[w - 1] = kPairs[in[w / 2]][0];
    }
}

} // namespace

// Copies the source mask into the 8-bit destination, blurs it there in place and then adjusts its
// levels. The level table wins over stretching when both are asked for. A destination of another
// depth is left untouched.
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
        StSaveGWorld saved(destination);
        // CopyBits tints what it copies with the port's colours, so they must be black and white
        // for the grey levels to come through unchanged.
        ForeColor(blackColor);
        BackColor(whiteColor);
        Rect r = drawObject->worldRect;
        CopyBits(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(destination), &r, &r, ditherCopy, nullptr);
    }
    // Without a drawn outline the destination keeps the plain copy: it is neither blurred nor
    // levelled.
    if (!has_drawn_point(drawObject->outlineList))
        return;
    // A radius of 0 leaves the edge sharp, but the level step below still runs.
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
        // An object drawn in pieces measures its range on piece 0 and reuses it for the others.
        // Ranges measured piece by piece would stretch each differently and show at the joints, so
        // piece 0 has to come first.
        if (!drawObject->drawnInPieces || drawObject->pieceIndex == 0) {
            UInt32 counts[256];
            BuildPlaneHistogram(drawObject, plane, counts, 4);
            FindHistogramRange(drawObject, counts, &range[0], &range[1]);
        }
        ApplyLevels(drawObject, range[0], range[1], plane);
    }
}

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

UInt8* plane8(CDrawObject* d, int slot) { return reinterpret_cast<UInt8*>(d->SlotBase(slot)); }

// An 8-bit plane of the cache not holding the composite's result, for scratch work.
int free_plane(CDrawObject* d, int avoid)
{
    // The order 3, 0, 2 is the order of preference. The plane holding the cached mask is passed
    // over because scratch work would destroy the finished result.
    for (int slot : { 3, 0, 2 })
        if (slot != avoid && d->worldSlot[slot] != d->cachedMaskWorld && d->SlotBase(slot))
            return slot;
    return -1;
}

SInt32 clamped_saturation(SInt32 s) { return std::clamp<SInt32>(s, 0, 100); }

} // namespace

// Makes two masks from one shaded plane, both split at the given level. The two stretches differ
// only in their first flag, which selects the side of the level.
void PrepareLightingMaskPair(CDrawObject* drawObject, const UInt8* shaded, SInt32 level, UInt8* first, UInt8* second,
    Boolean invertSecond, Boolean invertFirst, Boolean frameBoth)
{
    StretchPlaneContrast(drawObject, shaded, first, false, false, level);
    StretchPlaneContrast(drawObject, shaded, second, true, false, level);
    // The border is set before the inversion, so an inverted plane has its frame inverted with it.
    if (frameBoth) {
        FillPlaneBorder(drawObject, 255, first, 1);
        FillPlaneBorder(drawObject, 255, second, 1);
    }
    if (invertFirst)
        InvertPlane(drawObject, first);
    if (invertSecond)
        InvertPlane(drawObject, second);
}

// Makes sure that the four effects hold the priorities 1 to 4, each once.
void EnsureLightingDrawPriorities(CDrawObject*)
{
    ExtraStyleInfo& x = gCurrentStyleSettings.extraStyleInfo;
    unsigned seen = 0;
    for (const LightingRec* r : { &x.embossRecord, &x.bevelRecord, &x.glossRecord, &x.textureRecord })
        seen |= 1u << r->drawPriority();
    // 0x1E has bits 1 to 4 set. Four records can set four bits only if no two are equal:
    // priorities 4, 4, 2, 1 give 0x16, and all four are then reset, not just the clashing one.
    if (seen == 0x1E)
        return;
    x.embossRecord.set_drawPriority(4);
    x.bevelRecord.set_drawPriority(3);
    x.glossRecord.set_drawPriority(2);
    x.textureRecord.set_drawPriority(1);
}

// Mode 0 lights a texture pattern, any other mode the shape itself. The shaded surface ends up in
// the scratch plane and is split into the two masks.
OSErr BuildLightingMasks(CDrawObject* d, Boolean useBevelShape, const LightingRec& light, SInt32 mode, int shadowSlot,
    int highlightSlot)
{
    UInt16* height = reinterpret_cast<UInt16*>(d->SlotBase(25));
    UInt8* shadow = plane8(d, shadowSlot);
    UInt8* highlight = plane8(d, highlightSlot);
    const int scratchSlot = free_plane(d, -1);
    UInt8* scratch = plane8(d, scratchSlot);
    if (!height || !shadow || !highlight || !scratch || !d->SlotBase(7))
        return memFullErr;
    // Type 3 turns the light to the opposite side, which exchanges the lit and the shaded edges.
    double azimuth = Fix2X(light.azimuth) + (light.embossType() == 3 ? 180.0 : 0.0);
    double elevation = Fix2X(light.elevation);
    // The width is scaled to the render size, 5 at 200 percent giving 10, and is never less than
    // 2.
    const SInt32 w = std::max<SInt32>(2, FixRound(light.hiLightWidth) * gRenderScalePercent / 100);
    // The row size is in bytes while the height map is addressed in 16-bit values.
    const SInt32 pitch = d->SlotRowBytes(25) / 2;

    // The height map: high inside the shape, sloping over the effect's width, so that the
    // edges facing the light are the bright ones (the bump map's light comes from its
    // azimuth counter-clockwise from the right, as the trackball shows it).
    const UInt8* fill4 = plane8(d, 7);
    if (mode == 0) {
        // The surface texture: the bump pattern through the object's mask, or flat when
        // the texture library has no pattern for it.
        FillPlane(d, 255, scratch);
        if (PixPatHandle pattern = GetPixPat(SInt16(12000 + light.bumpTexture.imageID % 25))) {
            {
                // The shadow plane serves as a canvas for the pattern; its real content is not
                // written until the masks are split at the end.
                StSaveGWorld saved(d->worldSlot[shadowSlot]);
                Rect r;
                GetPortBounds(d->worldSlot[shadowSlot], &r);
                FillCRect(&r, pattern);
                DisposePixPat(pattern);
            }
            if (d->cachedMaskWorld)
                CopyThroughMask(d, shadow, reinterpret_cast<const UInt8*>(GetPixBaseAddr(GetGWorldPixMap(d->cachedMaskWorld))),
                    scratch, false);
        }
        ExpandPlane8To16(d, scratch, height);
    } else {
        ExpandPlane4To16(d, fill4, height, true);
        // An emboss is the shape softened by the whole width, its slope straddling the
        // edge. A bevel slopes inside the shape only, from the edge up to a flat top.
        CBlurDeepMask blur;
        if (blur.Init(d->worldSlot[25], nullptr) == noErr)
            blur.Blur(w, kBlurGaussian);
        if (useBevelShape) {
            for (SInt32 y = 0; y < d->PlaneHeight(); ++y) {
                UInt16* row = height + std::size_t(y) * std::size_t(pitch);
                // Drops the lower half of the blurred heights and doubles the slope of the rest:
                // 65535 stays 65535, 49152 becomes 32769, and 32767 or less becomes 0. Without it
                // the slope would also run outside the shape.
                for (SInt32 x = 0; x < d->PlaneWidth(); ++x)
                    row[x] = UInt16(std::max<SInt32>(0, 2 * SInt32(row[x]) - 65535));
            }
        }
    }

    // Light it; the shade of a flat surface is the level that splits the two masks.
    CBumpMapDeep bump;
    Rect bounds = d->worldBounds;
    UInt16 flat = 0;
    if (bump.SetImage(height, &bounds, pitch) == noErr)
        bump.Shade(azimuth * kDegreesToRadians, elevation * kDegreesToRadians, w, &flat);
    // The planes split below hold 8 bits, so only the high byte of the flat shade is used: 0xB400
    // gives 180.
    const SInt32 level = flat >> 8;
    ReducePlane16To8(d, height, scratch);

    // Shape limits: inside or outside the fill, or the crease along the edge.
    if (const UInt8* inside = plane8(d, 4)) {
        // Pixels set to the flat level count as neither light nor shade when the masks are split
        // at that same level. Other types keep the relief on both sides of the edge.
        if (light.embossType() == 1)
            FillLevelThroughMask(d, UInt8(level), inside, scratch, true);
        else if (light.embossType() == 2)
            FillLevelThroughMask(d, UInt8(level), inside, scratch, false);
    }
    PrepareLightingMaskPair(d, scratch, level, shadow, highlight, true, true, true);
    return noErr;
}

// Fills the highlight mask with a gleam along the edges facing the light and leaves the shadow
// mask empty.
OSErr BuildGlossMasks(CDrawObject* d, const LightingRec& light, int shadowSlot, int highlightSlot)
{
    UInt8* shadow = plane8(d, shadowSlot);
    UInt8* highlight = plane8(d, highlightSlot);
    const int scratchSlot = free_plane(d, -1);
    UInt8* scratch = plane8(d, scratchSlot);
    if (!shadow || !highlight || !scratch || !d->SlotBase(7))
        return memFullErr;
    const GlossInfo& g = light.glossInfo;
    const double s = gRenderScalePercent / 100.0;
    // The gleam lies gleamWidth pixels from the edge towards the light: the light vector's
    // direction on the page (its y points up the page, v down).
    double towards[3];
    ComputeCastLightVector(towards, 6.0, 0, light.elevation, light.azimuth);
    // Only the direction of the light vector is used. The length 6 cancels out in the division,
    // and a light straight overhead has next to no direction on the page.
    const double across = std::hypot(towards[0], towards[1]);
    double ox = across > 0 ? g.gleamWidth * towards[0] / across : 0;
    double oy = across > 0 ? -g.gleamWidth * towards[1] / across : 0;
    SInt32 dx = SInt32(s * ox), dy = SInt32(s * oy);
    // At a small scale the offset can truncate to nothing. With s = 0.5 and ox = 1.5 two rounds
    // give 1.95 and 2.535, and dx becomes 1. Both axes grow by the same factor to keep the
    // direction, and the limit ends the loop for a zero offset, which never grows.
    for (int tries = 0; dx == 0 && dy == 0 && tries < 64; ++tries) {
        ox *= 1.3, oy *= 1.3;
        dx = SInt32(s * ox), dy = SInt32(s * oy);
    }
    const SInt32 softness = std::max<SInt32>(1, SInt32(s * g.glossSoftness));

    // The crescent where the blurred fill's copy moved away from the light is outside
    // while the fill itself is still inside: it lies along the edges that face the light
    // only (an absolute difference would light the far edges alike).
    BlurMaskIntoWorld(d, d->worldSlot[7], d->worldSlot[highlightSlot], softness, true, false);
    const SInt32 width = d->PlaneWidth(), heightRows = d->PlaneHeight(), rb = d->rowBytes8;
    for (SInt32 y = 0; y < heightRows; ++y)
        for (SInt32 x = 0; x < width; ++x) {
            SInt32 sx = x + dx, sy = y + dy;
            // Reads the pixel one offset nearer the light; beyond the plane counts as outside the
            // shape. With moved 200 and here 40 the gleam is 160, while on the far edge moved is
            // the smaller and the result is 0. The difference goes to scratch because later pixels
            // still need the blurred values.
            UInt8 moved = sx >= 0 && sy >= 0 && sx < width && sy < heightRows ? highlight[sy * rb + sx] : 255;
            UInt8 here = highlight[y * rb + x];
            scratch[y * rb + x] = moved > here ? UInt8(moved - here) : UInt8(0);
        }
    UInt32 counts[256];
    UInt8 lo = 0, hi = 255;
    BuildPlaneHistogram(d, scratch, counts, 4);
    FindHistogramRange(d, counts, &lo, &hi);
    // Stretches the crescent over the full range, so the gleam's strength does not depend on how
    // far the blur thinned it.
    ApplyLevels(d, lo, hi, scratch);
    // scratch: 255 where the crescent is strongest; the highlight covers there.
    ExpandPlane4To8(d, plane8(d, 7), highlight, false, false);
    for (SInt32 y = 0; y < heightRows; ++y)
        for (SInt32 x = 0; x < width; ++x) {
            UInt8& h = highlight[y * rb + x];
            UInt32 inside = 255 - h;
            // The highlight plane now holds the sharp fill again, which keeps the gleam within the
            // shape. Inside, h is 0 and a gleam of 100 gives 155; outside, h is 255 and stays 255
            // whatever the gleam.
            h = UInt8(255 - (UInt32(scratch[y * rb + x]) * inside) / 255);
        }
    // A plane full of 255 covers nothing, so the shade colour has no effect for gloss.
    FillPlane(d, 255, shadow);
    return noErr;
}

// Paints the light colour through the highlight mask, then the shade colour through the shadow
// mask, into the destination world.
void CompositeLightingHighlights(CDrawObject* d, GWorldPtr destWorld, GWorldPtr unionMaskWorld, Rect destRect,
    const LightingRec& light, int shadowSlot, int highlightSlot)
{
    // The slot holding the cached source image must survive, so the solid colour goes into the
    // other one.
    GWorldPtr colour = d->worldSlot[10] == d->cachedSourceWorld ? d->worldSlot[11] : d->worldSlot[10];
    const int scratchSlot = free_plane(d, -1);
    if (!colour || scratchSlot < 0 || !destWorld)
        return;
    PixMapHandle colourPm = GetGWorldPixMap(colour);
    Rect source = (*colourPm)->bounds;
    Rect dest = source;
    // Only the position of destRect counts, not its size: with worldRect at left 20 and destRect
    // at left 50 the effect moves 30 to the right.
    OffsetRect(&dest, SInt16(destRect.left - d->worldRect.left), SInt16(destRect.top - d->worldRect.top));
    struct Pass {
        int slot;
        const RGBColor* colour;
        SInt32 saturation;
    } passes[] = { { highlightSlot, &light.hiLightColor, clamped_saturation(light.hiLightSaturation) },
        { shadowSlot, &light.loLightColor, clamped_saturation(light.loLightSaturation) } };
    for (const Pass& p : passes) {
        UInt8* mask = plane8(d, p.slot);
        if (!mask || p.saturation <= 0)
            continue;
        {
            StSaveGWorld saved(colour);
            RGBForeColor(p.colour);
            PaintRect(&source);
            ForeColor(blackColor);
        }
        GWorldPtr through = d->worldSlot[p.slot];
        if (p.saturation < 100) {
            // The mask is weakened in a copy, since the built one is kept and used again at full
            // strength by later calls. A saturation of 40 gives the level 255 - 102 = 153.
            CopyPlane(d, mask, plane8(d, scratchSlot));
            FillLevelThroughOwnMask(d, UInt8(255 - p.saturation * 255 / 100), plane8(d, scratchSlot));
            through = d->worldSlot[scratchSlot];
        }
        CompositeThroughMask32(colourPm, GetGWorldPixMap(through), GetGWorldPixMap(destWorld), &source, &dest);
        // Takes the weakened mask as well, so the union records the coverage that was really
        // painted.
        if (unionMaskWorld)
            MultiplyMaskPixMaps(GetGWorldPixMap(through), GetGWorldPixMap(unionMaskWorld), &source, &dest);
    }
}

void ApplyLightingEffectsOfPriority(CDrawObject* d, GWorldPtr destWorld, GWorldPtr unionMaskWorld, Rect destRect,
    SInt16 priority, Boolean composite)
{
    if (!d)
        return;
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const ExtraStyleInfo& x = s.extraStyleInfo;
    struct Effect {
        bool on;
        const LightingRec& light;
        // The index picks the effect's flag in lightingBuilt. The two slots are repeated in the
        // build calls below and have to agree with them, because compositing reads the masks from
        // here.
        int index, shadowSlot, highlightSlot;
    };
    const Effect gloss { s.doGloss != 0, x.glossRecord, 3, 22, 23 };
    const Effect emboss { s.doEmboss != 0, x.embossRecord, 0, 16, 17 };
    const Effect bevel { s.doBevel != 0, x.bevelRecord, 1, 18, 19 };
    const Effect texture { s.doTexture != 0, x.textureRecord, 2, 20, 21 };
    // Returns whether the effect is on and has this priority, not whether it was drawn: a failed
    // build also returns true.
    auto run = [&](const Effect& e, auto build) {
        if (!e.on || SInt16(e.light.drawPriority()) != priority)
            return false;
        if (!d->lightingBuilt[e.index]) {
            if (build() != noErr)
                return true;
            // Set only after success, so a failed build is tried again on the next call. While it
            // is set the stored masks are reused, and a changed style shows only once the flag is
            // cleared.
            d->lightingBuilt[e.index] = 1;
        }
        // Without compositing the call just builds the masks for later use.
        if (composite)
            CompositeLightingHighlights(d, destWorld, unionMaskWorld, destRect, e.light, e.shadowSlot, e.highlightSlot);
        return true;
    };
    // Emboss gets its turn only when gloss did not claim this priority; bevel and texture are
    // tested in either case.
    if (!run(gloss, [&] { return BuildGlossMasks(d, gloss.light, 22, 23); }))
        run(emboss, [&] { return BuildLightingMasks(d, false, emboss.light, 1, 16, 17); });
    run(bevel, [&] { return BuildLightingMasks(d, true, bevel.light, 1, 18, 19); });
    run(texture, [&] { return BuildLightingMasks(d, true, texture.light, 0, 20, 21); });
}
