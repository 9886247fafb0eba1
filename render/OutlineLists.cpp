/*
 * Builds an object's outline as a list of fixed-point records grouped into parts, then strokes,
 * measures, tests or fills ranges of it. Builders append to the shared gOutlinePointList, which
 * BuildObjectOutlineList swaps for a fresh list and puts back afterwards, so builds must not
 * replace that global themselves. Finishing a list closes its last part and then unites the part
 * bounds into the list's own. Readers clamp their index range to the list. Filling tries a
 * QuickDraw region first and turns to an integer scan fill when the region does not serve.
 */
#include "render/OutlineLists.h"

#include "foundation/geometry/FixedPoint.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/ActiveObject.h"
#include "model/ObjectKinds.h"
#include "model/ObjectOutlines.h"
#include "cocoa/text/CocoaTypes.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "paths/SampledEdges.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/StoredPaths.h"
#include "platform/core/FixMath.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/cache/ObjectCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

// While set, BuildObjectOutlineList treats every object as a kPanelObject, so text takes its shape
// path and not its glyphs.
UInt8 gOutlineAsPath;

UInt8 gPaintOutlineByScanFill;

namespace {

// The bounds start two bytes into the list's data, where a MyFixedRect may be misaligned, so they
// are copied with memcpy and never reached through a pointer.
constexpr std::size_t kListBoundsOffset = 2;

Point integer_point(const OutlinePointRecord* p) { return { FixRound(p->point.v), FixRound(p->point.h) }; }

// An empty list has a last index below 0, so the callers' loops, which start at 0 or later, do not
// run.
SInt32 clamp_last(Handle list, SInt32 last) { return std::min(last, OutlineLastIndex(list)); }

// The glyph outlines of a text whose layout builds no outline list of its own: its stored
// glyph path loaded through the node list, as one part.
bool append_text_glyph_path(ObjectRecHandle h)
{
    auto record = TypedHandle<CustomPathRecord>(NewHandleClear(CustomPathRecordSize(0)));
    if (!record)
        return false;
    MakeCustomPathFromCocoaText(h, record, false);
    // Text that yields no nodes counts as success and leaves the outline empty.
    bool ok = true;
    if ((*record)->nodeCount > 0) {
        DistortionRecF envelope {};
        InitDistortionRecF(&envelope, &(*record)->bounds);
        ResetPathNodeList();
        ok = LoadCustomPath(record, &envelope, h) && NodeListToPointList(gOutlinePointList);
    }
    DisposeHandle(record);
    return ok;
}

} // namespace

MyFixedRect OutlineListBounds(Handle list)
{
    MyFixedRect r {};
    if (list)
        std::memcpy(&r, *list + kListBoundsOffset, sizeof r);
    return r;
}

// A list without parts keeps the bounds it had.
void RecomputeOutlineListBounds(Handle list)
{
    if (!list)
        return;
    SInt32 parts = std::clamp<SInt32>(OutlinePartCount(list), 0, kMaxOutlineParts);
    if (parts == 0)
        return;
    MyFixedRect u = OutlinePart(list, 0)->bounds;
    for (SInt32 i = 1; i < parts; ++i) {
        const MyFixedRect b = OutlinePart(list, i)->bounds; // a copy: part fields are not aligned
        u.top = std::min(u.top, b.top);
        u.left = std::min(u.left, b.left);
        u.bottom = std::max(u.bottom, b.bottom);
        u.right = std::max(u.right, b.right);
    }
    std::memcpy(*list + kListBoundsOffset, &u, sizeof u);
}

// Disposes whatever list is current, so a list that must survive has to be taken out of
// gOutlinePointList first.
void ResetCurrentOutline()
{
    DisposeOutlineList(gOutlinePointList);
    gOutlinePointList = NewOutlinePointList();
    ResetPointListBounds();
}

void FinishCurrentOutline()
{
    if (!gOutlinePointList || OutlinePartCount(gOutlinePointList) <= 0)
        return;
    // The last part is finished first because the list's bounds are united from the bounds of its
    // parts.
    FinishOutlinePart(OutlinePartCount(gOutlinePointList) - 1);
    RecomputeOutlineListBounds(gOutlinePointList);
}

