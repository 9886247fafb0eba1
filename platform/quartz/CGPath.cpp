/*
 * Stores a path as a list of operations beside a flat list of points, and builds, measures,
 * flattens and hit-tests it. Move and Line take one point, Cubic three and Close none, so every
 * reader walks the operations with its own index into the points. The PathData builders keep each
 * subpath starting with a Move, which the readers rely on. The CGPath functions below are
 * null-tolerant wrappers that apply the caller's transform as points are added, so stored points
 * are already transformed.
 */
#include "platform/quartz/PathData_p.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lv {

namespace {

// Weights the four points by the Bernstein polynomials: t = 0 gives p0 and t = 1 gives p3.
CGPoint cubic_at(CGPoint p0, CGPoint p1, CGPoint p2, CGPoint p3, CGFloat t)
{
    CGFloat u = 1 - t;
    CGFloat a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return { a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y };
}

// Roots in (0, 1) of the derivative of one coordinate of a cubic.
int cubic_extrema(CGFloat p0, CGFloat p1, CGFloat p2, CGFloat p3, CGFloat roots[2])
{
    // These are the coefficients of a third of the derivative, a*t*t + b*t + c, which has the same
    // roots. For 0, 1, 1, 0 they are a = 0, b = -2 and c = 1, with the root at 0.5.
    CGFloat a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    int n = 0;
    // The ends are left out because the caller adds the end points itself.
    auto keep = [&](CGFloat t) {
        if (t > 0 && t < 1)
            roots[n++] = t;
    };
    // With a near zero the quadratic formula would divide by almost nothing, so the linear
    // equation is solved instead. If b is near zero too, the derivative is constant and there is
    // no turning point to find.
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12)
            keep(-c / b);
        return n;
    }
    CGFloat disc = b * b - 4 * a * c;
    if (disc < 0)
        return 0;
    CGFloat s = std::sqrt(disc);
    keep((-b + s) / (2 * a));
    keep((-b - s) / (2 * a));
    return n;
}

// Starts inside out, so the first point sets all four sides and a box that got no point is still
// recognisable by x0 > x1. A single point gives a rect of zero size, not CGRectNull.
struct Bounds {
    CGFloat x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(CGPoint p)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    CGRect rect() const { return x0 > x1 ? CGRectNull : CGRectMake(x0, y0, x1 - x0, y1 - y0); }
};

}

void PathData::move_to(CGPoint p)
{
    // Consecutive moves collapse, as in Quartz.
    if (!ops.empty() && ops.back() == PathOp::Move)
        points.back() = p;
    else {
        ops.push_back(PathOp::Move);
        points.push_back(p);
    }
    // The start is kept apart from the current point because close() returns to it.
    start = current = p;
    hasCurrent = true;
}

void PathData::line_to(CGPoint p)
{
    if (!hasCurrent)
        return;
    // After a Close the pen is back at the subpath's start. Drawing on from there needs a Move of
    // its own, or flatten() would add the new points to the closed polyline.
    if (!ops.empty() && ops.back() == PathOp::Close)
        move_to(start);
    ops.push_back(PathOp::Line);
    points.push_back(p);
    current = p;
}

void PathData::cubic_to(CGPoint c1, CGPoint c2, CGPoint p)
{
    if (!hasCurrent)
        return;
    if (!ops.empty() && ops.back() == PathOp::Close)
        move_to(start);
    ops.push_back(PathOp::Cubic);
    points.insert(points.end(), { c1, c2, p });
    current = p;
}

void PathData::quad_to(CGPoint c, CGPoint p)
{
    // Raises the quadratic to an equal cubic by putting each control point two thirds of the way
    // from an end to c. With 0, 3 and 6 along one axis the controls fall at 2 and 4.
    CGPoint p0 = current;
    cubic_to({ p0.x + 2.0 / 3 * (c.x - p0.x), p0.y + 2.0 / 3 * (c.y - p0.y) },
        { p.x + 2.0 / 3 * (c.x - p.x), p.y + 2.0 / 3 * (c.y - p.y) }, p);
}

void PathData::close()
{
    // A second Close in a row adds nothing. The path keeps a current point after closing, so a
    // later line can carry on from the start.
    if (!hasCurrent || ops.empty() || ops.back() == PathOp::Close)
        return;
    ops.push_back(PathOp::Close);
    current = start;
}

