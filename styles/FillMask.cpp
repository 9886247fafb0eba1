/*
 * Builds the coverage of an outline's inside, for painting a fill or a shadow. Make stores the
 * outline, worlds and factor, then BuildMask takes one of two routes. The Quartz route draws
 * straight into the output world; the QuickDraw route paints a 1-bit supersampled target, sweeps
 * it for block shadows and reduces it into the output. A picture forces the second route, and a
 * transparent one supplies the output from its own pixels. The free functions at the end work on
 * finished colours and masks.
 */
#include "styles/FillMask.h"

#include "foundation/BusyCursorState.h"
#include "foundation/geometry/FixedPoint.h"
#include "foundation/QDStateSavers.h"
#include "model/MemoryEstimates.h"
#include "render/RenderServices.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/FillCoverage.h"
#include "styles/MaskReduction.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

UInt8 gFillMaskUsesQuartz = 1;
RGBColor gMaskKeyColor = { 0xFFFF, 0xFFFF, 0xFFFF };

namespace {

constexpr std::size_t kOutlineBoundsOffset = 2;

// The fixed-point bounds start at byte 2 of the block, so they are copied out rather than read
// through a pointer that could be misaligned. A null outline gives an empty rectangle at 0.
Rect outline_bounds(Handle outline)
{
    MyFixedRect fr {};
    if (outline)
        std::memcpy(&fr, *outline + kOutlineBoundsOffset, sizeof fr);
    Rect r;
    FixedRectToRect(&fr, &r);
    return r;
}

SInt32 scale_by_render_percent(SInt32 width)
{
    // The product is formed in 64 bits so that a large width cannot overflow before the division.
    // The quotient truncates: 5 at 150 percent gives 7.
    return SInt32(std::clamp<SInt64>(SInt64(width) * gRenderScalePercent / 100, INT32_MIN, INT32_MAX));
}

bool part_on(int part) { return gCurrentStyleSettings.parts[part].partValue != 0; }

// The stroke width a shadow adds round the fill so that it covers the main object's
// stroked edges.
SInt32 widening_stroke_width(const DrawObjectMaskFields& f)
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    // The widest active stroke wins; widths are not added. An outline of 5, an inline stroke of 3
    // and a stroked fill of 2 give 5 before scaling. With no stroke switched on the result is 0,
    // which turns widening off.
    SInt32 w = part_on(kPartMainFill) && s.fillIsStroke ? f.fillStrokeWidth : 0;
    if (part_on(kPartMainPinStripe) && s.inlineStrokeType > 0 && f.pinStripeWidth > w)
        w = f.pinStripeWidth;
    if (part_on(kPartMainOutline) && f.outlineWidth > w)
        w = f.outlineWidth;
    return scale_by_render_percent(w);
}

void copy_or(GWorldPtr from, GWorldPtr to, const Rect* src, const Rect* dst)
{
    CopyBits(GetPortBitMapForCopyBits(from), GetPortBitMapForCopyBits(to), src, dst, srcOr, nullptr);
}

void center_rect_on_rect(Rect* r, const Rect& on)
{
    const SInt16 w = SInt16(r->right - r->left), h = SInt16(r->bottom - r->top);
    r->left = SInt16((on.left + on.right - w) / 2);
    r->top = SInt16((on.top + on.bottom - h) / 2);
    r->right = SInt16(r->left + w);
    r->bottom = SInt16(r->top + h);
}

} // namespace

CFillMask::~CFillMask()
{
    if (maskRegion)
        DisposeRgn(maskRegion);
}

void CFillMask::Make(Handle anOutline, GWorldPtr target, GWorldPtr output, CDrawObject* drawObject,
    CDrawObject* sourceDrawObject, UInt8 hasOutline, PicHandle picture, UInt8 makeTransparentPict, SInt32 factor,
    UInt8 widenByStroke, UInt8 blockSweep, UInt8 forceDither, UInt8 tile)
{
    // These members must be set before BuildMask runs, since it reads them directly. It divides
    // the target's size by the clamped factor, so a request of 8 needs a target sized for 4.
    outline = anOutline;
    targetWorld = target;
    outputWorld = output;
    maskRegion = nullptr;
    supersample = std::clamp<SInt32>(factor, 1, 4);
    forceDitherReduction = forceDither;
    tileImage = tile;
    BuildMask(hasOutline, picture, makeTransparentPict, widenByStroke, blockSweep, drawObject, sourceDrawObject);
}