// Returns a new list the caller owns and frees with DisposeOutlineList, or null on failure. A null
// object, or one neither text nor panel, gives an empty list, not null.
Handle BuildObjectOutlineList(ObjectRecHandle h, SInt32 a, SInt32 b, SInt32 c, SInt32 d)
{
    // Curved shapes are sampled into the edge tables while their outline is built; the
    // user's edge profile they hold shapes later ramps and levels, so it is kept.
    lv::SampledEdgesSaver profile;
    Handle setAside = gOutlinePointList;
    // Cleared so that the reset below does not dispose the list set aside.
    gOutlinePointList = nullptr;
    ResetCurrentOutline();
    Handle built = gOutlinePointList;
    bool ok = built != nullptr;
    if (ok && h && *h) {
        unsigned kind = (*h)->type();
        if (gOutlineAsPath)
            kind = kPanelObject;
        if (IsTextKind(kind)) {
            SetActiveObject(h);
            ok = MakeFlatPathFromCocoaTextChecked(h);
            if (ok && OutlineLastIndex(built) < 0)
                ok = append_text_glyph_path(h);
        } else if (IsPanelKind(kind)) {
            SetActiveObject(h);
            ok = BuildObjectShapePath(h, a);
        }
    }
    // Must run before the old list is put back, since it works on gOutlinePointList.
    if (ok)
        FinishCurrentOutline();
    gOutlinePointList = setAside;
    if (!ok) {
        DisposeOutlineList(built);
        return nullptr;
    }
    return built;
}

void DisposeOutlineList(Handle list) { DisposeOutlinePointList(list); }

UInt32 OutlineListSize(Handle list)
{
    if (!list)
        return 0;
    UInt32 size = UInt32(GetHandleSize(list));
    SInt32 parts = std::clamp<SInt32>(OutlinePartCount(list), 0, kMaxOutlineParts);
    size += UInt32(parts) * sizeof(OutlinePartRecord);
    return size;
}

// Gives 0 without a list but -1 for a list with no parts, so a loop from part 0 to this index then
// does nothing.
SInt16 GetLastOutlinePartIndex(const CObjectCache* cache)
{
    if (!cache || !cache->outlineList)
        return 0;
    return SInt16(OutlinePartCount(cache->outlineList) - 1);
}

// Every record that is not a move gets a straight line, curve points too. A range that starts
// inside a contour draws its first line from wherever the pen stands.
void StrokePathPointRangeOffset(Handle list, SInt32 first, SInt32 last, SInt16 dh, SInt16 dv)
{
    if (!list)
        return;
    last = clamp_last(list, last);
    for (SInt32 i = std::max<SInt32>(first, 0); i <= last; ++i) {
        const OutlinePointRecord* p = OutlineRecord(list, i);
        Point pt = integer_point(p);
        if (p->kind() == kOutlinePointMove)
            MoveTo(SInt16(pt.h + dh), SInt16(pt.v + dv));
        else
            LineTo(SInt16(pt.h + dh), SInt16(pt.v + dv));
    }
}

void StrokePathPointRange(Handle list, SInt32 first, SInt32 last) { StrokePathPointRangeOffset(list, first, last, 0, 0); }

void StrokeOutlineParts(const CObjectCache* cache, SInt32 firstPart, SInt32 lastPart)
{
    if (!cache || !cache->outlineList)
        return;
    for (SInt32 i = firstPart; i <= lastPart; ++i)
        if (const OutlinePartRecord* part = OutlinePart(cache->outlineList, i))
            StrokePathPointRange(cache->outlineList, part->firstIndex, part->lastIndex);
}

void FrameOutlinePartRects(const CObjectCache* cache, SInt32 firstPart, SInt32 lastPart)
{
    if (!cache || !cache->outlineList)
        return;
    for (SInt32 i = firstPart; i <= lastPart; ++i)
        if (OutlinePartRecord* part = OutlinePart(cache->outlineList, i)) {
            // Also refreshes the rectangle stored in the part, so this drawing call changes the
            // list.
            FixedRectToRect(&part->bounds, &part->rect);
            FrameRect(&part->rect);
        }
}