void PathData::arc(CGPoint c, CGFloat r, CGFloat a0, CGFloat a1, bool clockwise, const CGAffineTransform& m)
{
    constexpr CGFloat two_pi = 2 * std::numbers::pi;
    if (!std::isfinite(a0) || !std::isfinite(a1) || !std::isfinite(r))
        return;
    // Whole turns are added only when the end lies on the wrong side for the direction.
    // Counter-clockwise from 3*pi/2 to 0 the end becomes 2*pi, a quarter turn; clockwise from 0 to
    // pi/2 it becomes -3*pi/2, three quarters. Angles already in order are kept, even beyond one
    // turn.
    if (!clockwise) {
        if (a1 < a0)
            a1 += std::ceil((a0 - a1) / two_pi) * two_pi;
    } else if (a1 > a0) {
        a1 -= std::ceil((a1 - a0) / two_pi) * two_pi;
    }
    CGFloat sweep = a1 - a0;
    // Points are worked out on the plain circle and transformed last, so m may turn the arc into
    // an ellipse.
    auto at = [&](CGFloat x, CGFloat y) { return CGPointApplyAffineTransform({ c.x + r * x, c.y + r * y }, m); };
    CGPoint first = at(std::cos(a0), std::sin(a0));
    // An arc on an existing subpath is joined to it by a straight line, which is skipped when the
    // pen is already within 1e-9 of the arc's start. After a Close the line is always added, so
    // that line_to() opens the new subpath.
    if (!hasCurrent)
        move_to(first);
    else if (std::hypot(first.x - current.x, first.y - current.y) > 1e-9 || ops.back() == PathOp::Close)
        line_to(first);
    // One cubic covers at most a quarter turn. The 1e-9 keeps rounding from adding a piece: a
    // sweep of pi gives 2, not 3. A sweep of zero still gives one piece.
    int n = std::max(1, int(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    n = std::min(n, 1024);
    CGFloat step = sweep / n;
    // Length of the control arms for a unit circle; a quarter turn gives about 0.5523. A clockwise
    // step is negative and so is k, which keeps the arms pointing along the direction of travel.
    CGFloat k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        CGFloat a = a0 + step * i, b = a0 + step * (i + 1);
        CGFloat ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        cubic_to(at(ca - k * sa, sa + k * ca), at(cb + k * sb, sb - k * cb), at(cb, sb));
    }
}

void PathData::append(const PathData& other, const CGAffineTransform& m)
{
    size_t k = 0;
    // Replays the operations through the builders, so a leading Move replaces a trailing one here.
    // The other path must not be this object, because the loop reads its lists while the builders
    // grow ours.
    for (PathOp op : other.ops) {
        switch (op) {
        case PathOp::Move:
            move_to(CGPointApplyAffineTransform(other.points[k++], m));
            break;
        case PathOp::Line:
            line_to(CGPointApplyAffineTransform(other.points[k++], m));
            break;
        case PathOp::Cubic: {
            CGPoint a = CGPointApplyAffineTransform(other.points[k], m);
            CGPoint b = CGPointApplyAffineTransform(other.points[k + 1], m);
            CGPoint p = CGPointApplyAffineTransform(other.points[k + 2], m);
            cubic_to(a, b, p);
            k += 3;
            break;
        }
        case PathOp::Close:
            close();
            break;
        }
    }
}

PathData PathData::transformed(const CGAffineTransform& m) const
{
    PathData out;
    out.append(*this, m);
    return out;
}

CGRect PathData::control_bounds() const
{
    // Control points count too, so the box can be larger than the curve: a cubic with y values 0,
    // 1, 1, 0 gives height 1 here and 0.75 in tight_bounds().
    Bounds b;
    for (auto p : points)
        b.add(p);
    return b.rect();
}

CGRect PathData::tight_bounds() const
{
    Bounds b;
    size_t k = 0;
    CGPoint last {};
    for (PathOp op : ops) {
        switch (op) {
        case PathOp::Move:
        case PathOp::Line:
            last = points[k++];
            b.add(last);
            break;
        case PathOp::Cubic: {
            CGPoint p1 = points[k], p2 = points[k + 1], p3 = points[k + 2];
            // The start is already in the box as the previous end point. Between the ends a curve
            // can reach further only where its x or y turns, so those points are all that need
            // adding.
            b.add(p3);
            CGFloat roots[2];
            int n = cubic_extrema(last.x, p1.x, p2.x, p3.x, roots);
            for (int i = 0; i < n; ++i)
                b.add(cubic_at(last, p1, p2, p3, roots[i]));
            n = cubic_extrema(last.y, p1.y, p2.y, p3.y, roots);
            for (int i = 0; i < n; ++i)
                b.add(cubic_at(last, p1, p2, p3, roots[i]));
            last = p3;
            k += 3;
            break;
        }
        // The closing line runs between points already counted. The next operation is a Move, so
        // last need not return to the start.
        case PathOp::Close:
            break;
        }
    }
    return b.rect();
}

std::vector<Polyline> flatten(const PathData& path, CGFloat tolerance)
{
    std::vector<Polyline> lines;
    size_t k = 0;
    for (PathOp op : path.ops) {
        switch (op) {
        case PathOp::Move:
            lines.push_back({});
            lines.back().points.push_back(path.points[k++]);
            lines.back().smooth.push_back(false);
            break;
        case PathOp::Line:
            lines.back().points.push_back(path.points[k++]);
            lines.back().smooth.push_back(false);
            break;
        case PathOp::Cubic: {
            auto& line = lines.back();
            CGPoint p0 = line.points.back(), p1 = path.points[k], p2 = path.points[k + 1], p3 = path.points[k + 2];
            // The largest second differences measure how far the curve bends away from evenly
            // spaced points on a line.
            CGFloat ddx = std::max(std::abs(p0.x - 2 * p1.x + p2.x), std::abs(p1.x - 2 * p2.x + p3.x));
            CGFloat ddy = std::max(std::abs(p0.y - 2 * p1.y + p2.y), std::abs(p1.y - 2 * p2.y + p3.y));
            CGFloat dd = std::hypot(ddx, ddy);
            // The gap between curve and chords is at most 0.75 * dd / (n * n), solved here for n.
            // With dd = 4 and a tolerance of 0.01 the root of 300 is 17.3, so 18 pieces; a
            // straight, evenly spaced cubic gets 1. The tolerance must be above zero.
            int n = std::clamp(int(std::ceil(std::sqrt(0.75 * dd / tolerance))), 1, 4096);
            for (int i = 1; i <= n; ++i) {
                line.points.push_back(cubic_at(p0, p1, p2, p3, CGFloat(i) / n));
                // Only points inside the curve are marked smooth. Its end may be a real corner
                // with the next segment.
                line.smooth.push_back(i < n);
            }
            k += 3;
            break;
        }
        case PathOp::Close:
            lines.back().closed = true;
            break;
        }
    }
    return lines;
}

bool path_contains(const PathData& path, CGPoint p, bool evenOdd)
{
    int winding = 0, crossings = 0;
    for (auto& line : flatten(path, 0.01)) {
        size_t n = line.points.size();
        for (size_t i = 0; i < n; ++i) {
            // The index wraps to the first point, so an open subpath is tested as if it were
            // closed.
            CGPoint a = line.points[i], b = line.points[(i + 1) % n];
            // Casts a ray to the right of p. Treating a point level with p as below it counts a
            // shared vertex once for an edge passing through, and skips horizontal edges, so the
            // division below never has a zero divisor.
            if ((a.y <= p.y) != (b.y <= p.y)) {
                CGFloat x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
                if (x > p.x) {
                    ++crossings;
                    winding += b.y > a.y ? 1 : -1;
                }
            }
        }
    }
    // Inside two nested squares drawn the same way, both counts are 2: outside by the even-odd
    // rule, inside by the winding rule.
    return evenOdd ? (crossings & 1) : winding != 0;
}

}

