#include "model/EnvelopeTopEdge.h"

#include "platform/core/SafeMath.h"

#include <cmath>
#include <initializer_list>

namespace {

// Re-places p relative to the edge a→b as it lies relative to the edge from→to.
Point carried(Point p, Point from, Point to, Point a, Point b, bool flip)
{
    const double ox = to.h - from.h, oy = to.v - from.v;
    double oldLength = std::hypot(ox, oy);
    const double nx = b.h - a.h, ny = b.v - a.v;
    const double newLength = std::hypot(nx, ny);
    // A zero-length old edge: fraction and distance measured as if it were one point long
    // along the page's horizontal.
    double ux = 1, uy = 0;
    if (oldLength > 0)
        ux = ox / oldLength, uy = oy / oldLength;
    else
        oldLength = 1;
    const double px = p.h - from.h, py = p.v - from.v;
    const double along = (px * ux + py * uy) / oldLength;
    double across = (-px * uy + py * ux) / oldLength;
    if (flip)
        across = -across;
    double vx = 1, vy = 0;
    if (newLength > 0)
        vx = nx / newLength, vy = ny / newLength;
    const double scale = newLength > 0 ? newLength : 1;
    const double h = a.h + (along * vx - across * vy) * scale;
    const double v = a.v + (along * vy + across * vx) * scale;
    return { lv::saturating_trunc<SInt16>(std::round(v)), lv::saturating_trunc<SInt16>(std::round(h)) };
}

} // namespace

void MoveEnvelopeTopEdge(Point* topPt1, Point* topPt2, Point* topCtlPt1, Point* topCtlPt2, Point newLeft,
    Point newRight, Boolean carryControls, Boolean flip)
{
    if (carryControls)
        for (Point* c : { topCtlPt1, topCtlPt2 })
            *c = carried(*c, *topPt1, *topPt2, newLeft, newRight, flip);
    *topPt1 = newLeft;
    *topPt2 = newRight;
}

void MoveDoubleEnvelopeTopEdge(Point* topPt1, Point* topCtlPt1, Point* topCtlPt2, Point* topPt2, Point* topCtlPt1_B,
    Point* topCtlPt2_B, Point* topPt2_B, Point newLeft, Point newRight, Boolean carryControls, Boolean flip)
{
    if (carryControls)
        for (Point* c : { topCtlPt1, topCtlPt2, topPt2, topCtlPt1_B, topCtlPt2_B })
            *c = carried(*c, *topPt1, *topPt2_B, newLeft, newRight, flip);
    *topPt1 = newLeft;
    *topPt2_B = newRight;
}
