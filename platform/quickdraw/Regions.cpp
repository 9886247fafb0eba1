// Regions: pixman does the set algebra; a region handle stores the 10-byte header and the
// banded rectangles, so GetHandleSize keeps its meaning (10 for a rectangle).
#include "platform/quickdraw/QDInternal_p.h"

#include <algorithm>
#include <cstring>

namespace lv {

namespace {
    // The range of the 16-bit coordinates in a handle; store() clips to it before narrowing.
    constexpr int kMinCoord = -32768;
    constexpr int kMaxCoord = 32767;

    // One rectangle after the header, in Rect's field order and not pixman's x1, y1, x2, y2.
    // from_handle() and store() must agree on this layout.
    struct StoredRect {
        SInt16 top, left, bottom, right;
    };
}

// An empty or inverted rectangle becomes the empty region. The test must come first, because a
// negative width cast to unsigned would turn into a huge one.
Region::Region(const Rect& r)
{
    if (r.right > r.left && r.bottom > r.top)
        pixman_region32_init_rect(&m_r, r.left, r.top, unsigned(r.right - r.left), unsigned(r.bottom - r.top));
    else
        pixman_region32_init(&m_r);
}

Region::Region(int left, int top, int right, int bottom)
{
    if (right > left && bottom > top)
        pixman_region32_init_rect(&m_r, left, top, unsigned(right - left), unsigned(bottom - top));
    else
        pixman_region32_init(&m_r);
}

// An empty or inverted clip rectangle leaves this region empty.
void Region::intersect_rect(int l, int t, int r, int b)
{
    Region clip(l, t, r, b);
    intersect(clip);
}

Region Region::from_boxes(const std::vector<pixman_box32_t>& boxes)
{
    // pixman validates any list of rectangles (overlaps included) into a banded region.
    std::vector<pixman_box32_t> valid;
    valid.reserve(boxes.size());
    // Zero-sized and inverted boxes are dropped here because from_nonempty_boxes() expects none.
    for (const auto& b : boxes)
        if (b.x2 > b.x1 && b.y2 > b.y1)
            valid.push_back(b);
    return from_nonempty_boxes(valid);
}

Region Region::from_nonempty_boxes(const std::vector<pixman_box32_t>& boxes)
{
    Region out;
    if (boxes.empty())
        return out;
    // The region is already initialised, so it is released before pixman fills it anew. If that
    // fails, it is initialised again as empty, which keeps the destructor and later calls valid.
    pixman_region32_fini(&out.m_r);
    if (!pixman_region32_init_rects(&out.m_r, boxes.data(), int(boxes.size())))
        pixman_region32_init(&out.m_r);
    return out;
}

// Copies everything out of the handle, so the result stays valid when the handle is later resized
// or disposed. h itself must not be null; a handle whose master pointer is null reads as empty.
Region Region::from_handle(RgnHandle h)
{
    Region out;
    MacRegion* hdr = *h;
    if (!hdr)
        return out;
    // The handle's size gives the rectangle count, not rgnSize, which store() caps at 0xFFFF.
    Size size = GetHandleSize(h);
    const Rect& bb = hdr->rgnBBox;
    if (size <= Size(sizeof(MacRegion))) {
        out = Region(bb);
        return out;
    }
    // A 26-byte handle holds (26 - 10) / 8 = 2 rectangles.
    int n = int((size - Size(sizeof(MacRegion))) / Size(sizeof(StoredRect)));
    const auto* rects = reinterpret_cast<const StoredRect*>(reinterpret_cast<const char*>(hdr) + sizeof(MacRegion));
    std::vector<pixman_box32_t> boxes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        boxes[std::size_t(i)] = { rects[i].left, rects[i].top, rects[i].right, rects[i].bottom };
    pixman_region32_fini(&out.m_r);
    if (!pixman_region32_init_rects(&out.m_r, boxes.data(), n))
        pixman_region32_init(&out.m_r);
    return out;
}

// Returns false for a null handle or when the handle cannot be resized; the latter also sets the
// QuickDraw error to memFullErr.
bool Region::store(RgnHandle h) const
{
    if (!h)
        return false;
    // Clips a copy, so this region keeps its full 32-bit extent. Without the clip, the casts below
    // would wrap large coordinates round to the other side.
    Region clamped = *this;
    clamped.intersect_rect(kMinCoord, kMinCoord, kMaxCoord, kMaxCoord);
    int n = 0;
    const pixman_box32_t* b = clamped.boxes(&n);
    // Empty and single-rectangle regions need only the header, which is what IsRegionRectangular()
    // tests for.
    Size want = Size(sizeof(MacRegion)) + (n > 1 ? Size(n) * Size(sizeof(StoredRect)) : 0);
    SetHandleSize(h, want);
    if (MemError() != noErr) {
        set_qd_error(memFullErr);
        return false;
    }
    // Read only after the resize, since SetHandleSize may move the block.
    MacRegion* hdr = *h;
    hdr->rgnSize = UInt16(std::min<Size>(want, 0xFFFF));
    // The zero box is what marks a region as empty for EmptyRgn().
    if (n == 0) {
        hdr->rgnBBox = { 0, 0, 0, 0 };
        return true;
    }
    pixman_box32_t e = clamped.extents();
    hdr->rgnBBox = { SInt16(e.y1), SInt16(e.x1), SInt16(e.y2), SInt16(e.x2) };
    if (n > 1) {
        auto* rects = reinterpret_cast<StoredRect*>(reinterpret_cast<char*>(hdr) + sizeof(MacRegion));
        for (int i = 0; i < n; ++i)
            rects[i] = { SInt16(b[i].y1), SInt16(b[i].x1), SInt16(b[i].y2), SInt16(b[i].x2) };
    }
    return true;
}

// The edge must not be horizontal, or the division would be by zero. For an edge from (0, 0) to
// (3, 2), row 0 crosses at 0.75: q = 3 + 2 = 5, d = 4, x = 1. Row 1 crosses at 2.25: q = 9 + 2 =
// 11, x = 2.
int edge_x_at_row(int h0, int v0, int h1, int v1, int y)
{
    // Ordering the ends makes dv positive and gives the same x whichever way the edge is drawn.
    if (v1 < v0) {
        std::swap(h0, h1);
        std::swap(v0, v1);
    }
    // Exact x where the edge crosses the row's centre line y + 1/2, rounded half up.
    long long dv = v1 - v0;
    long long num = (2LL * (y - v0) + 1) * (h1 - h0);
    long long twice = 2LL * h0 * dv + num; // 2·dv·x
    long long q = twice + dv;              // + dv rounds half up after dividing by 2·dv
    long long d = 2 * dv;
    // C++ division truncates towards zero, so negative values need their own floor: q = -5 with d
    // = 4 gives -(8 / 4) = -2, where plain division would give -1.
    long long x = q >= 0 ? q / d : -((-q + d - 1) / d);
    return int(x);
}

// Covers rows from the upper end up to but not including the lower one, so a vertex shared by two
// edges is not counted twice on its row. Points outside the limit's columns are clamped, not
// dropped, because dropping one would upset the pairing in spans().
void OutlineRecorder::add_edge(int h0, int v0, int h1, int v1, const Box& limit)
{
    if (v0 == v1)
        return;
    int top = std::max(std::min(v0, v1), limit.y1), bottom = std::min(std::max(v0, v1), limit.y2);
    for (int y = top; y < bottom; ++y)
        add_point(y, std::clamp(edge_x_at_row(h0, v0, h1, v1, y), limit.x1, limit.x2));
}

// Records both sides of each box on each row. Because spans() pairs points, a region added over an
// outline already recorded inverts it where they overlap.
void OutlineRecorder::add_region(const Region& r)
{
    int n = 0;
    const pixman_box32_t* b = r.boxes(&n);
    for (int i = 0; i < n; ++i)
        for (int y = b[i].y1; y < b[i].y2; ++y) {
            add_point(y, b[i].x1);
            add_point(y, b[i].x2);
        }
}

SpanBuilder OutlineRecorder::spans() const
{
    SpanBuilder spans;
    if (m_points.empty())
        return spans;
    // Rows are few next to points (an outline crosses each row it spans): gather the x
    // values row by row, then sort each row.
    auto [lo, hi] = std::minmax_element(m_points.begin(), m_points.end(), [](const Inv& a, const Inv& b) { return a.y < b.y; });
    int top = lo->y, rows = hi->y - lo->y + 1;
    // A counting sort by row: after the running sum, row r owns xs[start[r]] up to xs[start[r +
    // 1]]. Points on rows 5, 5 and 7 give counts {0, 2, 0, 1} and then starts {0, 2, 2, 3}, so row
    // 6 is empty.
    std::vector<std::size_t> start(std::size_t(rows) + 1, 0);
    for (const Inv& p : m_points)
        ++start[std::size_t(p.y - top) + 1];
    for (int r = 0; r < rows; ++r)
        start[std::size_t(r) + 1] += start[std::size_t(r)];
    std::vector<int> xs(m_points.size());
    // Separate write positions, since start is still needed below to find each row's range.
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (const Inv& p : m_points)
        xs[fill[std::size_t(p.y - top)]++] = p.x;
    for (int r = 0; r < rows; ++r) {
        auto first = xs.begin() + long(start[std::size_t(r)]), last = xs.begin() + long(start[std::size_t(r) + 1]);
        std::sort(first, last);
        // Pairs of inversion points bound the inside; equal points cancel.
        for (auto k = first; k + 1 < last; k += 2)
            spans.add(top + r, *k, *(k + 1));
    }
    return spans;
}

// Fills by the even-odd rule. The last point is joined back to the first; if the list already
// repeats it, that extra edge has no height and adds nothing.
SpanBuilder polygon_fill_spans(const std::vector<Point>& pts, const Box& limit)
{
    OutlineRecorder rec;
    std::size_t count = 0; // one inversion point per edge and row within the limit
    for (std::size_t i = 0; i < pts.size(); ++i) {
        int v0 = pts[i].v, v1 = pts[(i + 1) % pts.size()].v;
        count += std::size_t(std::max(0, std::min(std::max(v0, v1), limit.y2) - std::max(std::min(v0, v1), limit.y1)));
    }
    rec.reserve(count);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % pts.size()];
        rec.add_edge(a.h, a.v, b.h, b.v, limit);
    }
    return rec.spans();
}

