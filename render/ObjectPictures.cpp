/*
 * Renders an object into a pair of offscreen worlds, one for colour and one for its mask, and
 * keeps the masked pixels as the object's picture. BuildObjectRegionFromRendering drives this: it
 * makes the worlds, has BuildObjectOutlineRegion draw into them, turns the mask into a region and
 * records the colour pixels inside it. Drawing takes one of two paths: panels normally draw
 * themselves, while stepped shadows are painted from a region of the object's outline. The paths
 * share gOutputMode, the current style settings and gShadowUnionRect, so the object must be the
 * active one with its style loaded before painting begins.
 */
#include "render/ObjectPictures.h"

#include "foundation/BusyCursorState.h"
#include "foundation/OutputState.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ScopedChange.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/toolbox/Events.h"
#include "render/composite/BlendFills.h"
#include "render/ObjectRendering.h"
#include "render/page/OutputRenderState.h"
#include "render/Point3D.h"
#include "render/RectInterpolation.h"
#include "render/RectUtilities.h"
#include "foundation/MemoryReserve.h"
#include "foundation/ProgressState.h"
#include "model/PageViewState.h"
#include "styles/ColorSlots.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/PartColors.h"
#include "styles/RegionPainting.h"
#include "styles/StyleWidthScaling.h"
#include "styles/StyledOutlines.h"
#include "styles/StyledRegionPainting.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

// Raised when a region's handle outgrows gRegionSizeLimit. BuildObjectOutlineRegion then gives up
// with 0, while PaintStyledObjectRegion falls back to framing the region.
UInt8 gRegionTooComplex = 0;
// While this is zero, progress_at answers true without touching the progress bar, so a rendering
// cannot be cancelled through it.
UInt8 gShowRenderProgress = 0;
// Carries the shadow's bounds from the painting routines back to their callers.
// ComputeScaledShadowRect sets it to the object joined with the shadow's far end, without strokes;
// the callers add the stroke reach.
Rect gShadowUnionRect = {};

