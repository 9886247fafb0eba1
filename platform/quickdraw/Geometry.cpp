// Points and rectangles: 16-bit coordinates, half-open rectangles, truncating mapping.
#include "platform/quickdraw/Quickdraw.h"

#include "platform/core/SafeMath.h"

#include <algorithm>
#include <cmath>

void SetPt(Point* pt, short h, short v)
{
    pt->h = h;
    pt->v = v;
}

Boolean EqualPt(Point a, Point b) { return a.h == b.h && a.v == b.v; }

void AddPt(Point src, Point* dst)
{
    // The sum is taken in int and cut back to 16 bits, so it wraps past the limits: 32767 + 1
    // becomes −32768.
    dst->h = SInt16(dst->h + src.h);
    dst->v = SInt16(dst->v + src.v);
}

void SubPt(Point src, Point* dst)
{
    dst->h = SInt16(dst->h - src.h);
    dst->v = SInt16(dst->v - src.v);
}

// The arguments come left, top, right, bottom, but the Rect fields are stored top, left, bottom,
// right.
void SetRect(Rect* r, short left, short top, short right, short bottom) { *r = { top, left, bottom, right }; }

void OffsetRect(Rect* r, short dh, short dv)
{
    r->left = SInt16(r->left + dh);
    r->right = SInt16(r->right + dh);
    r->top = SInt16(r->top + dv);
    r->bottom = SInt16(r->bottom + dv);
}

void InsetRect(Rect* r, short dh, short dv)
{
    r->left = SInt16(r->left + dh);
    r->right = SInt16(r->right - dh);
    r->top = SInt16(r->top + dv);
    r->bottom = SInt16(r->bottom - dv);
    // An inset that uses up the width or height gives the zero rectangle: 10..20 inset by 5 leaves
    // 15..15. Negative insets grow the rectangle instead.
    if (r->left >= r->right || r->top >= r->bottom)
        *r = { 0, 0, 0, 0 };
}

Boolean SectRect(const Rect* a, const Rect* b, Rect* dst)
{
    // Built in a local first, so dst may be the same rectangle as a or b.
    Rect r = { std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom),
        std::min(a->right, b->right) };
    // Rectangles that only touch do not intersect: 0..10 and 10..20 give left 10 and right 10.
    if (r.left >= r.right || r.top >= r.bottom) {
        *dst = { 0, 0, 0, 0 };
        return false;
    }
    *dst = r;
    return true;
}

void UnionRect(const Rect* a, const Rect* b, Rect* dst)
{
    // Empty inputs are not skipped: a zero rectangle joined with 10..20 gives 0..20.
    Rect r = { std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom),
        std::max(a->right, b->right) };
    *dst = r;
}

Boolean EqualRect(const Rect* a, const Rect* b)
{
    return a->top == b->top && a->left == b->left && a->bottom == b->bottom && a->right == b->right;
}

Boolean EmptyRect(const Rect* r) { return r->left >= r->right || r->top >= r->bottom; }

Boolean PtInRect(Point pt, const Rect* r) { return pt.h >= r->left && pt.h < r->right && pt.v >= r->top && pt.v < r->bottom; }

void Pt2Rect(Point a, Point b, Rect* dst)
{
    *dst = { std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h) };
}

void PtToAngle(const Rect* r, Point pt, short* angle)
{
    // Angles are relative to the rectangle: 45° points at its bottom-right corner.
    double w = std::max(1, r->right - r->left), h = std::max(1, r->bottom - r->top);
    // Dividing by width and height puts the corners on the diagonals whatever the shape of the
    // rectangle.
    double dx = (pt.h - (r->left + r->right) / 2.0) / w;
    double dy = (pt.v - (r->top + r->bottom) / 2.0) / h;
    // With −dy as the second argument, 0° is straight up and angles grow clockwise.
    double deg = std::atan2(dx, -dy) * 180.0 / M_PI;
    // atan2 gives −180 to 180, so straight left comes out as −90 and becomes 270. The remainder
    // below turns a rounded 360 into 0.
    if (deg < 0)
        deg += 360.0;
    *angle = SInt16(int(std::lround(deg)) % 360);
}

namespace {
SInt16 map_coord(int v, int s0, int s1, int d0, int d1)
{
    long long sw = s1 - s0, dw = d1 - d0;
    // Scales the offset from the source edge: 5 in 0..10 mapped to 0..5 is 5 * 5 / 10, cut to 2.
    // An empty source makes sw zero, which is left to safe_div.
    long long num = (long long)(v - s0) * dw;
    return SInt16(d0 + lv::safe_div<long long>(num, sw));
}
}

void MapPt(Point* pt, const Rect* s, const Rect* d)
{
    pt->h = map_coord(pt->h, s->left, s->right, d->left, d->right);
    pt->v = map_coord(pt->v, s->top, s->bottom, d->top, d->bottom);
}

void MapRect(Rect* r, const Rect* s, const Rect* d)
{
    Point tl { r->top, r->left }, br { r->bottom, r->right };
    MapPt(&tl, s, d);
    MapPt(&br, s, d);
    *r = { tl.v, tl.h, br.v, br.h };
}
