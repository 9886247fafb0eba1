#include "render/ArcBandOutline.h"

#include "paths/PathNodeList.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

struct Centre {
    double x, y;
};

void node(double x, double y, UInt16 kind)
{
    AppendPathNode(X2Fix(x), X2Fix(y), kind, false);
}

// Arc of radius r from angle a0 to a1 (degrees, clockwise on the screen from 3 o'clock),
// from the current point at a0, in pieces of at most 90 degrees.
void append_arc(Centre c, double r, double a0, double a1)
{
    double sweep = a1 - a0;
    int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)));
    double step = sweep / pieces;
    for (int k = 0; k < pieces; ++k) {
        double s = (a0 + step * k) * kPi / 180.0;
        double e = (a0 + step * (k + 1)) * kPi / 180.0;
        double kappa = 4.0 / 3.0 * std::tan((e - s) / 4.0) * r;
        node(c.x + r * std::cos(s) - kappa * std::sin(s), c.y + r * std::sin(s) + kappa * std::cos(s), kPathControl1);
        node(c.x + r * std::cos(e) + kappa * std::sin(e), c.y + r * std::sin(e) - kappa * std::cos(e), kPathControl2);
        node(c.x + r * std::cos(e), c.y + r * std::sin(e), kPathCurveEnd);
    }
}

void circle(Centre c, double r, bool reversed)
{
    double a0 = reversed ? 360.0 : 0.0, a1 = reversed ? 0.0 : 360.0;
    node(c.x + r, c.y, kPathMove);
    append_arc(c, r, a0, a1);
    node(c.x + r, c.y, kPathClose);
}

}

void AppendArcBandOutline(const DistortionRecF* recF, Boolean)
{
    const MyFixedRect& b = recF->boundsF;
    double width = Fix2X(b.right) - Fix2X(b.left);
    Centre c { (Fix2X(b.left) + Fix2X(b.right)) / 2.0, (Fix2X(b.top) + Fix2X(b.bottom)) / 2.0 };
    double outer = width / 2.0;
    double inner = outer - width * recF->arcThickness / 20000.0;
    if (inner < 0)
        inner = 0;
    double start = recF->arcStartAngle - 90.0;
    double end = start + recF->arcExtent;
    if (recF->arcExtent >= 360) {
        circle(c, outer, false);
        if (inner > 0)
            circle(c, inner, true);
        return;
    }
    double a0 = recF->arcReversed ? start : end;
    double a1 = recF->arcReversed ? end : start;
    auto at = [&](double r, double deg) {
        double a = deg * kPi / 180.0;
        return Centre { c.x + r * std::cos(a), c.y + r * std::sin(a) };
    };
    Centre p = at(outer, a0);
    node(p.x, p.y, kPathMove);
    append_arc(c, outer, a0, a1);
    Centre q = at(inner, a1);
    node(q.x, q.y, kPathLine);
    if (inner > 0)
        append_arc(c, inner, a1, a0);
    node(p.x, p.y, kPathClose);
}