using lv::PathData;

namespace {
CGPoint apply(const CGAffineTransform* m, CGFloat x, CGFloat y)
{
    return m ? CGPointApplyAffineTransform({ x, y }, *m) : CGPoint { x, y };
}
const CGAffineTransform& or_identity(const CGAffineTransform* m) { return m ? *m : CGAffineTransformIdentity; }
}

CGMutablePathRef CGPathCreateMutable() { return new CGPath; }

CGPathRef CGPathCreateCopy(CGPathRef path) { return CGPathCreateMutableCopy(path); }

// Copies the contents rather than sharing them, so later edits to either path do not reach the
// other.
CGMutablePathRef CGPathCreateMutableCopy(CGPathRef path)
{
    if (!path)
        return nullptr;
    auto* copy = new CGPath;
    copy->data = path->data;
    return copy;
}

CGPathRef CGPathCreateCopyByTransformingPath(CGPathRef path, const CGAffineTransform* transform)
{
    if (!path)
        return nullptr;
    auto* copy = new CGPath;
    copy->data = path->data.transformed(or_identity(transform));
    return copy;
}

CGPathRef CGPathCreateCopyByStrokingPath(CGPathRef path, const CGAffineTransform* transform, CGFloat lineWidth,
    CGLineCap lineCap, CGLineJoin lineJoin, CGFloat miterLimit)
{
    if (!path)
        return nullptr;
    auto* copy = new CGPath;
    // The stroke is outlined first and transformed afterwards, so the transform scales the line's
    // width as well: width 2 under a threefold scale comes out 6 wide.
    copy->data = lv::stroke_outline(path->data, { lineWidth, lineCap, lineJoin, miterLimit }).transformed(or_identity(transform));
    return copy;
}

