/*
 * Draws cubics as runs of LineTo from a privately recorded pen; a bare MoveTo or LineTo does not
 * update that record, so a chained curve must follow TrackedLineTo or another curve.
 */
#include "paths/CubicLineSteps.h"

#include <cmath>

namespace {

Point g_trackedPen { 0, 0 };

int side(Point a, Point b) { return int(std::lround(std::hypot(double(b.h - a.h), double(b.v - a.v)))); }

}

void TrackedLineTo(short h, short v)
{
    LineTo(h, v);
    g_trackedPen = { v, h };
}

void DrawCubicCurveTo(Point end, Point c1, Point c2)
{
    Point start = g_trackedPen;
    // Sides of 100, 120 and 100 sum to 320, and 320 >> 6 is 5, giving 18 steps.
    int steps = ((side(start, c1) + side(c1, c2) + side(c2, end)) >> 6) + 13;
    for (int i = 1; i <= steps; ++i) {
        double t = double(i) / steps, u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        double h = a * start.h + b * c1.h + c * c2.h + d * end.h;
        double v = a * start.v + b * c1.v + c * c2.v + d * end.v;
        LineTo(short(std::lround(h)), short(std::lround(v)));
    }
    g_trackedPen = end;
}

void DrawCubicCurve(Point start, Point end, Point control1, Point control2)
{
    MoveTo(start.h, start.v);
    g_trackedPen = start;
    DrawCubicCurveTo(end, control1, control2);
}
