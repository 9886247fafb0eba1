/*
 * Paints a styled object by turning its integer outline, or an arc record, into a QuickDraw region
 * and filling that region grown or shrunk for each part. DrawObjectWithRegions sets the scale
 * percentages, builds the outline and drawing rectangle, then chooses region painting, PostScript
 * or a wire frame. PaintStyledRegions lays the shadow down before the main parts, and its plain
 * fills go through PaintToTargets, which can repeat them in two worlds besides the port. State
 * travels in globals: gCurrentArcRecord chooses arc or outline, and the reaches in
 * gCurrentStyleSettings belong to whichever part was split last.
 */
#include "styles/RegionPainting.h"

#include "foundation/geometry/ArcBands.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/ProgressState.h"
#include "model/CurrentObject.h"
#include "model/FixedGeometry.h"
#include "paths/CurveDrawing.h"
#include "paths/NodeListWalk.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "foundation/PostScriptCalls.h"
#include "render/RenderServices.h"
#include "styles/ColorSlots.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/ColorPalettes.h"
#include "styles/PartColors.h"
#include "styles/StyleWidthScaling.h"
#include "styles/StyledOutlines.h"
#include "styles/StyledRegionPainting.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// Null means the integer outline is the source. DrawObjectWithRegions points this at its own local
// copy of a circle record and clears it before returning, because the copy ends with the call.
const DistortionRec* gCurrentArcRecord = nullptr;
Rect gPaintedRect = {};
UInt8 gRegionPaintIntoWorlds = 0;
GWorldPtr gRegionPaintColorWorld = nullptr;
GWorldPtr gRegionPaintMaskWorld = nullptr;
GWorldPtr gRegionPaintSavedWorld = nullptr;
// In bytes of region storage. EstimateRegionSize caps its result at 32000, so a limit of 32000 or
// more would let every estimate pass.
SInt16 gRegionSizeLimit = 30000;
// Covers nearly the whole coordinate range, so until a real update rectangle is set the clip test
// turns away next to nothing.
Rect gUpdateRect = { -32767, -32767, 32767, 32767 };
UInt8 gPortDrawingSuppressed = 0;
UInt8 gPortDrawingForced = 0;
Handle gPatternList;
SInt16 gOutputResolutionPercent = 100;