Boolean FindFirstSegmentEnd(Handle list, SInt32 first, SInt32 last, Point* out)
{
    if (!list || first > last)
        return false;
    last = clamp_last(list, last);
    for (SInt32 i = std::max<SInt32>(first, 0); i <= last; ++i) {
        const OutlinePointRecord* p = OutlineRecord(list, i);
        if (p->kind() == kOutlinePointLine || p->kind() == kOutlinePointCurve) {
            *out = integer_point(p);
            return true;
        }
    }
    return false;
}

// True for a close record, or for a move whose contour reaches a close before the next move or the
// end of the range. With a move at 0, lines at 1 and 2 and a close at 3, indices 0 and 3 give
// true, 1 and 2 false.
Boolean IsSubpathClosed(SInt32 index, SInt32 first, SInt32 last, Handle list)
{
    if (!list || index < first || index > last)
        return false;
    last = clamp_last(list, last);
    const OutlinePointRecord* p = OutlineRecord(list, index);
    if (!p)
        return false;
    if (p->kind() == kOutlinePointClose)
        return true;
    if (p->kind() != kOutlinePointMove)
        return false;
    for (SInt32 i = index + 1; i <= last; ++i) {
        UInt8 kind = OutlineRecord(list, i)->kind();
        if (kind == kOutlinePointClose)
            return true;
        if (kind == kOutlinePointMove)
            return false;
    }
    return false;
}

// Returns the length of all segments; moves add nothing. Each run ends at a record that names a
// node: from (0,0) to node (3,4), plain point (3,10) and node (3,16), the runs are 5 and 12 and
// the total 17. Runs beyond runCapacity are dropped but still count in the total.
float MeasureOutlineLength(Handle list, SInt32 first, SInt32 last, float* runs, SInt32 runCapacity)
{
    if (!list || first > last)
        return 0;
    last = clamp_last(list, last);
    float total = 0;
    float run = 0;
    SInt32 runIndex = 0;
    const OutlinePointRecord* previous = nullptr;
    for (SInt32 i = std::max<SInt32>(first, 0); i <= last; ++i) {
        const OutlinePointRecord* p = OutlineRecord(list, i);
        if (p->kind() != kOutlinePointMove && previous) {
            float d = FloatPointDistance(float(Fix2X(previous->point.h)), float(Fix2X(p->point.h)),
                float(Fix2X(previous->point.v)), float(Fix2X(p->point.v)));
            total += d;
            run += d;
            if (p->head & kOutlinePointNamesNode) {
                if (runs && runIndex < runCapacity)
                    runs[runIndex++] = run;
                run = 0;
            }
        }
        previous = p;
    }
    return total;
}

