/*
 * Fills the shared integer outline list (the nodes, gQDOutlineCount and the current point) that
 * styled drawing works on. Object shapes and the fallback sample are first built as path nodes and
 * then copied over, while glyphs, stored tables, rounded rectangles and curved lines append to the
 * list directly. Appending starts from gQDCurrentPoint, so the order of the calls shapes the
 * result. The save and restore calls share one static copy of the list, and a flip changes the
 * object's envelope rather than the list.
 */
#include "styles/StyledOutlines.h"

#include "paths/GlyphOutlines.h"
#include "paths/NodeListWalk.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/ShapeOutlines.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ShapeConversions.h"
#include "model/FixedGeometry.h"
#include "model/ObjectRegions.h"
#include "platform/core/FixMath.h"
#include "model/Undo.h"
#include "model/CurrentDocument.h"
#include "foundation/SmallStateRoutines.h"
#include "render/RenderServices.h"
#include "model/WindowTable.h"
#include "paths/StoredPaths.h"
#include "paths/SampledEdges.h"
#include "foundation/OutputState.h"
#include "styles/RegionPainting.h"

#include <algorithm>
#include <vector>

namespace {

// Coordinates are held in 32 bits, so sums and differences of 16-bit values fit; they are narrowed
// to SInt16 when a node is added. The order is h, v, the reverse of a QuickDraw Point.
struct IntPoint {
    SInt32 h, v;
};

// The shift rounds down, also below zero: 3 and 4 give 3, while -3 and 0 give -2.
IntPoint midpoint(IntPoint a, IntPoint b) { return { (a.h + b.h) >> 1, (a.v + b.v) >> 1 }; }

// A third of the way in integer steps, cut off toward `from`: from 0 to 100 gives 33, and from 100
// to 0 gives 67.
SInt32 third_toward(SInt32 from, SInt32 to) { return from + (to - from) * 3333 / 10000; }

}

// Cuts the line from the current point to (h, v) into four equal pieces and adds each as a cubic
// whose control points lie on the line. From 0 to 100 the pieces end at 25, 50, 75 and 100.
Boolean AppendLineAsCubics(SInt32 h, SInt32 v)
{
    // Four pieces of three nodes need 12 places; testing for them up front means a full list is
    // refused before half a line has been added.
    if (gQDOutlineCount + 12 > gNodeArraySize)
        return false;
    IntPoint p { gQDCurrentPoint.h, gQDCurrentPoint.v };
    IntPoint t { h, v };
    IntPoint m = midpoint(p, t);
    IntPoint q1 = midpoint(p, m);
    IntPoint q2 = midpoint(m, t);
    const IntPoint ends[5] = { p, q1, m, q2, t };
    for (int i = 0; i < 4; ++i) {
        IntPoint a = ends[i], b = ends[i + 1];
        const IntPoint nodes[3] = {
            { third_toward(a.h, b.h), third_toward(a.v, b.v) },
            { third_toward(b.h, a.h), third_toward(b.v, a.v) },
            b,
        };
        const SInt16 kinds[3] = { kPathControl1, kPathControl2, kPathCurveEnd };
        for (int k = 0; k < 3; ++k) {
            AddQDOutlinePoint(SInt16(nodes[k].h), SInt16(nodes[k].v), kinds[k]);
            // The first control point and the last end stay unmarked, so the corners where the
            // line meets its neighbours are kept; the other ten nodes are smooth.
            bool smooth = !(i == 0 && k == 0) && !(i == 3 && k == 2);
            if (smooth)
                GetQDOutlineNode(gQDOutlineCount - 1)->flags |= kPathNodeSmooth;
        }
    }
    return true;
}

// ---- Glyph sample outlines ---------------------------------------------------------------

SInt16 gGlyphSampleRemembered = 0;
SInt16 gGlyphSampleSize[2] = { 100, 100 };

namespace {

// Whether a node after the first draws a line or a curve; the walk stops at a link to no
// node.
Boolean qd_outline_has_segments()
{
    const SInt32 first = FirstQDOutlineNode();
    bool found = false;
    lv::for_each_node<lv::IntegerNodeList>([&](SInt32 i, const QDOutlineNode* n) {
        // The first node is left out by its index, so a list whose sole segment node is its first
        // counts as having none.
        found = found || (i != first && (n->kind == kPathLine || n->kind == kPathCurveEnd));
    });
    return found;
}

}

