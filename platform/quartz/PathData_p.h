// The element list behind CGPath and the context's current path. Private to the
// platform graphics layers.
#pragma once

#include "platform/quartz/CGPath.h"

#include <vector>

namespace lv {

enum class PathOp : UInt8 { Move, Line, Cubic, Close };

struct PathData {
    std::vector<PathOp> ops;
    std::vector<CGPoint> points; // Move/Line: 1, Cubic: 3, Close: 0
    CGPoint start {};            // start of the current subpath
    CGPoint current {};
    bool hasCurrent = false;

    bool empty() const { return ops.empty(); }
    void clear() { *this = PathData(); }
    void move_to(CGPoint p);
    void line_to(CGPoint p);
    void cubic_to(CGPoint c1, CGPoint c2, CGPoint p);
    void quad_to(CGPoint c, CGPoint p);
    void close();
    // An arc as cubics (at most a quarter turn each), mapped through `m`.
    void arc(CGPoint centre, CGFloat radius, CGFloat start, CGFloat end, bool clockwise, const CGAffineTransform& m);
    void append(const PathData& other, const CGAffineTransform& m);
    PathData transformed(const CGAffineTransform& m) const;
    CGRect control_bounds() const;
    CGRect tight_bounds() const;
};

// A polyline per subpath, for containment tests and the stroker. `smooth[i]` marks
// points that lie inside a flattened curve (no real corner there).
struct Polyline {
    std::vector<CGPoint> points;
    std::vector<bool> smooth;
    bool closed = false;
};
std::vector<Polyline> flatten(const PathData& path, CGFloat tolerance);

// Winding test over the flattened path.
bool path_contains(const PathData& path, CGPoint p, bool evenOdd);

struct StrokeStyle {
    CGFloat width = 1;
    CGLineCap cap = kCGLineCapButt;
    CGLineJoin join = kCGLineJoinMiter;
    CGFloat miterLimit = 10;
};
// The outline of the stroke: two offset contours per subpath joined by caps (open
// subpaths) or an outer and an inner contour (closed ones). Fill it non-zero.
PathData stroke_outline(const PathData& path, const StrokeStyle& style);

}

struct CGPath {
    lv::PathData data;
    mutable long retainCount = 1;
};
