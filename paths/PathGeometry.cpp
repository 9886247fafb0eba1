#include "paths/PathGeometry.h"
#include "foundation/PlaneGeometry.h"

namespace {
Fixed wadd(Fixed a, Fixed b) { return Fixed(UInt32(a) + UInt32(b)); }
Fixed wsub(Fixed a, Fixed b) { return Fixed(UInt32(a) - UInt32(b)); }
}

void InterpolateFixedPoint(Fixed v0, Fixed h0, Fixed v1, Fixed h1, MyFixedPoint* result, Fixed t)
{
    result->v = wadd(v0, lv::fixed_product(wsub(v1, v0), t));
    result->h = wadd(h0, lv::fixed_product(wsub(h1, h0), t));
}

void ControlPointsAlongSegment(Point a, Point b, Point* nearA, Point* nearB)
{
    InterpolatePoint(a, b, nearA, 2761, 10000);
    InterpolatePoint(b, a, nearB, 2761, 10000);
}

void PerpendicularFixedPoints(MyFixedPoint* first, MyFixedPoint* second, MyFixedPoint a, MyFixedPoint b,
    MyFixedPoint center)
{
    Fixed dh = wsub(b.h, a.h), dv = wsub(b.v, a.v);
    *first = { wsub(center.v, dh), wadd(center.h, dv) };
    *second = { wadd(center.v, dh), wsub(center.h, dv) };
}

Boolean IsFixedRectEmpty(const MyFixedRect* r) { return r->top >= r->bottom || r->left >= r->right; }