Boolean BuildGlyphSampleQDOutline(UInt32 charCode, Boolean subdivideCurves)
{
    if (!gGlyphSampleFallback && gGlyphOutlineSource == kGlyphSourceATSUI) {
        if (!GetGlyphQDOutline(charCode, subdivideCurves))
            return false;
        // Recorded before the segment test: a glyph that was fetched but has nothing to draw still
        // becomes the last outlined character, though the answer is false.
        gLastOutlinedCharacter = SInt16(charCode);
        return qd_outline_has_segments();
    }
    // No font outline is asked for: the working list gets the fallback shape, copied over.
    BuildGlyphSampleOutline(charCode, subdivideCurves);
    ResetQDOutlineList();
    CopyPathNodesToQDOutline();
    return true;
}

// Has three outcomes: a drawable character is remembered, a character of 0 clears the memory, and
// a character that fails leaves the earlier remembered one in place. Both failures set the size
// pair back to 100.
Boolean TestGlyphSampleOutline()
{
    // Going through UInt16 keeps codes from 0x8000 up positive; widened directly, a negative
    // 16-bit value would be sign-extended into a different character code.
    if (gGlyphSampleChar != 0 && BuildGlyphSampleQDOutline(UInt32(UInt16(gGlyphSampleChar)), false)) {
        gGlyphSampleRemembered = gGlyphSampleChar;
        gGlyphSampleSize[0] = GetQDOutlineBounds().top;
        return true;
    }
    if (gGlyphSampleChar == 0)
        gGlyphSampleRemembered = 0;
    gGlyphSampleSize[0] = gGlyphSampleSize[1] = 100;
    return false;
}

// ---- Object outlines -------------------------------------------------------------------

SInt32 gOutlineMode = 0;
Rect gDrawingRect = {};

namespace {

// Fills the shared edge tables for the curved edges of the envelope. A straight edge leaves its
// table as it was, and an arc record fills neither.
void sample_curved_edges(const DistortionRecF& recF)
{
    if (recF.IsCircleRec)
        return;
    if (recF.curveTop)
        FlattenDistortionRecFEdge(&recF, true, gTopEdgePoints, gTopEdgeLengths);
    if (recF.curveBottom)
        FlattenDistortionRecFEdge(&recF, false, gBottomEdgePoints, gBottomEdgeLengths);
}

}

// The list is emptied and the mode set before the checks, so a missing record or a refused kind
// leaves an empty list, not the outline of the object built before.
void BuildObjectOutlines(void*, SInt32 multiplier)
{
    ResetQDOutlineList();
    gOutlineMode = 2;
    ObjectRecHandle object = gCurObjectHandle;
    const DistortionRecF* stored = object ? lv::shape_f_of(object) : nullptr;
    if (!stored)
        return;
    // A local copy, because the path loader and the shape builder take the record by a pointer
    // they could write through; the object's own envelope stays out of their reach.
    DistortionRecF recF = *stored;
    SInt32 built = 0;
    if (HasCustomPath(object)) {
        sample_curved_edges(recF);
        ResetPathNodeList();
        built = LoadActiveObjectPath(&recF);
    } else {
        const SInt32 kind = gCurShapeKind;
        if (kind == 8 || kind == 10 || kind > 13)
            return;
        sample_curved_edges(recF);
        ResetPathNodeList();
        built = BuildShapeOutline(&recF, gTenfoldOutputScale ? multiplier * 10 : multiplier, 0);
    }
    // A build that answers 0 copies nothing, and the list stays empty.
    if (built) {
        ResetQDOutlineList();
        CopyPathNodesToQDOutline();
    }
}

Boolean AppendMarkedQDOutlinePoint(SInt32 h, SInt32 v, SInt32 kind)
{
    // Adding a move records a new subpath start, so the old one is kept here and put back once the
    // node is in.
    const Point start = gQDSubpathStart;
    if (!AddQDOutlinePoint(SInt16(h), SInt16(v), SInt16(kind)))
        return false;
    gQDSubpathStart = start;
    GetQDOutlineNode(gQDOutlineCount - 1)->flags |= kPathNodeSmooth;
    return true;
}