OSErr CFillMask::BuildMaskWithQuartz(UInt8, PicHandle, UInt8, UInt8 widenByStroke, UInt8 blockSweep,
    CDrawObject* drawObject, CDrawObject* sourceDrawObject, const Rect* d)
{
    SInt32 width = 0;
    Handle drawn;
    if (DrawObjectMaskFields* fields = GetDrawObjectMaskFields(drawObject)) {
        drawn = outline;
        const bool shadowFillOnly = part_on(kPartShadowFill) && !part_on(kPartShadowOutline)
            && !part_on(kPartShadowPinStripe);
        // Only a shadow with a fill and neither outline nor pinstripe of its own is widened. A
        // block shadow takes its widths from the source object when there is one, but the result
        // is recorded on the object being drawn.
        if (widenByStroke && shadowFillOnly) {
            CDrawObject* from = blockSweep && sourceDrawObject ? sourceDrawObject : drawObject;
            width = widening_stroke_width(*GetDrawObjectMaskFields(from));
        }
        fields->shadowStrokeWidth = width;
    }
    const bool widened = widenByStroke && width > 0;
    // A plain fill into an 8-bit mask takes the fill's own filler; what it does not take
    // (a widening stroke, other worlds, rectilinear outlines) the general renderer draws.
    if (!widened && lv::fill_outline_brightness(drawn, outputWorld, *d, supersample))
        return noErr;
    lv::render_outline_mask(drawn, outputWorld, *d, float(width), supersample, true, widened);
    return noErr;
}

OSErr CFillMask::BuildMask(UInt8 hasOutline, PicHandle picture, UInt8 makeTransparentPict, UInt8 widenByStroke,
    UInt8 blockSweep, CDrawObject* drawObject, CDrawObject* sourceDrawObject)
{
    // A picture clears the switch for this build only, so each return below puts it back; a new
    // early return has to do the same.
    const UInt8 savedSwitch = gFillMaskUsesQuartz;
    lv::spin_busy_cursor();
    StSaveGWorld port;
    if (picture)
        gFillMaskUsesQuartz = 0;
    const lv::MaskPixels target = lv::mask_pixels(targetWorld);
    if (gFillMaskUsesQuartz) {
        Rect d = target.bounds;
        d.bottom = SInt16(d.top + target.height() / supersample);
        d.right = SInt16(d.left + target.width() / supersample);
        BuildMaskWithQuartz(hasOutline, picture, makeTransparentPict, widenByStroke, blockSweep, drawObject,
            sourceDrawObject, &d);
        gFillMaskUsesQuartz = savedSwitch;
        return noErr;
    }
    if (!target.base) {
        gFillMaskUsesQuartz = savedSwitch;
        return noErr;
    }
    SetGWorld(targetWorld, nullptr);
    std::memset(target.base, 0, size_t(target.rowBytes) * size_t(target.height()));
    GWorldPtr scratch = nullptr;
    // Without a scratch world paint_subpaths XORs every subpath straight into the target, so areas
    // where subpaths overlap cancel instead of uniting.
    if (!sourceDrawObject && outline && OutlinePartCount(outline) > 1) {
        if (NewGWorldIfMemory(&scratch, 1, &target.bounds, nullptr, nullptr, noNewDevice) == noErr)
            LockPixels(GetGWorldPixMap(scratch));
    }
    // Growth by the shadow offset at the supersampled scale.
    const SInt32 offH = SInt32(gCurrentStyleSettings.scaledShadowHorOffset) * supersample;
    const SInt32 offV = SInt32(gCurrentStyleSettings.scaledShadowVertOffset) * supersample;
    const SInt32 n = std::max(std::abs(offH), std::abs(offV));
    Rect working = outline_bounds(outline);
    InsetRect(&working, SInt16(-n), SInt16(-n));
    DrawObjectMaskFields* fields = GetDrawObjectMaskFields(drawObject);
    if (fields)
        SetRect(&fields->maskRegionRect, 0, 0, 0, 0);
    SInt16 dh = 0, dv = 0;
    Fixed stepH = 0, stepV = 0;
    if (blockSweep) {
        // With an offset of 10, an outline from 0 to 40 grows to -10 to 50. Centred in a frame of
        // 0 to 100 it starts at 20, half the offset makes that 25, and dh becomes 35. The outline
        // is painted at 35 to 75, and the sweep then runs back against the offset, which leaves
        // the block about the frame's centre.
        Rect c = working;
        if (fields)
            center_rect_on_rect(&c, fields->frameRect);
        OffsetRect(&c, SInt16(offH / 2), SInt16(offV / 2));
        dh = SInt16(c.left - working.left);
        dv = SInt16(c.top - working.top);
        if (n > 0) {
            // The longer axis moves one pixel a step and the other a fraction: offsets of 8 and 4
            // give steps of 1.0 and 0.5. The clamps fit the 16-bit arguments of FixRatio, and n
            // above 0 rules out a zero denominator.
            stepH = FixRatio(SInt16(std::clamp<SInt32>(offH, -32767, 32767)), SInt16(std::min<SInt32>(n, 32767)));
            stepV = FixRatio(SInt16(std::clamp<SInt32>(offV, -32767, 32767)), SInt16(std::min<SInt32>(n, 32767)));
        }
        OffsetRect(&working, dh, dv);
    }
    if (outline)
        paint_subpaths(scratch, dh, dv);
    if (blockSweep && n > 0) {
        Rect r = outline_bounds(outline);
        InsetRect(&r, -10, -10);
        OffsetRect(&r, dh, dv);
        sweep_block(r, stepH, stepV, offH, offV);
    }
    if (picture && makeTransparentPict)
        draw_image_mask(picture, drawObject);
    else
        ReduceMaskIntoOutput(targetWorld, outputWorld, supersample, forceDitherReduction);
    if (scratch)
        DisposeGWorld(scratch);
    gFillMaskUsesQuartz = savedSwitch;
    return noErr;
}

