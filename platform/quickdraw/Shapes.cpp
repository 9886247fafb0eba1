// Shapes as pixel sets: QuickDraw's oval, round-rect, wedge and line rasterisation in
// integer arithmetic (wedge angles in double, rounded to micro-degrees).
#include "platform/quickdraw/QDInternal_p.h"

#include <algorithm>
#include <cmath>

namespace lv {

namespace {
    using i128 = __int128;

    // For an oval w×h: on row j, the pixel columns [xmin, xmax] whose centres lie inside
    // or on the inscribed ellipse: (2x+1−w)²·h² + (2j+1−h)²·w² ≤ w²·h². False when none.
    bool oval_row(int w, int h, int j, int& xmin, int& xmax)
    {
        i128 W = w, H = h;
        i128 dy = 2 * j + 1 - h;
        i128 lim = W * W * (H * H - dy * dy); // k²·h² ≤ lim, k = |2x+1−w|
        if (lim < 0)
            return false;
        i128 h2 = H * H;
        long long k = (long long)std::sqrt((long double)lim / (long double)h2);
        while (k > 0 && i128(k) * k * h2 > lim)
            --k;
        while (i128(k + 1) * (k + 1) * h2 <= lim)
            ++k;
        if (((k - (w - 1)) & 1) != 0)
            --k;
        if (k < 0)
            return false;
        xmin = int((w - 1 - k) / 2);
        xmax = int((w - 1 + k) / 2);
        return true;
    }

    double centre_angle(const Rect& r, int x, int y)
    {
        double w = r.right - r.left, h = r.bottom - r.top;
        double nx = (2.0 * (x - r.left) + 1.0 - w) / w;
        double ny = (2.0 * (y - r.top) + 1.0 - h) / h;
        double deg = std::atan2(nx, -ny) * 180.0 / M_PI;
        if (deg < 0)
            deg += 360.0;
        deg = std::round(deg * 1e6) / 1e6;
        return deg >= 360.0 ? deg - 360.0 : deg;
    }
}

Region oval_region(const Rect& r)
{
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return Region();
    SpanBuilder spans;
    for (int j = 0; j < h; ++j) {
        int a, b;
        if (oval_row(w, h, j, a, b))
            spans.add(r.top + j, r.left + a, r.left + b + 1);
    }
    return spans.build();
}

Region round_rect_region(const Rect& r, int ow, int oh)
{
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return Region();
    ow = std::min(ow, w);
    oh = std::min(oh, h);
    if (ow <= 0 || oh <= 0)
        return Region(r);
    SpanBuilder spans;
    for (int rr = 0; rr < h; ++rr) {
        int j = -1;
        if (rr < oh / 2)
            j = rr;
        else if (rr >= h - oh / 2)
            j = oh - (h - rr);
        int inset = 0;
        if (j >= 0) {
            int a, b;
            if (!oval_row(ow, oh, j, a, b))
                continue;
            inset = a;
        }
        spans.add(r.top + rr, r.left + inset, r.right - inset);
    }
    return spans.build();
}

Region wedge_region(const Rect& r, int start, int arc)
{
    if (arc < 0) {
        start += arc;
        arc = -arc;
    }
    Region oval = oval_region(r);
    if (arc >= 360)
        return oval;
    if (arc == 0)
        return Region();
    start %= 360;
    if (start < 0)
        start += 360;
    SpanBuilder spans;
    int n = 0;
    const pixman_box32_t* b = oval.boxes(&n);
    for (int i = 0; i < n; ++i)
        for (int y = b[i].y1; y < b[i].y2; ++y) {
            int run = -1;
            for (int x = b[i].x1; x <= b[i].x2; ++x) {
                bool in = false;
                if (x < b[i].x2) {
                    double a = centre_angle(r, x, y) - start;
                    if (a < 0)
                        a += 360.0;
                    in = a < arc;
                }
                if (in && run < 0)
                    run = x;
                if (!in && run >= 0) {
                    spans.add(y, run, x);
                    run = -1;
                }
            }
        }
    return spans.build();
}

Region line_region(Point from, Point to, Point pen)
{
    int pw = pen.h, ph = pen.v;
    if (pw <= 0 || ph <= 0)
        return Region();
    int x0 = from.h, y0 = from.v, x1 = to.h, y1 = to.v;
    int top = std::min(y0, y1);
    int rows = std::abs(y1 - y0) + ph;
    std::vector<int> lo(std::size_t(rows), 1 << 30), hi(std::size_t(rows), -(1 << 30));
    auto plot = [&](int x, int y) {
        for (int k = 0; k < ph; ++k) {
            std::size_t i = std::size_t(y + k - top);
            lo[i] = std::min(lo[i], x);
            hi[i] = std::max(hi[i], x + pw);
        }
    };
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx - dy;
    int x = x0, y = y0;
    for (;;) {
        plot(x, y);
        if (x == x1 && y == y1)
            break;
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
    SpanBuilder spans;
    for (int i = 0; i < rows; ++i)
        spans.add(top + i, lo[std::size_t(i)], hi[std::size_t(i)]);
    return spans.build();
}

}