namespace {

// There is room for one copy: a second save replaces the first, so saves do not nest. The current
// point and the subpath start are not part of it.
struct SavedQDOutline {
    std::vector<QDOutlineNode> nodes;
    SInt32 count = 0;
    // Tells a saved empty list, whose count is also 0, from no saved list.
    bool saved = false;
};

SavedQDOutline& saved_outline()
{
    static SavedQDOutline s;
    return s;
}

}

void SaveQDOutlineList()
{
    SavedQDOutline& s = saved_outline();
    s.count = gQDOutlineCount;
    s.nodes.assign(size_t(std::max<SInt32>(gQDOutlineCount, 0)), QDOutlineNode {});
    for (SInt32 i = 0; i < gQDOutlineCount; ++i)
        s.nodes[size_t(i)] = *GetQDOutlineNode(i);
    s.saved = true;
}

void RestoreQDOutlineList(Boolean release)
{
    SavedQDOutline& s = saved_outline();
    // With nothing saved, or with a copy larger than the node array now holds, the list is left as
    // it is.
    if (!s.saved || s.count > gNodeArraySize)
        return;
    gQDOutlineCount = s.count;
    for (SInt32 i = 0; i < s.count; ++i)
        *GetQDOutlineNode(i) = s.nodes[size_t(i)];
    // Without the release the same copy can be restored again.
    if (release)
        ReleaseSavedQDOutlineList();
}

void ReleaseSavedQDOutlineList()
{
    saved_outline() = SavedQDOutline {};
}

void SetDrawRectFromQDOutline(Rect* r)
{
    if (gQDOutlineCount == 0) {
        *r = Rect {};
        return;
    }
    *r = GetQDOutlineBounds();
    // QuickDraw rectangles exclude their right and bottom edges. For a single point at h 5 the
    // rectangle runs from 5 to 6 and so covers it.
    ++r->right;
    ++r->bottom;
}

Boolean QDOutlineHasSegments()
{
    bool found = false;
    lv::for_each_node<lv::IntegerNodeList>([&](SInt32, const QDOutlineNode* n) {
        found = found || n->kind == kPathLine || n->kind == kPathCurveEnd;
    });
    return found;
}

Boolean AddQDOutlinePointKeepingFlags(SInt16 h, SInt16 v, SInt16 kind, UInt16 flags)
{
    if (!AddQDOutlinePoint(h, v, kind))
        return false;
    // The given flags replace the node's flags whole; they are not merged with those the add set.
    GetQDOutlineNode(gQDOutlineCount - 1)->flags = flags;
    return true;
}

SInt16 LimitStarValue(SInt32 value, SInt32 spikes)
{
    // 5 spikes give 120, held to 90; 20 give 30; 100 give 6, raised to 10. No spikes count as a
    // limit of 90, which also avoids dividing by 0.
    const SInt32 limit = std::clamp<SInt32>(spikes > 0 ? 600 / spikes : 90, 10, 90);
    // With 20 spikes (limit 30) a value of 45 gives 30 * 45 / 90 = 15.
    return SInt16(std::clamp<SInt32>(limit * value / 90, 2, std::max<SInt32>(limit, 2)));
}

// The order matters: the old region is taken and the undo prepared while the envelope is
// unchanged, then come the flips and the new bounds, and last the region of the flipped object.
SInt32 FlipActiveObject(SInt32 flipHorizontal, SInt32 flipVertical, SInt32 passedOn)
{
    const ObjectRecHandle h = gCurObjectHandle;
    const PanelObjectData* d = lv::styled_prefix(h);
    if (!d || d->shape.IsCircleRec || !IsSingleStyledSelection())
        return 0;
    // The area the object covers now is redrawn together with the flipped one.
    RgnHandle before = NewRgn();
    if (before)
        MakeObjectRegion(before, false, false, 1, 1, false);
    PrepareUndo(kUndoShape, 0, 8, 0);
    if (flipHorizontal)
        FlipActiveShapeHorizontally(passedOn != 0);
    if (flipVertical)
        FlipActiveShapeVertically(passedOn != 0);
    const unsigned kind = lv::kind_of(h);
    if (kind >= kCircleTextObject && kind <= kCirclePanelObject)
        MarkObjectChanged(h, true);
    RecalcObjectBounds(h);
    if (before) {
        // If this region cannot be made, the old area is still redrawn.
        RgnHandle after = NewRgn();
        if (after) {
            MakeObjectRegion(after, false, false, 1, 1, false);
            UnionRgn(before, after, before);
            DisposeRgn(after);
        }
        if (gFrontDocumentWindow)
            InvalidateDocumentRectRegion(before);
        DisposeRgn(before);
    }
    gFileIsDirty = 1;
    return 1;
}

