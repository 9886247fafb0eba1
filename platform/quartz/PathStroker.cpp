// The stroker behind CGContextReplacePathWithStrokedPath and
// CGPathCreateCopyByStrokingPath. Curves are flattened finely, then each subpath's
// polyline is offset by half the line width on both sides. Outer corners get the
// join, inner corners pass through the corner point (so the non-zero fill of the
// outline covers exactly the stroke); round joins and caps are emitted as cubic arcs.
#include "platform/quartz/PathData_p.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lv {

namespace {

struct Vec {
    CGFloat x, y;
};
Vec sub(CGPoint a, CGPoint b) { return { a.x - b.x, a.y - b.y }; }
CGPoint add(CGPoint p, Vec v, CGFloat k = 1) { return { p.x + v.x * k, p.y + v.y * k }; }
CGFloat cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
Vec unit(Vec v)
{
    CGFloat l = std::hypot(v.x, v.y);
    return { v.x / l, v.y / l };
}
Vec left_normal(Vec d) { return { -d.y, d.x }; }

// Drops repeated points (zero-length segments have no direction).
void remove_duplicates(Polyline& line)
{
    Polyline out;
    out.closed = line.closed;
    for (size_t i = 0; i < line.points.size(); ++i) {
        if (!out.points.empty() && std::hypot(line.points[i].x - out.points.back().x, line.points[i].y - out.points.back().y) < 1e-9)
            continue;
        out.points.push_back(line.points[i]);
        out.smooth.push_back(line.smooth[i]);
    }
    if (out.closed && out.points.size() > 1
        && std::hypot(out.points.front().x - out.points.back().x, out.points.front().y - out.points.back().y) < 1e-9) {
        out.points.pop_back();
        out.smooth.pop_back();
    }
    line = std::move(out);
}

class Stroker {
public:
    Stroker(const StrokeStyle& style, PathData& out)
        : m_hw(std::abs(style.width) / 2)
        , m_style(style)
        , m_out(out)
    {
    }

    void stroke(Polyline line)
    {
        remove_duplicates(line);
        if (line.points.empty() || m_hw == 0)
            return;
        if (line.points.size() == 1) {
            dot(line.points[0]);
            return;
        }
        if (line.closed && line.points.size() >= 3) {
            closed_side(line.points, line.smooth);
            std::vector<CGPoint> rp(line.points.rbegin(), line.points.rend());
            std::vector<bool> rs(line.smooth.rbegin(), line.smooth.rend());
            closed_side(rp, rs);
            return;
        }
        if (line.closed)
            line.points.push_back(line.points.front()), line.smooth.push_back(false);
        open_outline(line.points, line.smooth);
    }

private:
    // Arc of radius hw around c from direction `from` to direction `to`, turning the
    // short way in the sense given by `clockwise` (continues the current subpath).
    void arc(CGPoint c, Vec from, Vec to, bool clockwise)
    {
        CGFloat a0 = std::atan2(from.y, from.x), a1 = std::atan2(to.y, to.x);
        m_out.arc(c, m_hw, a0, a1, clockwise, CGAffineTransformIdentity);
    }

    // The join on the outer side at corner p between directions d0 and d1. The path
    // is at p + hw * n0 and ends at p + hw * n1 (n = left normals for this side).
    void join(CGPoint p, Vec d0, Vec d1, bool smooth)
    {
        Vec n0 = left_normal(d0), n1 = left_normal(d1);
        CGFloat turn = cross(d0, d1);
        CGPoint a = add(p, n0, m_hw), b = add(p, n1, m_hw);
        if (turn > 0) {
            // Left side is inside: pass through the corner.
            m_out.line_to(a);
            m_out.line_to(p);
            m_out.line_to(b);
            return;
        }
        m_out.line_to(a);
        if (smooth || std::abs(turn) < 1e-12) {
            m_out.line_to(b);
            return;
        }
        switch (m_style.join) {
        case kCGLineJoinRound:
            arc(p, n0, n1, true);
            break;
        case kCGLineJoinMiter: {
            CGFloat cosTheta = std::clamp(d0.x * d1.x + d0.y * d1.y, -1.0, 1.0);
            CGFloat half = (std::numbers::pi - std::acos(cosTheta)) / 2; // half the inner angle
            CGFloat ratio = 1 / std::sin(half);
            if (ratio <= m_style.miterLimit) {
                Vec bis = unit({ n0.x + n1.x, n0.y + n1.y });
                m_out.line_to(add(p, bis, m_hw * ratio));
            }
            m_out.line_to(b);
            break;
        }
        default:
            m_out.line_to(b);
            break;
        }
    }