namespace {

// The outline region, kept for the whole run and emptied after use.
RgnHandle outline_region()
{
    // Shared by EstimateRegionSize and PaintStyledRegions. The estimate empties it, so it has to
    // be taken before the region is built for painting.
    static RgnHandle region = NewRgn();
    return region;
}

const Pattern* black_pattern()
{
    // Static because its address is handed out and must outlive the call.
    static Pattern black;
    return GetQDGlobalsBlack(&black);
}

// Pattern n of the part pattern list; black where the list has none.
const Pattern* part_pattern(SInt16 n)
{
    // Pattern n needs the list to hold (n + 1) × 8 bytes: pattern 63 needs 512, and a shorter list
    // gives black.
    if (!gPatternList || n < 0 || Size(n + 1) * 8 > GetHandleSize(gPatternList))
        return black_pattern();
    return reinterpret_cast<const Pattern*>(*gPatternList + Size(n) * 8);
}

SInt16 part_value(int part) { return gCurrentStyleSettings.parts[part].partValue; }

// Receives the segments of the outline walk, draws them in the current port and keeps
// gQDCurrentPoint in step with the pen.
struct PortSink {
    void move_to(SInt16 h, SInt16 v)
    {
        MoveTo(h, v);
        // Point stores v first, the reverse of the argument order.
        gQDCurrentPoint = { v, h };
    }
    void line_to(SInt16 h, SInt16 v)
    {
        LineTo(h, v);
        gQDCurrentPoint = { v, h };
    }
    void curve_to(Point end, Point c1, Point c2)
    {
        DrawCubicCurveTo(end, c1, c2);
        gQDCurrentPoint = end;
    }
};

void draw_outline() { lv::walk_segments<lv::IntegerNodeList>(PortSink {}); }

// Moves the stored nodes themselves, so a caller that needs the old position must apply the
// opposite offset afterwards.
void offset_outline(SInt16 dh, SInt16 dv)
{
    for (SInt32 i = 0; i < gQDOutlineCount; ++i) {
        QDOutlineNode* n = GetQDOutlineNode(i);
        n->h = SInt16(n->h + dh);
        n->v = SInt16(n->v + dv);
    }
}

bool colour_screen() { return gColorDrawingEnabled && gScreenDepth > 1; }

void black_on_white()
{
    // A black-and-white screen keeps the colours it has; printing and colour screens go back to
    // black on white.
    if (gPrintingInProgress || colour_screen()) {
        ForeColor(blackColor);
        BackColor(whiteColor);
    }
}

// The region grown by `by` into `into`, filled with the pattern.
void fill_grown(RgnHandle region, RgnHandle into, SInt16 by, const Pattern* pattern)
{
    // Works on a copy, so the caller's region keeps its size for the next part. A negative inset
    // grows: with `by` 3 each edge moves out 3 pixels.
    CopyRgn(region, into);
    InsetRgn(into, SInt16(-by), SInt16(-by));
    FillRegionWithPattern(into, pattern);
}

SInt32 region_size(RgnHandle region) { return SInt32(GetHandleSize(region)); }

void frame_arc_band(const DistortionRec& arc)
{
    const Rect& b = arc.boundsR;
    // 10000 in topPt2.v stands for half the width: bounds 200 wide with 5000 give 200 × 5000 /
    // 20000 = 50. The product is formed in 32 bits because it would overflow 16.
    const SInt16 thickness = SInt16(SInt32(b.right - b.left) * arc.topPt2.v / 20000);
    FrameArcBandToTargets(&b, arc.topPt1.v, arc.topPt1.h, thickness, 0, 0);
}

// The black wire frame of the outline (or the arc band) for main and shadow.
void draw_wireframe(SInt32 drawMain, SInt32 drawShadow)
{
    ForeColor(blackColor);
    // The arc band is drawn once whatever the two flags say; only the outline obeys them.
    if (gCurrentArcRecord)
        frame_arc_band(*gCurrentArcRecord);
    else
        PlayOutlineToTargets(drawMain, drawShadow);
}

} // namespace

// ---- Targets --------------------------------------------------------------------------

namespace {

// Runs `op` up to three times: in the colour world, in the mask world and in the port. `op` must
// therefore give the same drawing on each run and must not use up or alter what it draws from.
void run_in_targets(const std::function<void(const Pattern*)>& op, const Pattern* pattern, bool resetPen)
{
    if (gRegionPaintIntoWorlds) {
        // Read before any switch, because the fore and back colours belong to the current port and
        // the colour world has to be given the caller's.
        RGBColor fore, back;
        GetForeColor(&fore);
        GetBackColor(&back);
        // A world that is missing or whose pixels cannot be locked is passed over, and the other
        // targets are still painted.
        if (gRegionPaintColorWorld && LockPixels(GetGWorldPixMap(gRegionPaintColorWorld))) {
            SetGWorld(gRegionPaintColorWorld, nullptr);
            if (resetPen)
                PenNormal();
            SetForeColorForOutput(&fore);
            SetBackColorForOutput(&back);
            op(pattern);
            UnlockPixels(GetGWorldPixMap(gRegionPaintColorWorld));
        }
        if (gRegionPaintMaskWorld && LockPixels(GetGWorldPixMap(gRegionPaintMaskWorld))) {
            SetGWorld(gRegionPaintMaskWorld, nullptr);
            // The mask records coverage, so it gets black in place of the caller's pattern.
            op(black_pattern());
            UnlockPixels(GetGWorldPixMap(gRegionPaintMaskWorld));
        }
        // Must come before the port step below, which draws in whatever port is current.
        if (gRegionPaintSavedWorld)
            SetGWorld(gRegionPaintSavedWorld, nullptr);
    }
    // Suppression stops the port drawing. The forced flag overrides it only when no worlds are
    // being painted.
    if (!gPortDrawingSuppressed || (!gRegionPaintIntoWorlds && gPortDrawingForced))
        op(pattern);
}

} // namespace