void CFillMask::paint_subpaths(GWorldPtr scratch, SInt16 dh, SInt16 dv)
{
    // The part and point pointers used below lead into this block, so it must not move during
    // painting. The old state is put back at the end because the caller may already hold a lock.
    const SInt8 state = HGetState(outline);
    HLock(outline);
    const SInt32 parts = OutlinePartCount(outline);
    Rect united {};
    for (SInt32 s = 0; s < parts; ++s) {
        OutlinePartRecord* part = OutlinePart(outline, s);
        if (!part)
            continue;
        Rect bounds;
        FixedRectToRect(&part->bounds, &bounds);
        OffsetRect(&bounds, dh, dv);
        GWorldPtr into = targetWorld;
        Rect overlap {};
        // A later subpath needs the scratch world only if its bounds meet the union of the earlier
        // ones. A disjoint one can XOR directly into the target, as nothing lies beneath it to
        // cancel.
        if (scratch && s > 0) {
            if (SectRect(&bounds, &united, &overlap))
                into = scratch;
            UnionRect(&united, &bounds, &united);
        } else if (s == 0) {
            united = bounds;
        }
        SetGWorld(into, nullptr);
        PenMode(patXor);
        // Contours XOR, so that within one subpath inner contours cut holes.
        SInt32 contourStart = part->firstIndex;
        // Kind 1 opens a contour, so meeting one paints the contour before it. Points 0 to 9 with
        // kind 1 at 4 paint as 0 to 3 here and 4 to 9 after the loop.
        for (SInt32 i = part->firstIndex + 1; i <= part->lastIndex; ++i) {
            const OutlinePointRecord* p = OutlineRecord(outline, i);
            if (!p)
                break;
            if (p->kind() == 1) {
                PaintOutlinePoints(outline, contourStart, i - 1, 2, dh, dv, gPaintOutlineByScanFill);
                contourStart = i;
            }
        }
        PaintOutlinePoints(outline, contourStart, part->lastIndex, 2, dh, dv, gPaintOutlineByScanFill);
        if (into == scratch) {
            // Subpaths unite: OR this one in, then clear what it left in the scratch world.
            copy_or(scratch, targetWorld, &bounds, &bounds);
            if (!EmptyRect(&overlap)) {
                SetGWorld(scratch, nullptr);
                PenMode(patCopy);
                EraseRect(&overlap);
            }
        }
        lv::spin_busy_cursor();
        // Pen mode belongs to the port, so the world just painted gets patCopy back before the
        // target becomes current. Ending on the target also means that the scratch world is not
        // the current port when BuildMask disposes of it.
        SetGWorld(into, nullptr);
        PenMode(patCopy);
        SetGWorld(targetWorld, nullptr);
    }
    HSetState(outline, state);
}