CGPathRef CGPathCreateWithRect(CGRect rect, const CGAffineTransform* transform)
{
    auto* p = CGPathCreateMutable();
    CGPathAddRect(p, transform, rect);
    return p;
}

CGPathRef CGPathCreateWithEllipseInRect(CGRect rect, const CGAffineTransform* transform)
{
    auto* p = CGPathCreateMutable();
    CGPathAddEllipseInRect(p, transform, rect);
    return p;
}

CGPathRef CGPathRetain(CGPathRef path)
{
    if (path)
        ++path->retainCount;
    return path;
}

void CGPathRelease(CGPathRef path)
{
    if (path && --path->retainCount == 0)
        delete path;
}

void CGPathMoveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y)
{
    if (path)
        path->data.move_to(apply(m, x, y));
}

// Without a current point nothing is added, because line_to() ignores the call; the curve
// functions below behave the same way.
void CGPathAddLineToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y)
{
    if (path)
        path->data.line_to(apply(m, x, y));
}

void CGPathAddQuadCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cpx, CGFloat cpy, CGFloat x,
    CGFloat y)
{
    if (path)
        path->data.quad_to(apply(m, cpx, cpy), apply(m, x, y));
}

void CGPathAddCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x,
    CGFloat cp2y, CGFloat x, CGFloat y)
{
    if (path)
        path->data.cubic_to(apply(m, cp1x, cp1y), apply(m, cp2x, cp2y), apply(m, x, y));
}

void CGPathCloseSubpath(CGMutablePathRef path)
{
    if (path)
        path->data.close();
}

void CGPathAddRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect r)
{
    if (!path)
        return;
    // The rect is not standardized, so a negative width or height reverses the direction of
    // travel, which matters to the winding rule.
    CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    path->data.move_to(apply(m, x0, y0));
    path->data.line_to(apply(m, x1, y0));
    path->data.line_to(apply(m, x1, y1));
    path->data.line_to(apply(m, x0, y1));
    path->data.close();
}

void CGPathAddRects(CGMutablePathRef path, const CGAffineTransform* m, const CGRect* rects, size_t count)
{
    for (size_t i = 0; rects && i < count; ++i)
        CGPathAddRect(path, m, rects[i]);
}

// The first point starts a new subpath, so the lines are not joined to what the path already
// holds, and the result is left open.
void CGPathAddLines(CGMutablePathRef path, const CGAffineTransform* m, const CGPoint* points, size_t count)
{
    for (size_t i = 0; points && i < count; ++i) {
        if (i == 0)
            CGPathMoveToPoint(path, m, points[i].x, points[i].y);
        else
            CGPathAddLineToPoint(path, m, points[i].x, points[i].y);
    }
}

void CGPathAddEllipseInRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect)
{
    if (!path)
        return;
    rect = CGRectStandardize(rect);
    CGFloat rx = rect.size.width / 2, ry = rect.size.height / 2;
    CGFloat cx = rect.origin.x + rx, cy = rect.origin.y + ry;
    // Four quarter turns counter-clockwise (on a y-up page) from the rightmost point.
    constexpr CGFloat k = 0.5522847498307936;
    auto& d = path->data;
    d.move_to(apply(m, cx + rx, cy));
    // The arms are k times a radius long, the same factor arc() gets for a quarter turn: a radius
    // of 100 puts the control points about 55.2 from the curve's ends.
    d.cubic_to(apply(m, cx + rx, cy + k * ry), apply(m, cx + k * rx, cy + ry), apply(m, cx, cy + ry));
    d.cubic_to(apply(m, cx - k * rx, cy + ry), apply(m, cx - rx, cy + k * ry), apply(m, cx - rx, cy));
    d.cubic_to(apply(m, cx - rx, cy - k * ry), apply(m, cx - k * rx, cy - ry), apply(m, cx, cy - ry));
    d.cubic_to(apply(m, cx + k * rx, cy - ry), apply(m, cx + rx, cy - k * ry), apply(m, cx + rx, cy));
    d.close();
}