void PaintToTargets(RgnHandle region, const Rect* oval, const Pattern* pattern, SInt32 playMain, SInt32 playShadow,
    SInt32 frame)
{
    // A cancel request (command-period or escape while progress shows) stops every paint
    // before it starts; the painter's callers go on and return normally.
    if (CheckForUserCancel(true))
        return;
    run_in_targets(
        [&](const Pattern* p) {
            // A region wins over an oval, and with neither the outline is played. `frame` matters
            // only for a region, and the outline is drawn with the pen, so the pattern has no
            // effect on it. A null pattern fills black.
            if (region) {
                if (frame)
                    FrameRgn(region);
                else
                    FillRgn(region, p ? p : black_pattern());
            } else if (oval) {
                FillOval(oval, p ? p : black_pattern());
            } else {
                PlayQDOutlineList(playMain, playShadow);
            }
        },
        pattern, false);
}

void FillRegionWithPattern(RgnHandle region, const Pattern* pattern) { PaintToTargets(region, nullptr, pattern, 1, 1, 0); }
void FrameRegionToTargets(RgnHandle region) { PaintToTargets(region, nullptr, nullptr, 1, 1, 1); }
void FillOvalToTargets(const Rect* oval, const Pattern* pattern) { PaintToTargets(nullptr, oval, pattern, 1, 1, 0); }
void PlayOutlineToTargets(SInt32 playMain, SInt32 playShadow)
{
    PaintToTargets(nullptr, nullptr, black_pattern(), playMain, playShadow, 0);
}

// Ignores the pattern handed to it and draws with the pen, which is reset to normal in the colour
// world. Unlike PaintToTargets it does not look for a cancel request first.
void DrawLineToTargets(Point from, Point to, SInt32, SInt32)
{
    run_in_targets(
        [&](const Pattern*) {
            MoveTo(from.h, from.v);
            LineTo(to.h, to.v);
        },
        nullptr, true);
}

void FrameArcBandToTargets(const Rect* r, SInt16 startAngle, SInt16 extent, SInt16 thickness, SInt32, SInt32)
{
    Rect outer = *r;
    Rect inner = *r;
    // The band lies inside `r`: the outer edge follows the rectangle and the inner one is inset by
    // the thickness.
    InsetRect(&inner, thickness, thickness);
    run_in_targets(
        [&](const Pattern*) {
            // A full turn has no ends to close, so two ovals are enough and the radial lines are
            // left out.
            if (extent >= 360) {
                FrameOval(&outer);
                FrameOval(&inner);
                return;
            }
            FrameArc(&outer, startAngle, extent);
            FrameArc(&inner, startAngle, extent);
            // Radial lines join the two arcs at both ends (angles clockwise from 12 o'clock).
            const double ch = (outer.left + outer.right) / 2.0, cv = (outer.top + outer.bottom) / 2.0;
            for (int end : { int(startAngle), startAngle + extent }) {
                const double a = end * M_PI / 180.0;
                auto at = [&](const Rect& q) {
                    // Zero degrees points up, hence sine for h and minus cosine for v. In a
                    // rectangle from 0 to 100 both ways, 90 degrees gives v 50 and h 100, the
                    // middle of the right side.
                    return Point { SInt16(std::lround(cv - std::cos(a) * (q.bottom - q.top) / 2.0)),
                        SInt16(std::lround(ch + std::sin(a) * (q.right - q.left) / 2.0)) };
                };
                const Point o = at(outer), i = at(inner);
                MoveTo(o.h, o.v);
                LineTo(i.h, i.v);
            }
        },
        nullptr, true);
}

// ---- Regions and playback ------------------------------------------------------------------