namespace {
    // Grows (d > 0) or shrinks (d < 0) a region along one axis by a square of side |d|.
    Region dilate(const Region& r, int dx, int dy)
    {
        int n = 0;
        const pixman_box32_t* b = r.boxes(&n);
        std::vector<pixman_box32_t> boxes;
        boxes.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            boxes.push_back({ b[i].x1 - dx, b[i].y1 - dy, b[i].x2 + dx, b[i].y2 + dy });
        // Grown boxes may overlap their neighbours, so they go through from_boxes() to become a
        // proper region again.
        return Region::from_boxes(boxes);
    }

    // Positive values shrink and negative ones grow. Expects at most one of dx and dy to be
    // non-zero, as InsetRgn() passes them.
    Region inset_axis(const Region& r, int dx, int dy)
    {
        if (dx == 0 && dy == 0)
            return r;
        if (dx <= 0 && dy <= 0)
            return dilate(r, -dx, -dy);
        // Shrinking: grow the complement within a margin, then take it away.
        pixman_box32_t e = r.extents();
        // The margin must be wider than the inset so that the complement surrounds the region on
        // all sides. For columns 0 to 10 and dx = 3, the frame runs from -4 to 14; its side parts
        // grow to -7..3 and 7..17, leaving 3..7. Shrinking each box by itself would instead open
        // gaps where boxes touch.
        int mx = std::abs(dx) + 1, my = std::abs(dy) + 1;
        Region frameRgn(e.x1 - mx, e.y1 - my, e.x2 + mx, e.y2 + my);
        frameRgn.subtract(r);
        Region grown = dilate(frameRgn, dx, dy);
        Region out = r;
        out.subtract(grown);
        return out;
    }
}

}