namespace {

// The header of a QuickDraw picture, its size word and frame rectangle, takes ten bytes, so a
// picture no larger than this has no drawing in it.
constexpr Size kEmptyPictureSize = 10;
// Divides the shadow fill types: those above 5 are stepped, 5 itself is grown by the stroke reach
// and may be extruded, and lower ones are a plain offset copy of the region.
constexpr SInt16 kShadowKindBlock = 5;

const Pattern* black_pattern()
{
    static Pattern black;
    return GetQDGlobalsBlack(&black);
}

// The pattern table entry a part selector names; solid black outside the table.
const Pattern* selector_pattern(SInt16 selector)
{
    if (!gPatternTable || selector < 0 || selector >= kPatternTableEntries)
        return black_pattern();
    return &gPatternTable[selector];
}

CurrentStyleSettings& style() { return gCurrentStyleSettings; }
SInt16 part_selector(int part) { return style().parts[part].partValue; }

// The grey level of a blended stepped shadow's step: rising with the level for 3D kind 5,
// falling for 6, kept within the lightest grey (2) and solid (64).
SInt16 stepped_level(SInt32 level)
{
    // For kind 6 a level of 40 becomes 24, and 64 becomes 0, which the clamp below lifts to 2.
    if (style().threeDKind == 6)
        level = 64 - level;
    return SInt16(std::clamp<SInt32>(level, 2, 64));
}

// A bit stays black only where both patterns have it, which is how a grey is seen through another
// pattern.
Pattern pattern_and(const Pattern& a, const Pattern& b)
{
    Pattern p;
    for (int i = 0; i < 8; ++i)
        p.pat[i] = UInt8(a.pat[i] & b.pat[i]);
    return p;
}
bool shadow_fill_on() { return part_selector(kPartShadowFill) != 0; }
bool stepped_shadow() { return style().shadowOn && shadow_fill_on() && style().shadowFillType > kShadowKindBlock; }

// The paint type of the drawing in progress for the length of a scope: the output
// renderers' name and the object model's one move together.
class PaintTypeScope {
public:
    explicit PaintTypeScope(SInt16 type) { set(type); }
    // Static so that abandon_pending_keys can change the mode without opening a scope of its own;
    // a scope already open around it still puts the earlier values back.
    static void set(SInt16 type)
    {
        gOutputMode = type;
        gCurPaintType = UInt8(type);
    }

private:
    // Member initialisers run before the constructor's body, so both members take hold of the old
    // values before set overwrites them.
    lv::ScopedChange<SInt16> m_mode { gOutputMode };
    lv::ScopedChange<UInt8> m_type { gCurPaintType };
};

bool region_too_big(RgnHandle r) { return GetHandleSize(Handle(r)) > Size(gRegionSizeLimit); }

// Empty rectangles are ignored, and the first real one replaces the contents of `into`. While
// `any` is false, `into` holds nothing meaningful.
void unite_into(Rect& into, const Rect& r, bool& any)
{
    if (EmptyRect(&r))
        return;
    if (!any)
        into = r;
    else
        UnionRect(&into, &r, &into);
    any = true;
}

// The region grown by `by` (into `work`), filled with the pattern; its bounds join `painted`.
void fill_grown(RgnHandle region, RgnHandle work, SInt16 by, const Pattern* pattern, Rect& painted, bool& any)
{
    CopyRgn(region, work);
    // A negative inset grows the region. The work is done on a copy because callers go on to use
    // the original for the next part.
    InsetRgn(work, SInt16(-by), SInt16(-by));
    FillRegionWithPattern(work, pattern);
    Rect b;
    GetRegionBounds(work, &b);
    unite_into(painted, b, any);
}

bool progress_at(SInt32 step, SInt32 count, SInt32 fraction)
{
    if (!gShowRenderProgress)
        return true;
    // Step 2 of 5 at fraction 40 gives a share of 20 and shows 40 + 8 = 48 percent. A count of
    // zero is treated as 1 to avoid dividing by it, and with more than 100 objects the share
    // rounds down to 0. A false answer is taken as the user's wish to stop.
    const SInt32 share = 100 / std::max<SInt32>(count, 1);
    return UpdateProgressBar(share * step + share * fraction / 100, 100) != 0;
}

void kill_picture(ObjectRecHandle h)
{
    if (PicHandle pic = PicHandle((*h)->thePicHandle))
        KillPicture(pic);
    (*h)->thePicHandle = nullptr;
}

// The object owns its picture: the old one is freed here and the new one must not be disposed of
// by the caller afterwards. A null pic leaves the object without a picture.
void replace_picture(ObjectRecHandle h, PicHandle pic)
{
    kill_picture(h);
    (*h)->thePicHandle = Handle(pic);
}

// A picture over r of its frame and its two diagonals: what a drawing that left nothing
// shows instead.
PicHandle placeholder_picture(const Rect& r)
{
    PicHandle pic = OpenPicture(&r);
    if (!pic)
        return nullptr;
    PenNormal();
    ForeColor(blackColor);
    FrameRect(&r);
    MoveTo(r.left, r.top);
    // The pen hangs below and to the right of its position, so the corners are taken one pixel in
    // to keep the diagonals inside the frame.
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    MoveTo(SInt16(r.right - 1), r.top);
    LineTo(r.left, SInt16(r.bottom - 1));
    ClosePicture();
    return pic;
}

// Tries the first set of flags and then the second, so a world that does not fit in one kind of
// memory may still be had from the other. Null when both attempts fail.
GWorldPtr new_world(SInt16 depth, const Rect& r, GWorldFlags first, GWorldFlags second)
{
    GWorldPtr w = nullptr;
    if (NewGWorld(&w, depth, &r, nullptr, nullptr, first) != noErr || !w) {
        w = nullptr;
        if (NewGWorld(&w, depth, &r, nullptr, nullptr, second) != noErr)
            w = nullptr;
    }
    return w;
}

void erase_white(GWorldPtr w, const Rect& r)
{
    StSaveGWorld saved(w);
    ForeColor(blackColor);
    BackColor(whiteColor);
    EraseRect(&r);
}

// Throws away queued key presses and repeats after an abort and drops to mode 2. In that mode
// PaintStyledObjectRegion paints no shadow and fills the main part solid black.
void abandon_pending_keys()
{
    FlushEvents(keyDownMask | autoKeyMask, 0);
    PaintTypeScope::set(2);
}

// The stroke and shadow widths of the object's style at its own size for this drawing:
// lines scale with the envelope's side edges when the style asks for it (an arc band with
// its bounds' width). Where the widths follow the render scale they are worked out at the
// object's own size (the envelope's lengths taken back from the render's scale) and
// scaled to the render once by ScaleCurrentStyleWidths; elsewhere an output render above
// 100 percent scales the percents.
void scale_widths_for(const DistortionRec& d)
{
    CurrentStyleSettings& s = style();
    const bool followsRender = StyleWidthsFollowRenderScale();
    auto own = LengthAtOwnSize;
    SInt32 percent;
    if (d.IsCircleRec) {
        // A band whose bounds are 360 wide gives 300 / 3 = 100 percent.
        percent = own(SInt32(d.boundsR.right - d.boundsR.left)) * 100 / 120 / 3;
    } else {
        const SInt32 left = own(std::abs(d.botPt1.v - d.topPt1.v)), right = own(std::abs(d.botPt2.v - d.topPt2.v));
        // The mean height of the two side edges is compared with 120: edges of 60 and 180 average
        // 120 and give 100 percent.
        percent = (left + right) / 2 * 100 / 120;
    }
    auto scaled = [&](bool withObject) {
        SInt32 p = withObject ? percent : (gTenfoldOutputScale ? 1000 : 100);
        // An object percent of 50 at a render scale of 300 becomes 150. When the widths follow the
        // render scale this step is skipped, as ScaleCurrentStyleWidths would otherwise scale them
        // a second time.
        if (!followsRender && gOutputRenderActive && gRenderScalePercent > 100)
            p = p * gRenderScalePercent / 100;
        return SInt16(std::clamp<SInt32>(p, 1, INT16_MAX));
    };
    s.lineWidthPercent = scaled(s.scaleLinesWithObject);
    s.shadowOffsetPercent = scaled(s.scaleShadowWithObject);
    ScaleCurrentStyleWidths();
}

// The region of the active panel's outline (its arc band for a circle record); false
// when none could be made.
bool panel_outline_region(ObjectRecHandle h, RgnHandle into, Rect* bounds)
{
    const PanelObjectData* p = lv::panel_data(h);
    if (!p)
        return false;
    // Worked on as a copy, because the angle is normalised below and the object's own record must
    // stay unchanged.
    DistortionRec shape = p->shape;
    scale_widths_for(shape);
    if (shape.IsCircleRec) {
        // Brings the angle into 0 to 359. The remainder of a negative number is negative in C++,
        // so 360 is added before the second remainder: -90 becomes 270.
        shape.topPt1.v = SInt16(((shape.topPt1.v % 360) + 360) % 360);
        gCurrentArcRecord = &shape;
    } else {
        gCurrentArcRecord = nullptr;
        BuildObjectOutlines(nullptr, 1);
    }
    const bool made = MakeRegionFromQDOutline(into) != 0;
    // The pointer may refer to the local copy of the shape, so it has to be cleared before this
    // function returns.
    gCurrentArcRecord = nullptr;
    *bounds = shape.boundsR;
    // True can come with an empty region when the bounds are usable. Callers therefore test the
    // region themselves: BuildObjectOutlineRegion puts the bounds in its place,
    // DrawSteppedShadowForOutput draws nothing.
    return made || !EmptyRgn(into) || !EmptyRect(bounds);
}

} // namespace