namespace {

// One polygon side walked down a row at a time in whole numbers: x moves by step, and error
// decides when it takes one more pixel in direction.
struct Edge {
    SInt32 x;
    SInt32 top;
    SInt32 step;
    SInt32 direction;
    SInt32 error;
    SInt32 increment;
    SInt32 decrement;
    // Rows still to paint; the edge leaves the active list at 0.
    SInt32 rows;
};

// Fills the range as a single closed polygon without reading the point kinds. Indices must already
// be clamped. Returns false only when the edge table cannot be allocated; fewer than three points
// is a success with nothing to paint.
Boolean scanline_fill(Handle list, SInt32 first, SInt32 last, SInt16 dh, SInt16 dv)
{
    SInt32 n = last - first + 1;
    if (n <= 2)
        return true;
    std::vector<Edge> edges;
    try {
        edges.reserve(std::size_t(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (SInt32 i = 0; i < n; ++i) {
        // The first edge joins the last point to the first, which closes the polygon.
        Point a = integer_point(OutlineRecord(list, first + (i == 0 ? n - 1 : i - 1)));
        Point b = integer_point(OutlineRecord(list, first + i));
        SInt32 ax = a.h + dh, ay = a.v + dv, bx = b.h + dh, by = b.v + dv;
        // Level sides are dropped: they cross no rows, and the division by dy below needs it above
        // 0.
        if (ay == by)
            continue;
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        SInt32 dx = bx - ax, dy = by - ay, adx = std::abs(dx);
        Edge e {};
        e.x = ax;
        e.top = ay;
        e.step = adx > dy ? (adx / dy) * (dx < 0 ? -1 : 1) : 0;
        e.direction = dx > 0 ? 1 : -1;
        // The different start makes left-going edges round up as right-going ones do. For dx 7, dy
        // 3 the rows get x 0, 3, 5; for dx -7 they get 0, -2, -4.
        e.error = dx < 0 ? 1 - dy : 0;
        e.increment = adx > dy ? adx % dy : adx;
        e.decrement = dy;
        e.rows = dy;
        edges.push_back(e);
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        return a.top != b.top ? a.top < b.top : a.x < b.x;
    });
    std::vector<Edge> active;
    std::size_t pending = 0;
    SInt32 y = edges.empty() ? 0 : edges.front().top;
    while (pending < edges.size() || !active.empty()) {
        while (pending < edges.size() && edges[pending].top == y) {
            const Edge& e = edges[pending++];
            auto at = std::find_if(active.begin(), active.end(), [&](const Edge& a) { return a.x > e.x; });
            active.insert(at, e);
        }
        // Active edges stay sorted by x and bound spans in pairs. The right edge is left out:
        // edges at 10 and 14 paint pixels 10 to 13.
        for (std::size_t i = 0; i + 1 < active.size(); i += 2) {
            MoveTo(SInt16(active[i].x), SInt16(y));
            LineTo(SInt16(active[i + 1].x - 1), SInt16(y));
        }
        for (std::size_t i = 0; i < active.size();) {
            Edge& e = active[i];
            // Counted before stepping, so an edge covers its top row but not its bottom one, and
            // two edges meeting at a point are not both counted there.
            if (--e.rows == 0) {
                active.erase(active.begin() + std::ptrdiff_t(i));
                continue;
            }
            e.error += e.increment;
            e.x += e.step;
            if (e.error > 0) {
                e.x += e.direction;
                e.error -= e.decrement;
            }
            ++i;
        }
        // Edges may have crossed in the step, and the pairing on the next row needs them in order
        // again.
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (std::size_t i = 0; i + 1 < active.size(); ++i)
                if (active[i].x > active[i + 1].x) {
                    std::swap(active[i], active[i + 1]);
                    swapped = true;
                }
        }
        ++y;
        // Jumps over empty rows to the next edge; otherwise y moves by one, so no edge's top is
        // passed over.
        if (active.empty() && pending < edges.size())
            y = edges[pending].top;
    }
    return true;
}

} // namespace

// Returns false when there is no list, no memory, or nothing to paint because the region and the
// list's bounds are both empty.
Boolean PaintOutlinePoints(Handle list, SInt32 first, SInt32 last, SInt32, SInt16 dh, SInt16 dv, Boolean scanlineOnly)
{
    if (!list)
        return false;
    last = clamp_last(list, last);
    first = std::max<SInt32>(first, 0);
    if (!scanlineOnly) {
        RgnHandle region = NewRgn();
        if (!region)
            return false;
        // From here to CloseRgn the lines are collected into the region and not drawn.
        OpenRgn();
        Point start {};
        bool open = false;
        Point pen {};
        for (SInt32 i = first; i <= last; ++i) {
            const OutlinePointRecord* p = OutlineRecord(list, i);
            Point pt = integer_point(p);
            if (p->kind() == kOutlinePointMove) {
                // A contour that does not end at its start is closed with a line, since a region
                // needs closed loops.
                if (open && (pen.h != start.h || pen.v != start.v))
                    LineTo(start.h, start.v);
                MoveTo(pt.h, pt.v);
                start = pen = pt;
                open = true;
            } else {
                LineTo(pt.h, pt.v);
                pen = pt;
            }
        }
        if (open && (pen.h != start.h || pen.v != start.v))
            LineTo(start.h, start.v);
        CloseRgn(region);
        // A plain rectangle made from a range whose indices span more than 1000 is not used; the
        // scan fill paints that range.
        if (!EmptyRgn(region) && (last - first <= 1000 || !IsRegionRectangular(region))) {
            OffsetRgn(region, dh, dv);
            PaintRgn(region);
            DisposeRgn(region);
            return true;
        }
        DisposeRgn(region);
        MyFixedRect fb = OutlineListBounds(list);
        Rect bounds;
        FixedRectToRect(&fb, &bounds);
        if (EmptyRect(&bounds))
            return false;
    }
    return scanline_fill(list, first, last, dh, dv);
}
