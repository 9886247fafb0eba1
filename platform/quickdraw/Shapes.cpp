// Shapes as pixel sets: QuickDraw's oval, round-rect, wedge and line rasterisation in
// integer arithmetic (wedge angles in double, rounded to micro-degrees).
//
// Every shape is built within a limit box: the result holds exactly the pixels of the whole
// shape that fall inside the box, and building it costs in proportion to the box's rows, not
// to the shape's size (a picture may hold an oval 65535 pixels across or a 32767-pixel pen).
#include "platform/quickdraw/QDInternal_p.h"
#include "platform/quickdraw/Shapes_p.h"

#include <algorithm>
#include <cmath>

namespace lv {

namespace {
    using i128 = __int128;

    // For an oval w×h: on row j, the pixel columns [xmin, xmax] whose centres lie inside
    // or on the inscribed ellipse: (2x+1−w)²·h² + (2j+1−h)²·w² ≤ w²·h². False when none.
    // I is wide enough for w²·h² (64 bits while both sides are below 2^15).
    template <class I>
    bool oval_row_in(int w, int h, int j, int& xmin, int& xmax)
    {
        I W = w, H = h;
        I dy = 2 * j + 1 - h;
        I lim = W * W * (H * H - dy * dy); // k²·h² ≤ lim, k = |2x+1−w|
        if (lim < 0)
            return false;
        I h2 = H * H;
        long long k = (long long)std::sqrt(double(lim) / double(h2));
        while (k > 0 && I(k) * k * h2 > lim)
            --k;
        while (I(k + 1) * (k + 1) * h2 <= lim)
            ++k;
        if (((k - (w - 1)) & 1) != 0)
            --k;
        if (k < 0)
            return false;
        xmin = int((w - 1 - k) / 2);
        xmax = int((w - 1 + k) / 2);
        return true;
    }

    bool oval_row(int w, int h, int j, int& xmin, int& xmax)
    {
        if (w < 32768 && h < 32768)
            return oval_row_in<long long>(w, h, j, xmin, xmax);
        return oval_row_in<i128>(w, h, j, xmin, xmax);
    }

    // The pixel centre's angle from the top, clockwise, in degrees rounded to micro-degrees:
    // in [0, 360], where 360 (a centre just left of the top) counts as 0.
    double raw_centre_angle(const Rect& r, int x, int y)
    {
        double w = r.right - r.left, h = r.bottom - r.top;
        double nx = (2.0 * (x - r.left) + 1.0 - w) / w;
        double ny = (2.0 * (y - r.top) + 1.0 - h) / h;
        double deg = std::atan2(nx, -ny) * 180.0 / M_PI;
        if (deg < 0)
            deg += 360.0;
        return std::round(deg * 1e6) / 1e6;
    }

    double centre_angle(const Rect& r, int x, int y)
    {
        double deg = raw_centre_angle(r, x, y);
        return deg >= 360.0 ? deg - 360.0 : deg;
    }

    bool angle_in_wedge(double deg, int start, int arc)
    {
        double a = deg - start;
        if (a < 0)
            a += 360.0;
        return a < arc;
    }

    // Where a pixel centre's raw angle v lies against the wedge [start, start + arc): below
    // the start and inside (0) or outside (1), from the start on and inside (2) or outside
    // (3), or at 360 (4). The class never decreases as v grows, so along any stretch of a row
    // where the angle is monotonic, equal classes at both ends mean one class throughout.
    int angle_class(double v, int start, int arc)
    {
        if (v >= 360.0)
            return 4;
        double a = v - start;
        if (a < 0) {
            a += 360.0;
            return a < arc ? 0 : 1;
        }
        return a < arc ? 2 : 3;
    }

    // The points of a line from `from` to `to`, both ends included, until visit says stop.
    template <class Visit>
    void walk_line(Point from, Point to, Visit&& visit)
    {
        int x0 = from.h, y0 = from.v, x1 = to.h, y1 = to.v;
        int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx - dy;
        int x = x0, y = y0;
        while (visit(x, y) && (x != x1 || y != y1)) {
            int e2 = 2 * err;
            if (e2 > -dy) {
                err -= dy;
                x += sx;
            }
            if (e2 < dx) {
                err += dx;
                y += sy;
            }
        }
    }