    void cap(CGPoint p, Vec d)
    {
        // From the left offset to the right offset at the end p of direction d.
        Vec n = left_normal(d);
        switch (m_style.cap) {
        case kCGLineCapRound:
            arc(p, n, { -n.x, -n.y }, true);
            break;
        case kCGLineCapSquare:
            m_out.line_to(add(add(p, n, m_hw), d, m_hw));
            m_out.line_to(add(add(p, n, -m_hw), d, m_hw));
            m_out.line_to(add(p, n, -m_hw));
            break;
        default:
            m_out.line_to(add(p, n, -m_hw));
            break;
        }
    }

    // One side, walking the points forward; the path continues from wherever it is.
    void side(const std::vector<CGPoint>& pts, const std::vector<bool>& smooth)
    {
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            join(pts[i], unit(sub(pts[i], pts[i - 1])), unit(sub(pts[i + 1], pts[i])), smooth[i]);
        Vec last = unit(sub(pts.back(), pts[pts.size() - 2]));
        m_out.line_to(add(pts.back(), left_normal(last), m_hw));
    }

    void open_outline(const std::vector<CGPoint>& pts, const std::vector<bool>& smooth)
    {
        Vec first = unit(sub(pts[1], pts[0]));
        m_out.move_to(add(pts[0], left_normal(first), m_hw));
        side(pts, smooth);
        cap(pts.back(), unit(sub(pts.back(), pts[pts.size() - 2])));
        std::vector<CGPoint> rp(pts.rbegin(), pts.rend());
        std::vector<bool> rs(smooth.rbegin(), smooth.rend());
        side(rp, rs);
        cap(pts.front(), { -first.x, -first.y });
        m_out.close();
    }

    void closed_side(const std::vector<CGPoint>& pts, const std::vector<bool>& smooth)
    {
        size_t n = pts.size();
        auto dir = [&](size_t i) { return unit(sub(pts[(i + 1) % n], pts[i])); };
        m_out.move_to(add(pts[0], left_normal(dir(0)), m_hw));
        for (size_t i = 1; i <= n; ++i)
            join(pts[i % n], dir(i - 1), dir(i % n), smooth[i % n]);
        m_out.close();
    }

    void dot(CGPoint p)
    {
        // A zero-length subpath shows only with round or square caps.
        if (m_style.cap == kCGLineCapRound) {
            m_out.arc(p, m_hw, 0, 2 * std::numbers::pi, false, CGAffineTransformIdentity);
            m_out.close();
        } else if (m_style.cap == kCGLineCapSquare) {
            m_out.move_to({ p.x - m_hw, p.y - m_hw });
            m_out.line_to({ p.x + m_hw, p.y - m_hw });
            m_out.line_to({ p.x + m_hw, p.y + m_hw });
            m_out.line_to({ p.x - m_hw, p.y + m_hw });
            m_out.close();
        }
    }

    CGFloat m_hw;
    StrokeStyle m_style;
    PathData& m_out;
};

}

PathData stroke_outline(const PathData& path, const StrokeStyle& style)
{
    PathData out;
    if (!std::isfinite(style.width))
        return out;
    CGFloat tolerance = std::max(0.001, std::abs(style.width) * 0.002);
    CGRect b = path.control_bounds();
    if (!CGRectIsNull(b))
        tolerance = std::max(tolerance, 1e-5 * std::max(b.size.width, b.size.height));
    Stroker stroker(style, out);
    for (auto& line : flatten(path, tolerance))
        stroker.stroke(line);
    return out;
}

}