void CGPathAddArc(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y, CGFloat radius,
    CGFloat startAngle, CGFloat endAngle, bool clockwise)
{
    if (path)
        path->data.arc({ x, y }, radius, startAngle, endAngle, clockwise, or_identity(m));
}

void CGPathAddRelativeArc(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y, CGFloat radius,
    CGFloat startAngle, CGFloat delta)
{
    if (!path)
        return;
    // A relative arc never wraps: the sweep is exactly delta.
    constexpr CGFloat limit = 2 * std::numbers::pi;
    delta = std::clamp(delta, -limit, limit);
    // Taking the direction from the sign of delta puts the end angle on the right side already, so
    // arc() adds no turns. A delta beyond a full turn has been cut to one above.
    path->data.arc({ x, y }, radius, startAngle, startAngle + delta, delta < 0, or_identity(m));
}

void CGPathAddArcToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2,
    CGFloat radius)
{
    if (!path)
        return;
    auto& d = path->data;
    const CGAffineTransform& t = or_identity(m);
    // With no current point there is no corner to round, so the call only moves to the first
    // point.
    if (!d.hasCurrent) {
        d.move_to(CGPointApplyAffineTransform({ x1, y1 }, t));
        return;
    }
    // The stored current point is already transformed, while the arguments are not. It is taken
    // back to the caller's space, where the corner is a true circle.
    CGPoint p0 = CGPointApplyAffineTransform(d.current, CGAffineTransformInvert(t));
    CGFloat ux = p0.x - x1, uy = p0.y - y1, vx = x2 - x1, vy = y2 - y1;
    CGFloat lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    CGFloat cross = ux * vy - uy * vx;
    // A zero-length side, a radius of zero or less, or sides in one line leave no arc to fit, so a
    // line to the corner is drawn. The cross product is compared with the side lengths to make the
    // test independent of scale.
    if (lu == 0 || lv == 0 || radius <= 0 || std::abs(cross) < 1e-12 * lu * lv) {
        d.line_to(CGPointApplyAffineTransform({ x1, y1 }, t));
        return;
    }
    ux /= lu, uy /= lu, vx /= lv, vy /= lv;
    CGFloat cosTheta = std::clamp(ux * vx + uy * vy, -1.0, 1.0);
    CGFloat half = std::acos(cosTheta) / 2;
    // Distance from the corner to where the circle touches each side. From (0, 0) round (10, 0)
    // towards (10, 10) with radius 5, half is 45 degrees and dist is 5: the touch points are (5,
    // 0) and (10, 5) and the centre is (5, 5).
    CGFloat dist = radius / std::tan(half);
    CGPoint t1 = { x1 + ux * dist, y1 + uy * dist }, t2 = { x1 + vx * dist, y1 + vy * dist };
    CGFloat bx = ux + vx, by = uy + vy, bl = std::hypot(bx, by);
    CGFloat h = radius / std::sin(half);
    CGPoint c = { x1 + bx / bl * h, y1 + by / bl * h };
    // In that example cross is negative and the arc runs counter-clockwise, following the left
    // turn.
    bool clockwise = cross > 0;
    // The path ends at the second touch point; no line to (x2, y2) is added.
    d.line_to(CGPointApplyAffineTransform(t1, t));
    d.arc(c, radius, std::atan2(t1.y - c.y, t1.x - c.x), std::atan2(t2.y - c.y, t2.x - c.x), clockwise, t);
}

void CGPathAddRoundedRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect, CGFloat cw, CGFloat ch)
{
    if (!path)
        return;
    rect = CGRectStandardize(rect);
    // Corners stop at half a side, where opposite arcs meet. Standardizing first keeps the upper
    // bound from being negative.
    cw = std::clamp(cw, 0.0, rect.size.width / 2);
    ch = std::clamp(ch, 0.0, rect.size.height / 2);
    if (cw == 0 || ch == 0) {
        CGPathAddRect(path, m, rect);
        return;
    }
    // Corners are circular arcs scaled to the corner's ellipse.
    CGFloat x0 = rect.origin.x, y0 = rect.origin.y, x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    const CGAffineTransform& t = or_identity(m);
    auto corner = [&](CGFloat cx, CGFloat cy, CGFloat a0) {
        // Scales the unit circle to cw by ch, moves it to the corner's centre and then applies the
        // caller's transform.
        CGAffineTransform s = CGAffineTransformConcat(CGAffineTransformMake(cw, 0, 0, ch, cx, cy), t);
        path->data.arc({ 0, 0 }, 1, a0, a0 + std::numbers::pi / 2, false, s);
    };
    // Starts on the right side just above the lower corner and goes round counter-clockwise. The
    // straight sides are the joining lines arc() draws, and the last corner ends back at this
    // point.
    path->data.move_to(CGPointApplyAffineTransform({ x1, y0 + ch }, t));
    corner(x1 - cw, y1 - ch, 0);
    corner(x0 + cw, y1 - ch, std::numbers::pi / 2);
    corner(x0 + cw, y0 + ch, std::numbers::pi);
    corner(x1 - cw, y0 + ch, 3 * std::numbers::pi / 2);
    path->data.close();
}