// ---- Pictures ----------------------------------------------------------------------------

SInt16 NewRegionPaintWorlds(const Rect* r)
{
    // Makes the colour and mask worlds over r and returns 1, or 0 when r is empty or memory runs
    // out.
    if (!r || EmptyRect(r))
        return 0;
    // A black and white screen still gets a 32-bit colour world. When zoomed in, an object over
    // 4000 pixels in either direction is rendered at 16 bits, which halves the memory the pixels
    // need.
    SInt16 depth = gScreenDepth > 1 ? gScreenDepth : 32;
    const SInt32 w = SInt32(r->right) - r->left, h = SInt32(r->bottom) - r->top;
    if (gZoomPercent > 100 && gScreenDepth == 32 && (w > 4000 || h > 4000))
        depth = 16;
    GWorldPtr colour = new_world(depth, *r, useTempMem, 0);
    if (!colour)
        return 0;
    GWorldPtr mask = new_world(1, *r, useTempMem | noNewDevice, noNewDevice);
    if (!mask) {
        DisposeGWorld(colour);
        return 0;
    }
    erase_white(colour, *r);
    erase_white(mask, *r);
    // The old pair is released after both new worlds exist, so a failure above leaves the globals
    // as they were.
    DisposeRegionPaintWorlds();
    gRegionPaintColorWorld = colour;
    gRegionPaintMaskWorld = mask;
    return 1;
}

void DisposeRegionPaintWorlds()
{
    if (gRegionPaintColorWorld)
        DisposeGWorld(gRegionPaintColorWorld);
    if (gRegionPaintMaskWorld)
        DisposeGWorld(gRegionPaintMaskWorld);
    gRegionPaintColorWorld = gRegionPaintMaskWorld = nullptr;
}