SInt32 MakeRegionFromQDOutline(RgnHandle region)
{
    if (gCurrentArcRecord) {
        BuildShapeOutlineRgn(gCurrentArcRecord, region);
    } else {
        // Between OpenRgn and CloseRgn QuickDraw collects the lines into the region instead of
        // showing them. The outline is thus drawn straight to the port, not through the targets,
        // and `region` must already exist.
        OpenRgn();
        draw_outline();
        CloseRgn(region);
    }
    return !EmptyRgn(region);
}

// Builds the region at a sixteenth of the size and multiplies its storage by 16, which avoids
// building a huge region just to learn that it is too big. The node count corrects the result: a
// small region of 500 bytes gives 8000 + 100 × 8 = 8800 with 300 nodes, and 8000 - 100 × 6 = 7400
// with 100 nodes.
SInt32 EstimateRegionSize()
{
    RgnHandle region = outline_region();
    SInt32 estimate;
    if (!gCurrentArcRecord) {
        const SInt32 n = gQDOutlineCount;
        // Scaling changes the stored nodes, so they are saved here and put back once the region
        // has been measured.
        SaveQDOutlineList();
        ScaleQDOutlineList(1, 16);
        MakeRegionFromQDOutline(region);
        estimate = region_size(region) * 16 + (n - 200) * (n - 200 >= 1 ? 8 : 6);
        SetEmptyRgn(region);
        RestoreQDOutlineList(true);
    } else {
        // Only the copy is shrunk, leaving the current record intact. Both sides come from the
        // width: 800 wide becomes a square of 50.
        DistortionRec shrunk = *gCurrentArcRecord;
        const SInt16 w = SInt16(shrunk.boundsR.right - shrunk.boundsR.left);
        shrunk.boundsR.right = SInt16(shrunk.boundsR.left + w / 16);
        shrunk.boundsR.bottom = SInt16(shrunk.boundsR.top + w / 16);
        BuildShapeOutlineRgn(&shrunk, region);
        estimate = region_size(region) * 16;
        SetEmptyRgn(region);
    }
    return std::min<SInt32>(estimate, 32000);
}

void PlayQDOutlineList(SInt32 playMain, SInt32 playShadow)
{
    // The shadow offsets used below are scaled values, so the scaling has to run first.
    ScaleCurrentStyleWidths();
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    if (playShadow) {
        // Shifts the nodes, draws and shifts them back, so the main outline that follows is drawn
        // in its own place.
        offset_outline(s.scaledShadowHorOffset, s.scaledShadowVertOffset);
        draw_outline();
        offset_outline(SInt16(-s.scaledShadowHorOffset), SInt16(-s.scaledShadowVertOffset));
    }
    if (playMain) {
        if (gIllustratorForm)
            PenSize(2, 2);
        draw_outline();
        if (gIllustratorForm)
            PenSize(1, 1);
    }
    black_on_white();
}

// ---- Painting ------------------------------------------------------------------------