void CFillMask::sweep_block(const Rect& sweepRect, Fixed stepH, Fixed stepV, SInt32 totalH, SInt32 totalV)
{
    // Each copy ORs the mask swept so far, moved by the steps done so far: after copies
    // of 1, 2, 4 ... steps the shape covers every shift up to the total less one step.
    const Fixed fullH = totalH * 0x10000, fullV = totalV * 0x10000;
    // For a total of 5 along one axis the step is 1: copies by 1 and 2 cover shifts 0 to 3,
    // doubling again would overshoot, and a last copy by 5 - 4 = 1 completes 0 to 4.
    Fixed sH = stepH, sV = stepV;
    auto copy_by = [&](SInt32 moveH, SInt32 moveV, SInt32 extendH, SInt32 extendV) {
        // The source reaches over what earlier copies swept, on the side the copies go.
        Rect src = sweepRect;
        // Copies move against the sign of the offset, so a positive offset extends the source left
        // and up. Extending 100 to 200 by 8 gives 92 to 200, and a move of 4 puts the copy at 88
        // to 196.
        if (extendH > 0)
            src.left = SInt16(src.left - extendH);
        else
            src.right = SInt16(src.right - extendH);
        if (extendV > 0)
            src.top = SInt16(src.top - extendV);
        else
            src.bottom = SInt16(src.bottom - extendV);
        Rect dst = src;
        OffsetRect(&dst, SInt16(-moveH), SInt16(-moveV));
        copy_or(targetWorld, targetWorld, &src, &dst);
    };
    for (int guard = 0; guard < 64; ++guard) {
        lv::spin_busy_cursor();
        const Fixed s2H = 2 * sH, s2V = 2 * sV;
        if (std::abs(s2H) <= std::abs(fullH) && std::abs(s2V) <= std::abs(fullV)) {
            copy_by(FixRound(sH), FixRound(sV), FixRound(s2H), FixRound(s2V));
            sH = s2H;
            sV = s2V;
            continue;
        }
        const SInt32 lastH = std::abs(s2H) > std::abs(fullH) ? FixRound(fullH - sH) : FixRound(sH);
        const SInt32 lastV = std::abs(s2V) > std::abs(fullV) ? FixRound(fullV - sV) : FixRound(sV);
        copy_by(lastH, lastV, FixRound(fullH), FixRound(fullV));
        break;
    }
}