using lv::Region;

RgnHandle NewRgn()
{
    // Cleared memory already holds a zero box, that is an empty region, so only rgnSize remains to
    // be set.
    Handle h = NewHandleClear(sizeof(MacRegion));
    if (!h) {
        lv::set_qd_error(memFullErr);
        return nullptr;
    }
    RgnHandle r(h);
    (*r)->rgnSize = sizeof(MacRegion);
    lv::set_qd_error(noErr);
    return r;
}

void DisposeRgn(RgnHandle rgn)
{
    if (rgn)
        DisposeHandle(rgn);
}

// Copies the stored bytes as they are, without building a Region. If dst cannot be resized,
// nothing is copied and the QuickDraw error is set.
void CopyRgn(RgnHandle src, RgnHandle dst)
{
    if (!src || !dst || src == dst)
        return;
    Size n = GetHandleSize(src);
    SetHandleSize(dst, n);
    if (MemError() != noErr) {
        lv::set_qd_error(memFullErr);
        return;
    }
    std::memcpy(*dst, *src, std::size_t(n));
    lv::set_qd_error(noErr);
}

void SetEmptyRgn(RgnHandle rgn) { SetRectRgn(rgn, 0, 0, 0, 0); }

// Shrinking the handle to the header discards any rectangle list. Empty or inverted input is
// stored as the zero box, the same form store() writes.
void SetRectRgn(RgnHandle rgn, short left, short top, short right, short bottom)
{
    if (!rgn)
        return;
    SetHandleSize(rgn, sizeof(MacRegion));
    MacRegion* r = *rgn;
    r->rgnSize = sizeof(MacRegion);
    if (right <= left || bottom <= top)
        r->rgnBBox = { 0, 0, 0, 0 };
    else
        r->rgnBBox = { top, left, bottom, right };
}