void CGPathAddPath(CGMutablePathRef path, const CGAffineTransform* m, CGPathRef other)
{
    // The source is copied first so that a path can be appended to itself.
    if (path && other)
        path->data.append(PathData(other->data), or_identity(m));
}

bool CGPathIsEmpty(CGPathRef path) { return !path || path->data.empty(); }

bool CGPathEqualToPath(CGPathRef a, CGPathRef b)
{
    if (!a || !b)
        return a == b;
    // Compares how the paths were built, not the shapes they cover: the same outline begun at
    // another corner, or left unclosed, is unequal.
    if (a->data.ops != b->data.ops || a->data.points.size() != b->data.points.size())
        return false;
    for (size_t i = 0; i < a->data.points.size(); ++i)
        if (!CGPointEqualToPoint(a->data.points[i], b->data.points[i]))
            return false;
    return true;
}

bool CGPathIsRect(CGPathRef path, CGRect* rect)
{
    using lv::PathOp;
    if (!path)
        return false;
    auto& d = path->data;
    // Four corners are enough, with or without a Close. An outline that ends with a Line back to
    // its start has a fifth operation that is no Close, and is refused.
    bool shape = d.ops.size() >= 4 && d.ops[0] == PathOp::Move && d.ops[1] == PathOp::Line && d.ops[2] == PathOp::Line
        && d.ops[3] == PathOp::Line && (d.ops.size() == 4 || (d.ops.size() == 5 && d.ops[4] == PathOp::Close));
    if (!shape)
        return false;
    auto& p = d.points;
    // The first side may run horizontally or vertically, which covers both directions round the
    // rect. The coordinates must match exactly, so rounding left by a rotation can make the test
    // fail.
    bool axis = (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x)
        || (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y);
    if (axis && rect)
        *rect = CGRectStandardize(CGRectMake(p[0].x, p[0].y, p[2].x - p[0].x, p[2].y - p[0].y));
    return axis;
}

CGPoint CGPathGetCurrentPoint(CGPathRef path) { return path && path->data.hasCurrent ? path->data.current : CGPointZero; }

CGRect CGPathGetBoundingBox(CGPathRef path) { return path ? path->data.control_bounds() : CGRectNull; }

CGRect CGPathGetPathBoundingBox(CGPathRef path) { return path ? path->data.tight_bounds() : CGRectNull; }

bool CGPathContainsPoint(CGPathRef path, const CGAffineTransform* m, CGPoint point, bool eoFill)
{
    if (!path)
        return false;
    // Moving the point back through the transform gives the answer for the transformed path
    // without rebuilding it.
    if (m)
        point = CGPointApplyAffineTransform(point, CGAffineTransformInvert(*m));
    return lv::path_contains(path->data, point, eoFill);
}

void CGPathApply(CGPathRef path, void* info, CGPathApplierFunction function)
{
    using lv::PathOp;
    if (!path || !function)
        return;
    size_t k = 0;
    for (PathOp op : path->data.ops) {
        // The points live only for this one callback, so a function that keeps them has to copy
        // them. Quadratic curves were stored as cubics and are reported as such.
        CGPoint pts[3] = {};
        CGPathElement e { kCGPathElementCloseSubpath, pts };
        switch (op) {
        case PathOp::Move:
            e.type = kCGPathElementMoveToPoint;
            pts[0] = path->data.points[k++];
            break;
        case PathOp::Line:
            e.type = kCGPathElementAddLineToPoint;
            pts[0] = path->data.points[k++];
            break;
        case PathOp::Cubic:
            e.type = kCGPathElementAddCurveToPoint;
            std::copy_n(path->data.points.begin() + long(k), 3, pts);
            k += 3;
            break;
        case PathOp::Close:
            break;
        }
        function(info, &e);
    }
}