// ---- Stored outline tables -----------------------------------------------------------------

namespace {

constexpr Size kOutlineOffsetsAt = 90;
constexpr Size kOutlinesAt = 2154;
// (2154 - 90) / 4 gives 516 offsets. An outline's length needs the offset after its own, so the
// last usable index is 514.
constexpr SInt32 kOutlineSlots = SInt32((kOutlinesAt - kOutlineOffsetsAt) / 4);

// Put together from single bytes, so neither the alignment of the table nor the byte order of the
// machine matters. The shifts are unsigned and the sign appears with the final cast.
SInt32 read_be32(const UInt8* p) { return SInt32(UInt32(p[0]) << 24 | UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | p[3]); }
SInt16 read_be16(const UInt8* p) { return SInt16(UInt16(p[0] << 8 | p[1])); }

// Mapping runs in 16.16 and rounds once at the end: h 500 lands in the middle of the drawing
// rectangle's width.
IntPoint mapped_point(SInt16 h, SInt16 v, bool mapped)
{
    if (!mapped)
        return { h, v };
    MyFixedPoint p { Fixed(SInt32(v) << 16), Fixed(SInt32(h) << 16) };
    const Rect box { 0, 0, 1000, 1000 };
    MapFixedPointRect(&p, &box, &gDrawingRect);
    return { FixRound(p.h), FixRound(p.v) };
}

Boolean add(IntPoint p, SInt16 kind) { return AddQDOutlinePoint(SInt16(p.h), SInt16(p.v), kind); }

} // namespace

Boolean LoadStoredOutline(const UInt8* table, Size size, SInt32 index, OutlineTableLoad how, Boolean mapped)
{
    if (!table || index < 0 || index + 1 >= kOutlineSlots || size < kOutlinesAt)
        return false;
    const SInt32 from = read_be32(table + kOutlineOffsetsAt + 4 * index);
    const SInt32 to = read_be32(table + kOutlineOffsetsAt + 4 * (index + 1));
    // Six bytes is the header alone, so an outline that long or shorter has no entries and counts
    // as absent.
    if (from < 0 || to - from <= 6 || Size(kOutlinesAt) + from + 6 > size)
        return false;
    const UInt8* outline = table + kOutlinesAt + from;
    const Size room = std::min<Size>(size - kOutlinesAt - from, Size(to - from));
    // The stored count is held to what fits: with 30 bytes of room, (30 - 6) / 6 leaves at most 4
    // entries, even if the count says 10.
    const SInt32 count = std::min<SInt32>(read_be16(outline + 4), SInt32((room - 6) / 6));
    if (count < 0)
        return false;
    // Reset after the checks, so a refused outline leaves the old list intact. A failure later in
    // the loop keeps the nodes already added.
    if (how == kOutlineTableReplace)
        ResetQDOutlineList();
    bool lastWasCurve = false;
    for (SInt32 i = 0; i < count; ++i) {
        const UInt8* e = outline + 6 + 6 * i;
        const SInt16 v = read_be16(e), h = read_be16(e + 2), kind = read_be16(e + 4);
        if (kind == 18) {
            gOutlineMode = v;
            continue;
        }
        if (kind < kPathMove || kind > kPathClose)
            continue; // auxiliary points (11..17) and anything unknown
        const IntPoint p = mapped_point(h, v, mapped);
        bool ok;
        // Needs a node already in the list, since the cubics start from the current point.
        if (gCurveStraightLines && (kind == kPathLine || kind == kPathClose) && gQDOutlineCount > 0) {
            ok = AppendLineAsCubics(p.h, p.v);
            if (ok && kind == kPathClose)
                ok = AddQDOutlinePoint(SInt16(p.h), SInt16(p.v), kPathClose);
        } else {
            const bool joined = how == kOutlineTableJoinCurves && kind == kPathControl1 && lastWasCurve
                && gQDOutlineCount > 0;
            // The earlier curve's end is marked when the next curve begins. Skipped entries leave
            // lastWasCurve alone, so auxiliary points between two curves do not break the join.
            if (joined)
                GetQDOutlineNode(gQDOutlineCount - 1)->flags |= kPathNodeSmooth;
            ok = add(p, kind);
        }
        if (!ok)
            return false;
        lastWasCurve = kind == kPathCurveEnd;
    }
    return true;
}