void PaintStyledRegions(SInt32 drawMain, SInt32 drawShadow, SInt32 offsetShadow, SInt32 rescaleFirst)
{
    // Paints the shadow parts and then the main parts over them. Within each, outline, pin stripe
    // and fill follow in that order, each covering the middle of the one before. The region keeps
    // its true size until the fill, which shrinks the region itself and so has to come last.
    CurrentStyleSettings& s = gCurrentStyleSettings;
    RgnHandle region = outline_region();
    RgnHandle temp = NewRgn();
    if (rescaleFirst)
        ScaleCurrentStyleWidths();
    bool tooBig = false;
    // Held in 64 bits because width × height × nodes can pass the 32-bit range.
    const SInt64 width = gDrawingRect.right - gDrawingRect.left, height = gDrawingRect.bottom - gDrawingRect.top;
    // A cheap test that decides whether the estimate is worth its cost. An arc qualifies from a
    // width of 1251, since 1250 × 4 is exactly 5000; an outline of 1000 × 500 qualifies from 101
    // nodes.
    const bool complex = gCurrentArcRecord
        ? (gCurrentArcRecord->boundsR.right - gCurrentArcRecord->boundsR.left) * 4 > 5000
        : width * height * gQDOutlineCount > 50000000;
    if (complex)
        tooBig = EstimateRegionSize() > gRegionSizeLimit;
    SplitMainStrokeWidth(s.scaledMainOutlineWidth, s.scaledMainPinStripeWidth);

    if (drawShadow && gCurPaintType == 3 && !tooBig) {
        MakeRegionFromQDOutline(region);
        // The real size is tested as well, because the estimate may have been skipped or too low.
        // A shadow that is too big is left out, with no wire frame in its place.
        if (region_size(region) <= gRegionSizeLimit) {
            if (offsetShadow)
                OffsetRgn(region, s.scaledShadowHorOffset, s.scaledShadowVertOffset);
            // Replaces the main reaches with the shadow's. The reaches read from here to the end
            // of the shadow all depend on it.
            SplitShadowStrokeWidth(s.scaledShadowOutlineWidth, s.scaledShadowPinStripeWidth);
            if (s.outlineReach != 0) {
                SetShadowOutlineColors();
                fill_grown(region, temp, s.outlineReach, part_pattern(part_value(kPartShadowOutline)));
            }
            // The inner reach tells whether there is a stripe; the outer reach says how far to
            // grow it.
            if (s.pinStripeInner != 0) {
                SetShadowPinStripeColors();
                fill_grown(region, temp, s.pinStripeOuter, part_pattern(part_value(kPartShadowPinStripe)));
            }
            if (s.shadowOn && part_value(kPartShadowFill) != 0) {
                SetShadowFillColors();
                InsetRgn(region, s.pinStripeInner, s.pinStripeInner);
                const Pattern* pattern = part_pattern(part_value(kPartShadowFill));
                if (s.shadowFillType == 5) {
                    // Adds to the inset just made: with an inner reach of 2 and a stroke reach of
                    // 5 the region ends about 3 pixels outside the outline.
                    InsetRgn(region, SInt16(-s.strokeReach), SInt16(-s.strokeReach));
                    if (s.threeDKind >= 1 && s.threeDKind <= 3) {
                        // The extrusion runs from the object to the shadow's place, where
                        // the painter leaves the region.
                        if (offsetShadow)
                            OffsetRgn(region, SInt16(-s.scaledShadowHorOffset), SInt16(-s.scaledShadowVertOffset));
                        // The selector travels as a global, so it must be set before the call. It
                        // is what tells kind 3 from kind 2, whose arguments are the same.
                        gStyledRegionSelector = s.threeDKind == 3 ? 1 : 0;
                        PaintStyledRegion(region, s.threeDKind != 1, 0);
                        if (!offsetShadow)
                            OffsetRgn(region, SInt16(-s.scaledShadowHorOffset), SInt16(-s.scaledShadowVertOffset));
                    } else {
                        PaintRegionWithCurrentFill(region, 64, pattern);
                    }
                } else {
                    PaintRegionWithCurrentFill(region, 64, pattern);
                }
            }
        }
        SetEmptyRgn(region);
    }

    if (drawMain) {
        // The shadow's split replaced the main one: the main parts use their own again.
        SplitMainStrokeWidth(s.scaledMainOutlineWidth, s.scaledMainPinStripeWidth);
        // The region is built inside the second condition, so an outline already estimated as too
        // big is never built at full size. Either failure draws the main wire frame instead.
        if (tooBig) {
            draw_wireframe(1, 0);
        } else if (MakeRegionFromQDOutline(region), region_size(region) > gRegionSizeLimit) {
            draw_wireframe(1, 0);
        } else {
            if (s.outlineReach != 0) {
                SetMainOutlineColors();
                fill_grown(region, temp, s.outlineReach, part_pattern(part_value(kPartMainOutline)));
            }
            if (s.pinStripeInner != 0) {
                SetMainPinStripeColors();
                fill_grown(region, temp, s.pinStripeOuter, part_pattern(part_value(kPartMainPinStripe)));
            }
            // Value 0 means no fill, although 0 is also a valid place in the pattern list.
            if (part_value(kPartMainFill) != 0) {
                SetMainFillColors();
                InsetRgn(region, s.pinStripeInner, s.pinStripeInner);
                const Pattern* pattern = part_pattern(part_value(kPartMainFill));
                // This paint type overrides both colour and pattern: the fill is solid black.
                if (gCurPaintType == 2) {
                    ForeColor(blackColor);
                    FillRegionWithPattern(region, black_pattern());
                } else {
                    // Types 2 and 4 share a painter and differ in the last argument, 0 or
                    // mainInOut. Type 3 reduces mainInOut to a flag that is true for 1 alone, and
                    // types not listed get the flat pattern.
                    switch (s.mainFillTypeEffective) {
                    case 2:
                        PaintBlendFill(region, s.mainFillDirection, 64, pattern, 0);
                        break;
                    case 3:
                        PaintBlendFillPreservingWorld(region, s.mainInOut == 1, 64, pattern);
                        break;
                    case 4:
                        PaintBlendFill(region, s.mainFillDirection, 64, pattern, s.mainInOut);
                        break;
                    default:
                        FillRegionWithPattern(region, pattern);
                        break;
                    }
                }
            }
        }
    }
    // The shared region stays allocated for the next object and is only emptied, while `temp`
    // belongs to this call and is disposed.
    SetEmptyRgn(region);
    ForeColor(blackColor);
    BackColor(whiteColor);
    DisposeRgn(temp);
}