// Renders object h again and replaces its picture and bounds. Progress is reported at 20, 40, 60,
// 80 and 90 percent, and a stop at one of the first four ends the work early. The result is true
// when the outline region could not be built; a cancelled rendering, missing worlds or a hidden or
// deleted object give false.
Boolean BuildObjectRegionFromRendering(ObjectRecHandle h, SInt32 step, SInt32 count, CGrafPtr port, GDHandle device)
{
    if (!h || !*h || (*h)->hidden() || (*h)->deleted())
        return false;
    StSaveGWorld saved;
    SetGWorld(port ? port : saved.SavedPort(), device);
    SetActiveObject(h);
    const bool isPanel = IsPanelKind(lv::kind_of(h));
    Rect r;
    GetPaddedObjectRect(h, &r);
    // The drawing routines write totalImageRect themselves, so the earlier value is kept here for
    // the case where the mask comes out empty.
    const Rect boundsBefore = (*h)->totalImageRect;

    bool cancelled = !progress_at(step, count, 20);
    bool worlds = false;
    SInt16 built = 1;
    if (!cancelled) {
        worlds = NewRegionPaintWorlds(&r) != 0;
        if (!worlds) {
            // The padded rectangle may need more memory than there is; the object's last image
            // bounds are tried before giving up.
            r = (*h)->totalImageRect;
            worlds = NewRegionPaintWorlds(&r) != 0;
        }
        if (worlds) {
            const SInt16 type = (*h)->needsPictMade() ? SInt16((*h)->paintTypeForPict()) : gOutputMode;
            // An object waiting for its picture may name its own paint type; type 0 means none was
            // named, and the current mode stays in force. The scope ends before the mask is read.
            PaintTypeScope paintType(type ? type : gOutputMode);
            const GWorldPtr savedPaintWorld = gRegionPaintSavedWorld;
            gRegionPaintSavedWorld = port ? port : saved.SavedPort();
            built = BuildObjectOutlineRegion(h, true, isPanel);
            gRegionPaintSavedWorld = savedPaintWorld;
        }
        cancelled = worlds && built && !progress_at(step, count, 40);
    }
    if (!worlds || cancelled) {
        DisposeRegionPaintWorlds();
        kill_picture(h);
    } else if (!built) {
        // When the region could not be built, the object keeps the picture it already had, unlike
        // the cancelled case above.
        DisposeRegionPaintWorlds();
    } else {
        StRegion maskRgn;
        bool masked = false;
        if (maskRgn.region && LockPixels(GetGWorldPixMap(gRegionPaintMaskWorld))) {
            // The region made from the mask's black pixels gives both the object's new bounds and
            // the shape that cuts its picture out of the colour world.
            masked = BitMapToRegion(maskRgn.region, GetPortBitMapForCopyBits(gRegionPaintMaskWorld)) == noErr;
            UnlockPixels(GetGWorldPixMap(gRegionPaintMaskWorld));
        }
        // A drawing that left nothing keeps the bounds the object had.
        if (masked && !EmptyRgn(maskRgn.region))
            GetRegionBounds(maskRgn.region, &(*h)->totalImageRect);
        else
            (*h)->totalImageRect = boundsBefore;
        cancelled = !progress_at(step, count, 60);
        const Rect frame = (*h)->totalImageRect;
        if (!masked || EmptyRgn(maskRgn.region) || cancelled) {
            // Nothing was drawn (or the user stopped here): the object shows where it is.
            StSaveGWorld inColour(gRegionPaintColorWorld);
            replace_picture(h, placeholder_picture(frame));
        } else if (LockPixels(GetGWorldPixMap(gRegionPaintColorWorld))) {
            StSaveGWorld inColour(gRegionPaintColorWorld);
            ClipRect(&frame);
            PicHandle pic = OpenPicture(&frame);
            ForeColor(blackColor);
            BackColor(whiteColor);
            const BitMap* bits = GetPortBitMapForCopyBits(gRegionPaintColorWorld);
            // While a picture is open, drawing is recorded and not shown, so copying the world
            // onto itself stores its pixels in the picture. The mask region leaves out the
            // unpainted white around the object.
            CopyBits(bits, bits, &frame, &frame, srcCopy, maskRgn.region);
            ClosePicture();
            UnlockPixels(GetGWorldPixMap(gRegionPaintColorWorld));
            if (pic && progress_at(step, count, 80) && GetHandleSize(Handle(pic)) > kEmptyPictureSize) {
                replace_picture(h, pic);
            } else {
                if (pic)
                    KillPicture(pic);
                kill_picture(h);
            }
        }
        DisposeRegionPaintWorlds();
    }
    (*h)->set_needsPictMade(0);
    progress_at(step, count, 90);
    // `built` starts at 1 and becomes 0 only through BuildObjectOutlineRegion, so stopping before
    // the drawing does not count as a failed region.
    return built == 0;
}

// Draws the object into the current worlds and returns 0 when its region could not be had. The
// region path is taken in mode 3 for a stepped shadow; otherwise a panel draws itself, and for
// other kinds there is nothing to do and the result is still 1.
SInt16 BuildObjectOutlineRegion(ObjectRecHandle h, Boolean intoWorlds, Boolean isPanel)
{
    if (!h || !*h)
        return 0;
    const bool regionForm = gOutputMode == 3 && stepped_shadow() && !gRenderAborted;
    if (!regionForm) {
        if (gRenderAborted)
            abandon_pending_keys();
        if (isPanel) {
            const UInt8 savedInto = gRegionPaintIntoWorlds;
            gRegionPaintIntoWorlds = intoWorlds;
            DrawObjectForRegionRender(h, true, nullptr);
            gRegionPaintIntoWorlds = savedInto;
        }
        return 1;
    }
    StRegion region;
    if (!region.region)
        return 0;
    Rect bounds = (*h)->totalImageRect;
    if (isPanel) {
        if (!panel_outline_region(h, region.region, &bounds))
            return 0;
    } else {
        // A text's region comes from its picture; while an output render is active that
        // picture belongs to the screen, so the region stays empty and the bounds serve.
        if (!gOutputRenderActive)
            DrawObjectPictureRegion(h, region.region);
    }
    // The size is checked before painting, which would copy and map the region once for each step
    // of the shadow.
    if (region_too_big(region.region)) {
        gRegionTooComplex = 1;
        gMemoryWarning = 1;
        return 0;
    }
    // An outline that gave no region is replaced by its bounding rectangle, so the shadow still
    // has a shape to start from.
    if (EmptyRgn(region.region))
        RectRgn(region.region, &bounds);
    const UInt8 savedInto = gRegionPaintIntoWorlds;
    gRegionPaintIntoWorlds = intoWorlds;
    // A panel's own parts are these regions; a text's letters are in its picture unless
    // they are fused into one shape.
    PaintObjectRegions(h, region.region, isPanel || IsFusedTextObject(h));
    gRegionPaintIntoWorlds = savedInto;
    if (gRenderAborted)
        abandon_pending_keys();
    return 1;
}