void CFillMask::draw_image_mask(PicHandle picture, CDrawObject* drawObject)
{
    DrawObjectMaskFields* fields = GetDrawObjectMaskFields(drawObject);
    if (!fields)
        return;
    lv::spin_busy_cursor();
    Rect r = outline_bounds(fields->baseOutline);
    // Erased before the picture world is made, so that an empty rectangle or a failed allocation
    // leaves a mask without coverage.
    lv::erase_mask_world(outputWorld);
    if (tileImage)
        InsetRect(&r, -1, -1);
    // The picture in a 32-bit world, then every pixel that is not the key colour covered.
    GWorldPtr world = nullptr;
    if (EmptyRect(&r) || NewGWorldIfMemory(&world, 32, &r, nullptr, nullptr, noNewDevice) != noErr)
        return;
    SetGWorld(world, nullptr);
    RGBColor white = { 0xFFFF, 0xFFFF, 0xFFFF };
    RGBBackColor(&white);
    EraseRect(&r);
    if (tileImage) {
        Rect frame;
        QDGetPictureBounds(picture, &frame); // the stored frame is big-endian
        // A size of at least 1 keeps both tile loops advancing. A frame 72 wide at 50 percent
        // gives tiles of 36.
        const SInt32 w = std::max<SInt32>(1, (frame.right - frame.left) * gRenderScalePercent / 100);
        const SInt32 h = std::max<SInt32>(1, (frame.bottom - frame.top) * gRenderScalePercent / 100);
        ClipRect(&r);
        for (SInt32 y = r.top; y < r.bottom; y += h)
            for (SInt32 x = r.left; x < r.right; x += w) {
                Rect tile = { SInt16(y), SInt16(x), SInt16(y + h), SInt16(x + w) };
                DrawPicture(picture, &tile);
            }
    } else {
        DrawPicture(picture, &r);
    }
    const lv::MaskPixels pixels = lv::mask_pixels(world);
    // The top byte is forced on in key and pixel alike, so only colour decides. Channels are cut
    // to 8 bits, which makes a white key 0xFFFFFFFF.
    const UInt32 key = 0xFF000000u | UInt32(gMaskKeyColor.red >> 8) << 16 | UInt32(gMaskKeyColor.green >> 8) << 8
        | UInt32(gMaskKeyColor.blue >> 8);
    std::vector<UInt8> coverage(size_t(pixels.width()));
    for (int y = 0; y < pixels.height(); ++y) {
        const UInt8* row = pixels.row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            UInt32 p;
            std::memcpy(&p, row + 4 * x, 4);
            coverage[size_t(x)] = (p | 0xFF000000u) == key ? 0 : 255;
        }
        lv::store_coverage(coverage.data(), 0, pixels.width(), 1, outputWorld, r.left, r.top + y);
    }
    DisposeGWorld(world);
}

// Compares all 16 bits of each channel, which is stricter than draw_image_mask: with a white key,
// a channel of 0xFFFE turns black here but still counts as the key there.
Boolean KeyColorSearchProc(RGBColor* rgb, long*)
{
    const bool key = rgb->red == gMaskKeyColor.red && rgb->green == gMaskKeyColor.green && rgb->blue == gMaskKeyColor.blue;
    const UInt16 v = key ? 0xFFFF : 0;
    *rgb = RGBColor { v, v, v };
    return false;
}

OSErr MakeRegionFromMask(GWorldPtr greyWorld, RgnHandle* region, Boolean invert)
{
    const lv::MaskPixels grey = lv::mask_pixels(greyWorld);
    if (!grey.base || !region)
        return paramErr;
    if (!*region)
        *region = NewRgn();
    GWorldPtr bits = nullptr;
    if (OSErr err = NewGWorldIfMemory(&bits, 1, &grey.bounds, nullptr, nullptr, noNewDevice))
        return err;
    // Every pixel with any coverage is set: a 4-bit level above 0, an 8-bit brightness
    // below 255 (the key colour, white, is the only colour left clear).
    const lv::MaskPixels out = lv::mask_pixels(bits);
    for (int y = 0; y < grey.height(); ++y) {
        const UInt8* src = grey.row(y);
        UInt8* dst = out.row(y);
        for (int x = 0; x < grey.width(); ++x) {
            // In a 4-bit mask the even pixel is the high nibble: a byte of 0x30 has its first
            // pixel covered at level 3 and its second clear.
            const bool covered = grey.depth == 8 ? src[x] != 0xFF : ((src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F) != 0;
            // Comparing with the invert flag acts as an exclusive or. Pixel 10 sets bit 0x20 of
            // byte 1. Bits are only ever set here, so the 1-bit world has to start clear.
            if (covered != bool(invert))
                dst[x >> 3] |= UInt8(0x80u >> (x & 7));
        }
    }
    const OSErr err = BitMapToRegion(*region, GetPortBitMapForCopyBits(bits));
    DisposeGWorld(bits);
    return err;
}