void RectRgn(RgnHandle rgn, const Rect* r) { SetRectRgn(rgn, r->left, r->top, r->right, r->bottom); }

void OffsetRgn(RgnHandle rgn, short dh, short dv)
{
    if (!rgn)
        return;
    Region r = Region::from_handle(rgn);
    // The move itself may leave the 16-bit range; store() then cuts off what lies outside instead
    // of letting it wrap.
    r.translate(dh, dv);
    r.store(rgn);
}

// Insets one axis after the other, which matches a rectangular inset in both at once. Positive
// values shrink the region, negative ones grow it.
void InsetRgn(RgnHandle rgn, short dh, short dv)
{
    if (!rgn)
        return;
    Region r = Region::from_handle(rgn);
    r = lv::inset_axis(r, dh, 0);
    r = lv::inset_axis(r, 0, dv);
    r.store(rgn);
}

// Both sources are read into separate regions before dst is written, so dst may be a or b. The
// same holds for the three operations that follow.
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    Region r = Region::from_handle(a);
    r.intersect(Region::from_handle(b));
    r.store(dst);
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    Region r = Region::from_handle(a);
    r.unite(Region::from_handle(b));
    r.store(dst);
}

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    Region r = Region::from_handle(a);
    r.subtract(Region::from_handle(b));
    r.store(dst);
}

void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    Region ra = Region::from_handle(a), rb = Region::from_handle(b);
    // The overlap must be taken before ra becomes the union, since the result is the union less
    // the overlap.
    Region both = ra;
    both.intersect(rb);
    ra.unite(rb);
    ra.subtract(both);
    ra.store(dst);
}

// Tests the region's actual pixels, not just its bounding box, so a rectangle lying wholly in a
// hole gives false. An empty rectangle also gives false.
Boolean RectInRgn(const Rect* r, RgnHandle rgn)
{
    Region a(*r);
    a.intersect(Region::from_handle(rgn));
    return !a.empty();
}

// Compares the areas, not the handles' bytes. pixman keeps regions in one canonical banded form,
// so equal areas have equal box lists.
Boolean EqualRgn(RgnHandle a, RgnHandle b)
{
    Region ra = Region::from_handle(a), rb = Region::from_handle(b);
    return pixman_region32_equal(ra.raw(), rb.raw());
}

// The bounding box alone is enough, because an empty region is stored with a zero box. A null
// handle counts as empty.
Boolean EmptyRgn(RgnHandle rgn)
{
    if (!rgn || !*rgn)
        return true;
    const Rect& b = (*rgn)->rgnBBox;
    return b.right <= b.left || b.bottom <= b.top;
}

Boolean PtInRgn(Point pt, RgnHandle rgn) { return rgn && Region::from_handle(rgn).contains(pt.h, pt.v); }

Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds)
{
    if (rgn && *rgn)
        *bounds = (*rgn)->rgnBBox;
    else
        *bounds = { 0, 0, 0, 0 };
    return bounds;
}