// Uses the 1-bit mask world as a scratch area: the picture is drawn there at its own bounds, so
// unscaled, and the black pixels become the region. `out` is emptied first, so a missing picture
// or world or a failed conversion leaves a valid empty region.
void DrawObjectPictureRegion(ObjectRecHandle h, RgnHandle out)
{
    if (!out)
        return;
    SetEmptyRgn(out);
    PicHandle pic = PicHandle((*h)->thePicHandle);
    if (!pic || !*pic || !gRegionPaintMaskWorld)
        return;
    Rect frame = (*h)->totalImageRect;
    InsetRect(&frame, -2, -2);
    StSaveGWorld saved(gRegionPaintMaskWorld);
    if (!LockPixels(GetGWorldPixMap(gRegionPaintMaskWorld)))
        return;
    Rect at;
    QDGetPictureBounds(pic, &at);
    DrawPicture(pic, &at);
    if (BitMapToRegion(out, GetPortBitMapForCopyBits(gRegionPaintMaskWorld)) != noErr)
        SetEmptyRgn(out);
    UnlockPixels(GetGWorldPixMap(gRegionPaintMaskWorld));
}

void PaintObjectRegions(ObjectRecHandle h, RgnHandle region, Boolean mainParts)
{
    StartBusyCursor();
    std::optional<PaintTypeScope> rebuild;
    if (gCacheRebuildOption)
        rebuild.emplace(SInt16((*h)->paintType()));
    // Read after the optional scope above has taken effect: during a cache rebuild the object's
    // stored paint type decides, and the same type is written back below.
    const SInt16 used = gOutputMode;
    PaintStyledObjectRegion(region, mainParts, shadow_fill_on(), nullptr);
    PenNormal();
    (*h)->set_paintType(unsigned(std::clamp<SInt16>(used, 0, 3)));
    StopBusyCursor();
}