Boolean AppendQuadraticAsCubics(SInt32 qh, SInt32 qv, SInt32 h, SInt32 v)
{
    // Split at the middle into two quadratics, each raised exactly to a cubic.
    const IntPoint p0 { gQDCurrentPoint.h, gQDCurrentPoint.v }, q { qh, qv }, p2 { h, v };
    // The middle of the two midpoints lies on the curve itself: with h values 0, 60 and 120 the
    // midpoints are 30 and 90, and the split falls at 60.
    const IntPoint qa = midpoint(p0, q), qb = midpoint(q, p2), m = midpoint(qa, qb);
    auto cubic = [](IntPoint a, IntPoint c, IntPoint b) {
        // A cubic equals the quadratic when its control points lie two thirds of the way from each
        // end to the quadratic's control point: from 0 toward 30 that is 20.
        const IntPoint c1 { a.h + 2 * (c.h - a.h) / 3, a.v + 2 * (c.v - a.v) / 3 };
        const IntPoint c2 { b.h + 2 * (c.h - b.h) / 3, b.v + 2 * (c.v - b.v) / 3 };
        return add(c1, kPathControl1) && add(c2, kPathControl2) && add(b, kPathCurveEnd);
    };
    return cubic(p0, qa, m) && cubic(m, qb, p2);
}

Boolean BuildRoundRectQDOutline(const Rect* r, SInt32 factor1, SInt32 factor2)
{
    if (!r)
        return false;
    const SInt32 w = r->right - r->left, hgt = r->bottom - r->top;
    // Multiplied in 64 bits, since two factors and a percent can exceed 32; factors 10 and 2 at
    // 100 percent give 20.
    const SInt64 wanted = SInt64(factor1) * factor2 * gOutputResolutionPercent / 100;
    const SInt32 radius = SInt32(std::clamp<SInt64>(wanted, 0, std::min(w, hgt) / 2));
    // 0x46AE is 0.27614 in 16.16: the control points lie that share of 2r in from the ends.
    const SInt32 k = SInt32((SInt64(2 * radius) * 0x46AE) >> 16);
    const SInt32 L = r->left, T = r->top, R = r->right, B = r->bottom;
    // Runs clockwise from the left end of the top edge and appends without a reset. With a radius
    // of 50, k is 27, so a control point lies 23 from the corner.
    const IntPoint path[] = {
        { L + radius, T }, { R - radius, T },
        { R - radius + k, T }, { R, T + radius - k }, { R, T + radius },
        { R, B - radius },
        { R, B - radius + k }, { R - radius + k, B }, { R - radius, B },
        { L + radius, B },
        { L + radius - k, B }, { L, B - radius + k }, { L, B - radius },
        { L, T + radius },
        { L, T + radius - k }, { L + radius - k, T }, { L + radius, T },
    };
    // Kinds and points are parallel, 17 of each, and the loop counts by the kinds: change both
    // together.
    const SInt16 kinds[] = { kPathMove, kPathLine, kPathControl1, kPathControl2, kPathCurveEnd, kPathLine,
        kPathControl1, kPathControl2, kPathCurveEnd, kPathLine, kPathControl1, kPathControl2, kPathCurveEnd,
        kPathLine, kPathControl1, kPathControl2, kPathCurveEnd };
    for (size_t i = 0; i < std::size(kinds); ++i)
        if (!add(path[i], kinds[i]))
            return false;
    return AddQDOutlinePoint(SInt16(L + radius), SInt16(T), kPathClose);
}