    Box limited(const Box& limit, int left, int top, int right, int bottom)
    {
        return { std::max(limit.x1, left), std::max(limit.y1, top), std::min(limit.x2, right), std::min(limit.y2, bottom) };
    }
}

SpanBuilder oval_spans(const Rect& r, const Box& limit)
{
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return {};
    Box b = limited(limit, r.left, r.top, r.right, r.bottom);
    SpanBuilder spans;
    for (int y = b.y1; y < b.y2; ++y) {
        int a, e;
        if (oval_row(w, h, y - r.top, a, e))
            spans.add(y, std::max(r.left + a, b.x1), std::min(r.left + e + 1, b.x2));
    }
    return spans;
}

SpanBuilder round_rect_spans(const Rect& r, int ow, int oh, const Box& limit)
{
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return {};
    Box b = limited(limit, r.left, r.top, r.right, r.bottom);
    ow = std::min(ow, w);
    oh = std::min(oh, h);
    SpanBuilder spans;
    if (ow <= 0 || oh <= 0) {
        spans.add_box(b);
        return spans;
    }
    for (int y = b.y1; y < b.y2; ++y) {
        int rr = y - r.top;
        int j = -1;
        if (rr < oh / 2)
            j = rr;
        else if (rr >= h - oh / 2)
            j = oh - (h - rr);
        int inset = 0;
        if (j >= 0) {
            int a, e;
            if (!oval_row(ow, oh, j, a, e))
                continue;
            inset = a;
        }
        spans.add(y, std::max(r.left + inset, b.x1), std::min(r.right - inset, b.x2));
    }
    return spans;
}

namespace {
    // The wedge's runs on row y within columns [x0, x1), a stretch where the centre angle is
    // monotonic: bisect until each piece has one angle class at both ends.
    void wedge_runs(const Rect& r, int y, int start, int arc, int x0, int x1, SpanBuilder& spans)
    {
        if (x1 <= x0)
            return;
        bool topIn = angle_in_wedge(0.0, start, arc);
        auto cls = [&](int x) { return angle_class(raw_centre_angle(r, x, y), start, arc); };
        auto inside = [&](int c) { return c == 4 ? topIn : c == 0 || c == 2; };
        struct Piece {
            int x0, x1, c0, c1;
        };
        Piece stack[64];
        int depth = 0;
        int first = cls(x0);
        stack[depth++] = { x0, x1, first, x1 - x0 == 1 ? first : cls(x1 - 1) };
        // Pieces come off the stack left to right; runs of inside columns are joined.
        int run = 0;
        bool open = false;
        auto emit = [&](int at, bool in) {
            if (in && !open)
                run = at;
            if (!in && open)
                spans.add(y, run, at);
            open = in;
        };
        while (depth > 0) {
            Piece p = stack[--depth];
            if (p.c0 == p.c1) {
                emit(p.x0, inside(p.c0));
                continue;
            }
            if (p.x1 - p.x0 == 2) {
                emit(p.x0, inside(p.c0));
                emit(p.x0 + 1, inside(p.c1));
                continue;
            }
            int mid = p.x0 + (p.x1 - p.x0) / 2;
            int cm = cls(mid - 1), cm2 = cls(mid);
            stack[depth++] = { mid, p.x1, cm2, p.c1 };
            stack[depth++] = { p.x0, mid, p.c0, cm };
        }
        if (open)
            spans.add(y, run, x1);
    }
}

SpanBuilder wedge_spans(const Rect& r, int start, int arc, const Box& limit)
{
    if (arc < 0) {
        start += arc;
        arc = -arc;
    }
    if (arc >= 360)
        return oval_spans(r, limit);
    int w = r.right - r.left, h = r.bottom - r.top;
    if (arc == 0 || w <= 0 || h <= 0)
        return {};
    start %= 360;
    if (start < 0)
        start += 360;
    Box b = limited(limit, r.left, r.top, r.right, r.bottom);
    // Columns left of `mid` have their centres left of the oval's centre; when w is odd,
    // column `mid` lies on it and the right half starts one further.
    int mid = r.left + w / 2;
    bool odd = w & 1;
    int rightStart = odd ? mid + 1 : mid;
    SpanBuilder spans;
    for (int y = b.y1; y < b.y2; ++y) {
        int a, e;
        if (!oval_row(w, h, y - r.top, a, e))
            continue;
        int x0 = std::max(r.left + a, b.x1), x1 = std::min(r.left + e + 1, b.x2);
        if (x1 <= x0)
            continue;
        wedge_runs(r, y, start, arc, x0, std::min(x1, mid), spans);
        if (odd && mid >= x0 && mid < x1 && angle_in_wedge(centre_angle(r, mid, y), start, arc))
            spans.add(y, mid, mid + 1);
        wedge_runs(r, y, start, arc, std::max(x0, rightStart), x1, spans);
    }
    return spans;
}

SpanBuilder line_spans(Point from, Point to, Point pen, const Box& limit)
{
    int pw = pen.h, ph = pen.v;
    if (pw <= 0 || ph <= 0)
        return {};
    int y0 = from.v, y1 = to.v;
    int top = std::min(y0, y1), bottom = std::max(y0, y1); // rows the line's points lie on
    // Output rows: the pen hangs ph rows below each point.
    long long rowsEnd = (long long)bottom + ph;
    int outTop = std::max(top, limit.y1);
    int outBottom = int(std::min<long long>(rowsEnd, limit.y2));
    if (outBottom <= outTop)
        return {};
    // Points on rows [needTop, needBottom] can reach an output row.
    int needTop = int(std::max<long long>(top, (long long)outTop - ph + 1));
    int needBottom = std::min(bottom, outBottom - 1);
    std::size_t n = std::size_t(needBottom - needTop + 1);
    std::vector<int> lo(n, 1 << 30), hi(n, -(1 << 30));
    bool down = y0 < y1;
    walk_line(from, to, [&](int x, int y) {
        if (y >= needTop && y <= needBottom) {
            std::size_t i = std::size_t(y - needTop);
            lo[i] = std::min(lo[i], x);
            hi[i] = std::max(hi[i], x);
            return true;
        }
        return down ? y < needTop : y > needBottom; // false once past the rows that matter
    });
    // The line's x moves one way only, so over a window of point rows the extremes lie in
    // the window's first or last row.
    SpanBuilder spans;
    for (int yy = outTop; yy < outBottom; ++yy) {
        int a = std::max(needTop, int(std::max<long long>(top, (long long)yy - ph + 1)));
        int b = std::min(needBottom, yy);
        if (b < a)
            continue;
        std::size_t ia = std::size_t(a - needTop), ib = std::size_t(b - needTop);
        int l = std::min(lo[ia], lo[ib]);
        long long rgt = (long long)std::max(hi[ia], hi[ib]) + pw;
        spans.add(yy, std::max(l, limit.x1), int(std::min<long long>(rgt, limit.x2)));
    }
    return spans;
}

// ---- The obvious versions, for the tests -------------------------------------------------

namespace {
    bool store_region(const Region& r, RgnHandle out) { return out && r.store(out); }