// Paints from back to front: the shadow's outline, pin stripe and fill, then the same three parts
// of the object. The outline and pin stripe are filled as whole grown regions, and each later part
// covers the middle of the one before, leaving a rim. `painted` gathers the bounds of what was
// filled, starting from `extra`.
void PaintStyledObjectRegion(RgnHandle region, Boolean mainParts, Boolean shadow, const Rect* extra)
{
    CurrentStyleSettings& s = style();
    StRegion work, temp;
    if (!region || !work.region || !temp.region)
        return;
    CopyRgn(region, work.region);
    Rect painted {};
    bool any = false;
    if (extra)
        unite_into(painted, *extra, any);
    SplitMainStrokeWidth(s.scaledMainOutlineWidth, s.scaledMainPinStripeWidth);

    if (shadow && gOutputMode == 3 && !region_too_big(work.region)) {
        if (s.shadowFillType <= kShadowKindBlock) {
            // Moves the working copy to the shadow's place. Stepped shadows skip this, because
            // ComputeScaledShadowRect adds the offsets for them.
            OffsetRgn(work.region, s.scaledShadowHorOffset, s.scaledShadowVertOffset);
            SplitShadowStrokeWidth(s.scaledShadowOutlineWidth, s.scaledShadowPinStripeWidth);
            if (s.outlineReach != 0) {
                SetShadowOutlineColors();
                fill_grown(work.region, temp.region, s.outlineReach, selector_pattern(part_selector(kPartShadowOutline)),
                    painted, any);
            }
            if (s.pinStripeInner != 0) {
                SetShadowPinStripeColors();
                fill_grown(work.region, temp.region, s.pinStripeOuter,
                    selector_pattern(part_selector(kPartShadowPinStripe)), painted, any);
            }
        }
        if (shadow_fill_on()) {
            SetShadowFillColors();
            const Pattern* pattern = selector_pattern(part_selector(kPartShadowFill));
            if (s.shadowFillType > kShadowKindBlock) {
                Rect objectRect;
                GetRegionBounds(region, &objectRect);
                PaintSteppedShadowRegions(region, &objectRect, nullptr);
                // The stepped painter reports bounds without strokes, so they are widened here: an
                // outline reach of 3 and a pin stripe of 2 add 5 pixels on every side.
                Rect reach = gShadowUnionRect;
                InsetRect(&reach, SInt16(-(s.outlineReach + s.pinStripeOuter)), SInt16(-(s.outlineReach + s.pinStripeOuter)));
                unite_into(painted, reach, any);
            } else {
                InsetRgn(work.region, s.pinStripeInner, s.pinStripeInner);
                if (s.shadowFillType == kShadowKindBlock) {
                    InsetRgn(work.region, SInt16(-s.strokeReach), SInt16(-s.strokeReach));
                    if (s.threeDKind >= 1 && s.threeDKind <= 3) {
                        // The extrusion runs from the object to the shadow's place.
                        OffsetRgn(work.region, SInt16(-s.scaledShadowHorOffset), SInt16(-s.scaledShadowVertOffset));
                        // Kind 1 passes selector 0 and false, kind 2 selector 0 and true, kind 3
                        // selector 1 and true.
                        gStyledRegionSelector = s.threeDKind == 3 ? 1 : 0;
                        PaintStyledRegion(work.region, s.threeDKind != 1, 0);
                    } else {
                        PaintRegionWithCurrentFill(work.region, 64, pattern);
                    }
                } else {
                    PaintRegionWithCurrentFill(work.region, 64, pattern);
                }
                Rect b;
                GetRegionBounds(work.region, &b);
                unite_into(painted, b, any);
            }
        }
        gShadowUnionRect = painted;
    }

    if (mainParts) {
        if (region_too_big(region)) {
            // Too complex to paint as a region: the object is outlined instead of being
            // covered with a black blob.
            gRegionTooComplex = 1;
            ForeColor(blackColor);
            FrameRegionToTargets(region);
        } else {
            // The shadow part may have split its own stroke widths since the call at the top, so
            // the main widths are split again before the reach fields are read.
            SplitMainStrokeWidth(s.scaledMainOutlineWidth, s.scaledMainPinStripeWidth);
            CopyRgn(region, work.region);
            if (s.outlineReach != 0) {
                SetMainOutlineColors();
                fill_grown(work.region, temp.region, s.outlineReach, selector_pattern(part_selector(kPartMainOutline)),
                    painted, any);
            }
            if (s.pinStripeInner != 0) {
                SetMainPinStripeColors();
                fill_grown(work.region, temp.region, s.pinStripeOuter, selector_pattern(part_selector(kPartMainPinStripe)),
                    painted, any);
            }
            if (part_selector(kPartMainFill) != 0) {
                SetMainFillColors();
                // The fill is drawn inside the pin stripe's inner width, which keeps the stripe
                // visible along the edge.
                InsetRgn(work.region, s.pinStripeInner, s.pinStripeInner);
                const Pattern* pattern = selector_pattern(part_selector(kPartMainFill));
                if (gOutputMode == 2) {
                    ForeColor(blackColor);
                    FillRegionWithPattern(work.region, black_pattern());
                } else {
                    switch (s.mainFillTypeEffective) {
                    case 2:
                        PaintBlendFill(work.region, s.mainFillDirection, 64, pattern, 0);
                        break;
                    case 3:
                        PaintBlendFillPreservingWorld(work.region, s.mainInOut == 1, 64, pattern);
                        break;
                    case 4:
                        PaintBlendFill(work.region, s.mainFillDirection, 64, pattern, s.mainInOut);
                        break;
                    default:
                        FillRegionWithPattern(work.region, pattern);
                        break;
                    }
                }
                Rect b;
                GetRegionBounds(work.region, &b);
                unite_into(painted, b, any);
            }
            // The bounds go to the current object, as no object is passed in, so the one being
            // painted must be current. They cover the shadow as well as the main parts.
            if (gCurObjectHandle && *gCurObjectHandle && any)
                (*gCurObjectHandle)->totalImageRect = painted;
        }
    }
    ForeColor(blackColor);
    BackColor(whiteColor);
}