// Also true for an empty region, which is stored as a bare header too.
Boolean IsRegionRectangular(RgnHandle rgn) { return rgn && GetHandleSize(rgn) <= Size(sizeof(MacRegion)); }

// Maps each box on its own. Boxes that collapse to nothing under a reducing map are dropped by
// from_boxes(), and those that come to overlap are merged.
void MapRgn(RgnHandle rgn, const Rect* srcRect, const Rect* dstRect)
{
    if (!rgn)
        return;
    Region r = Region::from_handle(rgn);
    int n = 0;
    const pixman_box32_t* b = r.boxes(&n);
    std::vector<pixman_box32_t> boxes;
    for (int i = 0; i < n; ++i) {
        Rect box = { SInt16(b[i].y1), SInt16(b[i].x1), SInt16(b[i].y2), SInt16(b[i].x2) };
        MapRect(&box, srcRect, dstRect);
        boxes.push_back({ box.left, box.top, box.right, box.bottom });
    }
    Region::from_boxes(boxes).store(rgn);
}

// The region covers the non-white pixels, in the bitmap's own coordinates. One-bit pixels without
// a colour table to consult count as set when non-zero.
OSErr BitMapToRegion(RgnHandle rgn, const BitMap* bits)
{
    if (!rgn || !bits)
        return paramErr;
    lv::PixView v = lv::view_of(bits);
    lv::SpanBuilder spans;
    lv::Rgb16 white { 65535, 65535, 65535 };
    for (int y = 0; y < v.height(); ++y) {
        int runStart = -1;
        // Goes one column past the end, where set stays false, so a run touching the right edge is
        // closed. With width 8 and columns 5 to 7 set, x = 8 adds the span 5 to 8.
        for (int x = 0; x <= v.width(); ++x) {
            bool set = false;
            if (x < v.width()) {
                UInt32 value = lv::read_value(v, x, y);
                if (v.depth == 1 && (v.plainBitmap || !v.table))
                    set = value != 0;
                else {
                    lv::Rgb16 c = lv::value_to_rgb(v, value);
                    set = !(c.r == white.r && c.g == white.g && c.b == white.b);
                }
            }
            if (set && runStart < 0)
                runStart = x;
            if (!set && runStart >= 0) {
                // Columns and rows are counted from the pixel data's corner, so the bounds' origin
                // is added here.
                spans.add(y + v.bounds.top, runStart + v.bounds.left, x + v.bounds.left);
                runStart = -1;
            }
        }
    }
    if (!spans.build().store(rgn))
        return memFullErr;
    return noErr;
}

// Calls proc with an init message, then once per rectangle, then a terminate message. Works on a
// copy of the rectangles, so the list does not change even if proc alters rgn.
OSStatus QDRegionToRects(RgnHandle rgn, SInt32 dir, RegionToRectsUPP proc, void* refCon)
{
    if (!rgn || !proc)
        return paramErr;
    Region r = Region::from_handle(rgn);
    int n = 0;
    const pixman_box32_t* b = r.boxes(&n);
    std::vector<Rect> rects;
    rects.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        rects.push_back({ SInt16(b[i].y1), SInt16(b[i].x1), SInt16(b[i].y2), SInt16(b[i].x2) });
    bool fromBottom = dir & kQDParseRegionFromBottom;
    bool fromRight = dir & kQDParseRegionFromRight;
    // Boxes of one band share their top, so the vertical flag orders the bands and the horizontal
    // flag orders the boxes inside each.
    std::stable_sort(rects.begin(), rects.end(), [&](const Rect& a, const Rect& c) {
        if (a.top != c.top)
            return fromBottom ? a.top > c.top : a.top < c.top;
        return fromRight ? a.left > c.left : a.left < c.left;
    });
    OSStatus err = proc(kQDRegionToRectsMsgInit, rgn, nullptr, refCon);
    // An error from init or from a rectangle stops the parsing.
    for (std::size_t i = 0; err == noErr && i < rects.size(); ++i)
        err = proc(kQDRegionToRectsMsgParse, rgn, &rects[i], refCon);
    // Sent even after an error, so proc can release what it set up at init. Its own result counts
    // only when nothing failed earlier.
    OSStatus endErr = proc(kQDRegionToRectsMsgTerminate, rgn, nullptr, refCon);
    return err != noErr ? err : endErr;
}