    Box box_of(const Rect* limit)
    {
        return limit ? Box { limit->left, limit->top, limit->right, limit->bottom } : kUnlimited;
    }
}

void wedge_pixels(const Rect& r, short start, short arc, const Rect* limit, RgnHandle out)
{
    store_region(wedge_spans(r, start, arc, box_of(limit)).build(), out);
}

void wedge_pixels_reference(const Rect& r, short startIn, short arcIn, RgnHandle out)
{
    int start = startIn, arc = arcIn;
    if (arc < 0) {
        start += arc;
        arc = -arc;
    }
    Region oval = oval_spans(r).build();
    if (arc >= 360 || arc == 0) {
        store_region(arc == 0 ? Region() : oval, out);
        return;
    }
    start %= 360;
    if (start < 0)
        start += 360;
    // Every pixel of the oval, one angle each.
    SpanBuilder spans;
    int n = 0;
    const pixman_box32_t* b = oval.boxes(&n);
    for (int i = 0; i < n; ++i)
        for (int y = b[i].y1; y < b[i].y2; ++y)
            for (int x = b[i].x1; x < b[i].x2; ++x)
                if (angle_in_wedge(centre_angle(r, x, y), start, arc))
                    spans.add(y, x, x + 1);
    store_region(spans.build(), out);
}

void line_pixels(Point from, Point to, Point pen, const Rect* limit, RgnHandle out)
{
    store_region(line_spans(from, to, pen, box_of(limit)).build(), out);
}

void line_pixels_reference(Point from, Point to, Point pen, RgnHandle out)
{
    // The pen stamped at every point of the line.
    int pw = pen.h, ph = pen.v;
    if (pw <= 0 || ph <= 0) {
        store_region(Region(), out);
        return;
    }
    Region all;
    walk_line(from, to, [&](int x, int y) {
        all.unite(Region(x, y, x + pw, y + ph));
        return true;
    });
    store_region(all, out);
}

}