// Draws a panel directly, the shadow first so that the object covers it. Without a stepped shadow
// both passes go through DrawObjectWithRegions, once for the shadow and once for the main parts.
// gPaintedRect is collected straight after each pass, before the next one can change it.
void DrawObjectForRegionRender(ObjectRecHandle h, Boolean shadowWanted, const Rect* extra)
{
    const PanelObjectData* p = lv::panel_data(h);
    if (!p)
        return;
    PenNormal();
    ForeColor(blackColor);
    std::optional<PaintTypeScope> rebuild;
    if (gCacheRebuildOption)
        rebuild.emplace(SInt16((*h)->paintType()));
    const CurrentStyleSettings& s = style();
    const DistortionRec shape = p->shape;
    Rect drawn {};
    bool any = false;
    if (shadowWanted && s.shadowOn && shadow_fill_on() && gOutputMode == 3) {
        // The stepped painter needs both a fill type of at least 5 and a 3D kind from 4 to 6;
        // other shadows are drawn in one piece.
        if (s.shadowFillType >= kShadowKindBlock && s.threeDKind >= 4 && s.threeDKind <= 6) {
            DrawSteppedShadowForOutput(h);
            unite_into(drawn, gShadowUnionRect, any);
        } else {
            DrawObjectWithRegions(&shape, 0, 1, 0, 0);
            unite_into(drawn, gPaintedRect, any);
        }
    }
    if (gOutputMode == 1)
        PenMode(patCopy);
    DrawObjectWithRegions(&shape, 1, 0, 0, 0);
    unite_into(drawn, gPaintedRect, any);
    if (extra)
        unite_into(drawn, *extra, any);
    if (any)
        (*h)->totalImageRect = drawn;
    (*h)->set_paintType(unsigned(std::clamp<SInt16>(gOutputMode, 0, 3)));
}

SInt32 TotalObjectPictureSize()
{
    SInt32 total = 0;
    if (lv::list_is_empty())
        return 0;
    // Adds up the bytes held by the pictures of the objects in the list; an object without a
    // picture adds nothing.
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        if (Handle pic = (*h)->thePicHandle)
            total += SInt32(GetHandleSize(pic));
    return total;
}

// ---- Stepped shadows ---------------------------------------------------------------------

void ComputeScaledShadowRect(Rect* s, const Rect* r)
{
    const CurrentStyleSettings& st = style();
    *s = *r;
    const SInt32 scale = st.shadowScale > 0 ? st.shadowScale : 100;
    const SInt32 w = (SInt32(r->right) - r->left) * scale / 100, hgt = (SInt32(r->bottom) - r->top) * scale / 100;
    // Scaling is done about the object's centre, which is then shifted. An object from 0 to 100 at
    // 50 percent with an offset of 20 gets width 50 and centre 70, so its shadow runs from 45 to
    // 95.
    const SInt32 ch = (SInt32(r->left) + r->right) / 2 + st.scaledShadowHorOffset;
    const SInt32 cv = (SInt32(r->top) + r->bottom) / 2 + st.scaledShadowVertOffset;
    auto clamp16 = [](SInt32 v) { return SInt16(std::clamp<SInt32>(v, INT16_MIN, INT16_MAX)); };
    s->left = clamp16(ch - w / 2);
    s->top = clamp16(cv - hgt / 2);
    // At least one pixel of width and height is kept, so a small scale does not give an empty
    // target to map the region onto.
    s->right = clamp16(SInt32(s->left) + std::max<SInt32>(w, 1));
    s->bottom = clamp16(SInt32(s->top) + std::max<SInt32>(hgt, 1));
    UnionRect(s, r, &gShadowUnionRect);
}

SInt32 SteppedShadowStepCount(const Rect* objectRect, const Rect* shadowRect)
{
    const SInt32 density = style().shadowDensity > 0 ? style().shadowDensity : 100;
    const SInt32 scale = std::max<SInt32>(gRenderScalePercent, 1);
    // Gives one step per pixel of distance at density 100 and full size. A distance of 40 at
    // density 50 and render scale 200 gives 20 and then 10 steps, so a larger rendering does not
    // need more of them. The minimum of 1 keeps the divisions by the count valid.
    SInt64 n = SInt64(MaxCornerDistance(objectRect, shadowRect)) * density / 100 * 100 / scale;
    return SInt32(std::clamp<SInt64>(n, 1, kMaxSteppedShadowSteps));
}

// Stores the step's level as the shadow fill's pattern selector and returns it. With count 64 and
// step 16, kind 5 gives 16 and kind 6 gives 48; other kinds keep the default level. The selector
// stays changed, so the caller has to restore it.
SInt16 SetShadowStepLevel(SInt32 count, SInt32 step, SInt16 defaultLevel)
{
    SInt32 level = defaultLevel;
    if (style().threeDKind == 5)
        level = step;
    else if (style().threeDKind == 6)
        level = count - step;
    // Levels run from the lightest grey (2) to solid (64): a level past either end takes
    // the end it passed.
    const SInt16 result = SInt16(std::clamp<SInt32>(level, 2, 64));
    style().parts[kPartShadowFill].partValue = result;
    return result;
}