// Draws one object from start to finish. The order matters: percentages, outline, scaled widths,
// stroke split, then the rectangles, each step using results of those before it. A null record
// draws nothing.
void DrawObjectWithRegions(const DistortionRec* e, SInt32 drawMain, SInt32 drawShadow, SInt32 clipToUpdate,
    SInt32 sizeFromBounds)
{
    if (!e)
        return;
    CurrentStyleSettings& s = gCurrentStyleSettings;
    if (!gPrintingInProgress && gCurPaintType == 1 && drawShadow && !drawMain)
        return;
    // A 120-point object is 100 percent, measured at its own size: the widths are scaled to
    // the render once, after.
    SInt32 size;
    // The size is the mean of two edge lengths: 60 and 60 give 60 × 100 / 120 = 50 percent. Circle
    // records, and calls that ask for it, use a third of the bounds' width instead, so a width of
    // 360 gives 100.
    if (!e->IsCircleRec && sizeFromBounds == 0) {
        const SInt32 d1 = LengthAtOwnSize(PointDistance(e->topPt1.h, e->botPt1.h, e->topPt1.v, e->botPt1.v));
        const SInt32 d2 = LengthAtOwnSize(PointDistance(e->topPt2.h, e->botPt2.h, e->topPt2.v, e->botPt2.v));
        size = ((d1 + d2) / 2) * 100 / 120;
    } else {
        size = LengthAtOwnSize(SInt32(e->boundsR.right - e->boundsR.left)) * 100 / 120 / 3;
    }
    auto percent = [&](bool withObject) {
        // Without object scaling the base is 100, or 1000 for tenfold output. Printing at 300
        // percent then multiplies it by 3, and the clamp keeps the result within 16 bits.
        SInt32 p = withObject ? size : (gTenfoldOutputScale ? 1000 : 100);
        if (gPrintingInProgress && gOutputResolutionPercent > 100)
            p *= gOutputResolutionPercent / 100;
        return SInt16(std::clamp<SInt32>(p, INT16_MIN, INT16_MAX));
    };
    s.shadowOffsetPercent = percent(s.scaleShadowWithObject);
    s.lineWidthPercent = percent(s.scaleLinesWithObject);

    gOutlineMode = 1;
    // Declared outside the branch because gCurrentArcRecord points to it until the end of the
    // function.
    DistortionRec arc;
    if (!e->IsCircleRec) {
        gCurrentArcRecord = nullptr;
        BuildObjectOutlines(nullptr, 1);
        gDrawingRect = GetQDOutlineBounds();
    } else {
        arc = *e;
        // Brings the start angle into 0 to 359. The remainder of a negative number is negative in
        // C++, hence the added turn: -90 becomes 270, and 450 becomes 90.
        arc.topPt1.v = SInt16(((arc.topPt1.v % 360) + 360) % 360);
        gCurrentArcRecord = &arc;
        gDrawingRect = arc.boundsR;
    }

    ScaleCurrentStyleWidths();
    const bool blockShadow = drawShadow && s.shadowFillType == 5;
    SInt16 grow;
    if (!blockShadow) {
        // The growth must suit the part being drawn, so a shadow drawn alone is measured with its
        // own widths.
        if (drawMain == 0)
            SplitShadowStrokeWidth(s.scaledShadowOutlineWidth, s.scaledShadowPinStripeWidth);
        else
            SplitMainStrokeWidth(s.scaledMainOutlineWidth, s.scaledMainPinStripeWidth);
        grow = SInt16(s.outlineReach + s.pinStripeOuter);
    } else {
        SplitMainStrokeWidth(s.scaledMainOutlineWidth, s.scaledMainPinStripeWidth);
        // Runs after the main split, so strokeReach is read as the shadow's split leaves it, as in
        // the type 5 fill of PaintStyledRegions.
        SplitShadowStrokeWidth(s.scaledShadowOutlineWidth, s.scaledShadowPinStripeWidth);
        grow = s.strokeReach;
    }
    InsetRect(&gDrawingRect, SInt16(-grow), SInt16(-grow));

    Rect scratch;
    const bool mainDrawn = drawMain && (!clipToUpdate || SectRect(&gDrawingRect, &gUpdateRect, &scratch));
    // Takes in the shadow's rectangle whenever a shadow is asked for, even if the update rectangle
    // then rules it out.
    gPaintedRect = gDrawingRect;
    bool shadowDrawn = false;
    if (drawShadow) {
        Rect shadowRect = gDrawingRect;
        OffsetRect(&shadowRect, s.scaledShadowHorOffset, s.scaledShadowVertOffset);
        UnionRect(&gPaintedRect, &shadowRect, &gPaintedRect);
        shadowDrawn = !clipToUpdate || SectRect(&shadowRect, &gUpdateRect, &scratch);
    }
    if (mainDrawn || shadowDrawn) {
        if ((!gPrintingInProgress && gCurPaintType == 1) || (gIllustratorForm && !gPSOutputActive))
            gOutlineMode = 0;
        // Tests for nonzero, not for 1, because BuildObjectOutlines leaves the mode at 2 while a
        // circle record keeps the 1 set above.
        if (gOutlineMode != 0) {
            if (gPSOutputActive)
                WriteObjectAsPostScript(mainDrawn, shadowDrawn, 1, 0);
            else
                PaintStyledRegions(mainDrawn, shadowDrawn, 1, 0);
        } else if (gPSOutputActive) {
            WriteObjectAsPostScript(false, true, 0, 0);
        } else {
            draw_wireframe(mainDrawn, shadowDrawn);
        }
    }
    gCurrentArcRecord = nullptr;
}

// Copies the eight bytes out, so the result does not depend on the list staying in place or
// unchanged. A missing list, a negative n or a list too short gives black.
Pattern PartPattern(SInt32 n)
{
    Pattern p;
    if (!gPatternList || n < 0 || Size(n + 1) * 8 > GetHandleSize(gPatternList)) {
        GetQDGlobalsBlack(&p);
        return p;
    }
    for (int i = 0; i < 8; ++i)
        p.pat[i] = UInt8((*gPatternList)[Size(n) * 8 + i]);
    return p;
}