// Paints copies of the region, mapped to rectangles between the object and the shadow's end.
// Without a shadowRect the end is worked out from the style; either way gShadowUnionRect receives
// the joined bounds.
void PaintSteppedShadowRegions(RgnHandle region, const Rect* objectRect, const Rect* shadowRect)
{
    if (!region || !objectRect)
        return;
    Rect end;
    if (shadowRect) {
        end = *shadowRect;
        UnionRect(&end, objectRect, &gShadowUnionRect);
    } else {
        ComputeScaledShadowRect(&end, objectRect);
    }
    const SInt32 n = SteppedShadowStepCount(objectRect, &end);
    StRegion step, work;
    if (!step.region || !work.region)
        return;
    const SInt16 savedSelector = part_selector(kPartShadowFill);
    // Copied before the loop, because SetShadowStepLevel overwrites the selector that names this
    // pattern.
    const Pattern fillPattern = *selector_pattern(savedSelector);
    const bool blended = style().threeDKind == 5 || style().threeDKind == 6;
    // Counts down, so steps with a lower k cover those with a higher one. An abort is noticed
    // between steps and still reaches the line that restores the selector.
    for (SInt32 k = n; k >= 1 && !gRenderAborted; --k) {
        // The level runs over the 64 greys whatever the step count, so the reversed kind
        // (6) takes 64 - level as the blended steps do.
        if (gScreenDepth == 1)
            SetShadowStepLevel(64, k * 64 / n, savedSelector);
        // With four steps, k from 4 to 1 gives the levels 64, 48, 32 and 16 before stepped_level
        // turns them round for kind 6.
        if (blended)
            gSteppedShadowPattern = pattern_and(*selector_pattern(stepped_level(k * 64 / n)), fillPattern);
        Rect at;
        InterpolateRect(objectRect, &end, &at, k, n);
        CopyRgn(region, step.region);
        MapRgn(step.region, objectRect, &at);
        PaintShadowStepRegion(step.region, work.region, k - 1, n);
    }
    style().parts[kPartShadowFill].partValue = savedSelector;
}

// Paints one step: outline, pin stripe, then fill. For the blended kinds on a 1-bit screen the
// caller must have set gSteppedShadowPattern beforehand.
void PaintShadowStepRegion(RgnHandle region, RgnHandle work, SInt32 step, SInt32 count)
{
    CurrentStyleSettings& s = style();
    SplitShadowStrokeWidth(s.scaledShadowOutlineWidth, s.scaledShadowPinStripeWidth);
    Rect ignored {};
    bool any = false;
    if (s.outlineReach != 0) {
        SetShadowOutlineColors();
        fill_grown(region, work, s.outlineReach, selector_pattern(part_selector(kPartShadowOutline)), ignored, any);
    }
    if (s.pinStripeInner != 0) {
        SetShadowPinStripeColors();
        fill_grown(region, work, s.pinStripeOuter, selector_pattern(part_selector(kPartShadowPinStripe)), ignored, any);
    }
    SetShadowFillColors();
    if ((s.threeDKind == 5 || s.threeDKind == 6) && gScreenDepth > 1 && count > 0) {
        // The blended kinds step from one shadow fill colour to the other.
        RGBColor fore, back;
        GetForeColor(&fore);
        GetBackColor(&back);
        const RGBColor& from = s.threeDKind == 5 ? back : fore;
        const RGBColor& to = s.threeDKind == 5 ? fore : back;
        // The difference is signed because a component can fall: from 65535 to 0, step 1 of 4
        // gives 49152. Steps run from 0 to count - 1, so the first colour is met exactly and the
        // last one is approached but not reached.
        auto mix = [&](UInt16 a, UInt16 b) { return UInt16(SInt32(a) + (SInt32(b) - SInt32(a)) * step / count); };
        const RGBColor c { mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue) };
        RGBForeColor(&c);
        // The blend is already in the foreground colour, so a solid pattern is used to lay it down
        // everywhere in the region.
        FillRegionWithPattern(region, black_pattern());
    } else if (s.threeDKind == 5 || s.threeDKind == 6) {
        // In black and white a blended step is its grey seen through the shadow fill's
        // own pattern, so a patterned shadow keeps its pattern as it fades.
        FillRegionWithPattern(region, &gSteppedShadowPattern);
    } else {
        FillRegionWithPattern(region, selector_pattern(part_selector(kPartShadowFill)));
    }
}

// Paints a panel's stepped shadow for DrawObjectForRegionRender, which reads the result's bounds
// from gShadowUnionRect.
void DrawSteppedShadowForOutput(ObjectRecHandle h)
{
    StRegion region;
    if (!region.region || !IsPanelKind(lv::kind_of(h)))
        return;
    Rect bounds;
    if (!panel_outline_region(h, region.region, &bounds) || EmptyRgn(region.region))
        return;
    Rect objectRect;
    // The steps start from the region's real bounds, which can differ from the envelope's bounds
    // returned above.
    GetRegionBounds(region.region, &objectRect);
    SplitShadowStrokeWidth(style().scaledShadowOutlineWidth, style().scaledShadowPinStripeWidth);
    PaintSteppedShadowRegions(region.region, &objectRect, nullptr);
    const SInt16 reach = SInt16(style().outlineReach + style().pinStripeOuter);
    // The negative inset grows the bounds by the strokes around the steps, which the stepped
    // painter leaves out.
    InsetRect(&gShadowUnionRect, SInt16(-reach), SInt16(-reach));
}
