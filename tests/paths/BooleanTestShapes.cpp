/*
 * Builds sample paths, runs them through the path boolean engine and judges the results by
 * sampling points. Shapes are plain node lists in double coordinates; they reach the engine
 * through the global working path list, and results are read back from that same list, so a load,
 * operand or build step must not be interleaved with other users of it. The checks don't rely on
 * the engine: they flatten the curves to polygons and compare winding numbers on a grid with what
 * set logic predicts. A picture of operands and results can be written for looking at by eye.
 */
#include "BooleanTestShapes.h"

#include "model/CurrentObject.h"
#include "paths/BooleanEngine.h"
#include "paths/GlyphOutlines.h"
#include "paths/PathNodeList.h"
#include "platform/fonts/FontRegistry.h"
#include "support/ImagePredicate.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace lv::test {

namespace {

// Handle length, as a fraction of the radius, that makes one cubic approximate a quarter circle.
constexpr double kKappa = 0.5522847498;

using Poly = std::vector<std::pair<double, double>>;

// Flattens a shape finely (every cubic in 96 chords), one polygon per subpath.
std::vector<Poly> flatten(const Shape& s)
{
    std::vector<Poly> out;
    double cx = 0, cy = 0, c1x = 0, c1y = 0, c2x = 0, c2y = 0;
    for (const ShapeNode& n : s) {
        switch (n.kind) {
        case kPathMove:
            out.push_back({ { n.x, n.y } });
            cx = n.x, cy = n.y;
            break;
        case kPathLine:
            // Points that arrive before the first move have no polygon to join and are dropped,
            // though the current point still advances.
            if (!out.empty())
                out.back().emplace_back(n.x, n.y);
            cx = n.x, cy = n.y;
            break;
        case kPathControl1: c1x = n.x, c1y = n.y; break;
        case kPathControl2: c2x = n.x, c2y = n.y; break;
        case kPathCurveEnd:
            // Starts at k = 1 because the curve's start point is already in the polygon from the
            // preceding node; k = 96 gives t = 1 and lands on the end point.
            for (int k = 1; k <= 96; ++k) {
                const double t = k / 96.0, u = 1 - t;
                if (!out.empty())
                    out.back().emplace_back(u * u * u * cx + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * n.x,
                        u * u * u * cy + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * n.y);
            }
            cx = n.x, cy = n.y;
            break;
        // A close node adds no point: the code that walks these polygons joins the last point to
        // the first through the modulo index.
        default: break;
        }
    }
    return out;
}

// Sums signed crossings of a ray running from the point towards larger x. In the unit square
// (0,0), (1,0), (1,1), (0,1), the point (0.5, 0.5) is crossed only by the edge at x = 1, where the
// cross product is 0.5, so the result is 1; the reverse order gives -1.
int winding(const std::vector<Poly>& polys, double px, double py)
{
    int w = 0;
    for (const Poly& p : polys) {
        const std::size_t n = p.size();
        for (std::size_t i = 0; i < n; ++i) {
            auto [ax, ay] = p[i];
            auto [bx, by] = p[(i + 1) % n];
            // The lower end of an edge counts and the upper end doesn't, so a ray passing exactly
            // through a shared vertex isn't counted twice, and horizontal edges never count.
            if (ay <= py) {
                if (by > py && (bx - ax) * (py - ay) - (px - ax) * (by - ay) > 0)
                    ++w;
            } else if (by <= py && (bx - ax) * (py - ay) - (px - ax) * (by - ay) < 0) {
                --w;
            }
        }
    }
    return w;
}

// Returns the squared distance, so callers compare it with a squared tolerance and avoid a square
// root.
double seg_dist2(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    // Zero-length edges do occur, for instance when a path repeats its start point before closing;
    // t = 0 then measures to that point instead of dividing by zero.
    double t = l2 == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / l2;
    t = std::clamp(t, 0.0, 1.0);
    const double qx = ax + t * dx - px, qy = ay + t * dy - py;
    return qx * qx + qy * qy;
}

// For each sample row, the samples lying within `margin` of a boundary.
std::vector<char> near_boundary(const std::vector<Poly>& polys, double x0, double y0, double step, int samples,
    double margin)
{
    std::vector<char> near(std::size_t(samples) * samples, 0);
    for (const Poly& p : polys) {
        const std::size_t n = p.size();
        for (std::size_t i = 0; i < n; ++i) {
            auto [ax, ay] = p[i];
            auto [bx, by] = p[(i + 1) % n];
            // Inverts the sample centre formula x0 + (c + 0.5) * step, then rounds outwards and
            // clips to the grid. With x0 = 0, step 1 and margin 0.5, an edge spanning x from 3 to
            // 5 gives columns 2 to 5, and only those get the exact distance test.
            const int c0 = std::max(0, int(std::floor((std::min(ax, bx) - margin - x0) / step - 0.5)));
            const int c1 = std::min(samples - 1, int(std::ceil((std::max(ax, bx) + margin - x0) / step - 0.5)));
            const int r0 = std::max(0, int(std::floor((std::min(ay, by) - margin - y0) / step - 0.5)));
            const int r1 = std::min(samples - 1, int(std::ceil((std::max(ay, by) + margin - y0) / step - 0.5)));
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    const double px = x0 + (c + 0.5) * step, py = y0 + (r + 0.5) * step;
                    if (seg_dist2(px, py, ax, ay, bx, by) <= margin * margin)
                        near[std::size_t(r) * samples + c] = 1;
                }
        }
    }
    return near;
}

bool expected_inside(BoolOp op, bool a, bool b)
{
    switch (op) {
    case BoolOp::Union: return a || b;
    case BoolOp::Intersection: return a && b;
    case BoolOp::Difference: return a && !b;
    case BoolOp::Exclusion: return a != b;
    }
    return false;
}

} // namespace

// The direction is as seen with y growing downwards, as on the contact sheet; clockwise gives
// winding +1 inside and the other order -1, which matters when rectangles are nested to make
// holes.
Shape rect_shape_pts(double x0, double y0, double x1, double y1, bool clockwise)
{
    if (clockwise)
        return { { kPathMove, x0, y0 }, { kPathLine, x1, y0 }, { kPathLine, x1, y1 }, { kPathLine, x0, y1 },
            { kPathLine, x0, y0 }, { kPathClose, x0, y0 } };
    return { { kPathMove, x0, y0 }, { kPathLine, x0, y1 }, { kPathLine, x1, y1 }, { kPathLine, x1, y0 },
        { kPathLine, x0, y0 }, { kPathClose, x0, y0 } };
}

Shape oval_shape(double cx, double cy, double rx, double ry)
{
    const double kx = rx * kKappa, ky = ry * kKappa;
    return { { kPathMove, cx + rx, cy }, { kPathControl1, cx + rx, cy + ky }, { kPathControl2, cx + kx, cy + ry },
        { kPathCurveEnd, cx, cy + ry }, { kPathControl1, cx - kx, cy + ry }, { kPathControl2, cx - rx, cy + ky },
        { kPathCurveEnd, cx - rx, cy }, { kPathControl1, cx - rx, cy - ky }, { kPathControl2, cx - kx, cy - ry },
        { kPathCurveEnd, cx, cy - ry }, { kPathControl1, cx + kx, cy - ry }, { kPathControl2, cx + rx, cy - ky },
        { kPathCurveEnd, cx + rx, cy }, { kPathClose, cx + rx, cy } };
}

// Needs at least one point, since the close node copies the first. No line back to the start is
// added; the last edge is implied by the close.
Shape polygon_shape(const std::vector<std::pair<double, double>>& points)
{
    Shape s;
    for (std::size_t i = 0; i < points.size(); ++i)
        s.push_back({ UInt16(i ? kPathLine : kPathMove), points[i].first, points[i].second });
    s.push_back({ kPathClose, points[0].first, points[0].second });
    return s;
}

// Vertices alternate between the outer and inner radius, starting at the smallest y. Five points
// give ten vertices, 36 degrees apart.
Shape star_shape(double cx, double cy, double outer, double inner, int points)
{
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points, r = (i & 1) ? inner : outer;
        p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return polygon_shape(p);
}

Shape wavy_blob(double cx, double cy, double r)
{
    Shape s { { kPathMove, cx + r, cy } };
    for (int i = 0; i < 6; ++i) {
        const double a0 = i * M_PI / 3, a1 = (i + 1) * M_PI / 3;
        // Handles beyond the radius push a side outwards and handles inside it pull the side in,
        // so the six curved sides alternate between bumps and dents.
        const double bulge = (i & 1) ? 0.6 : 1.5;
        s.push_back({ kPathControl1, cx + r * bulge * std::cos(a0 + 0.35), cy + r * bulge * std::sin(a0 + 0.35) });
        s.push_back({ kPathControl2, cx + r * bulge * std::cos(a1 - 0.35), cy + r * bulge * std::sin(a1 - 0.35) });
        s.push_back({ kPathCurveEnd, cx + r * std::cos(a1), cy + r * std::sin(a1) });
    }
    s.push_back({ kPathClose, cx + r, cy });
    return s;
}

Shape concat(const Shape& a, const Shape& b)
{
    Shape s = a;
    s.insert(s.end(), b.begin(), b.end());
    return s;
}

// Scales about the origin before moving, so x = 10 with scale 2 and dx 5 becomes 25. Control
// points take the same mapping, which keeps the curves' shape.
Shape transformed(const Shape& s, double scale, double dx, double dy)
{
    Shape out = s;
    for (ShapeNode& n : out)
        n.x = n.x * scale + dx, n.y = n.y * scale + dy;
    return out;
}

// Overwrites the working path list as well as the current font and face, and doesn't restore them.
// An unknown family gives an empty shape, which callers need to tell apart from a real result.
Shape text_shape(const char* family, const char16_t* text, double scale, double dx, double dy)
{
    const SInt16 number = lv::font_number(family);
    if (number == kInvalidFontFamily)
        return {};
    gCurTextFont = number;
    gCurTextFace = 0;
    auto font = lv::font_for_number(number);
    Shape all;
    double pen = 0;
    for (const char16_t* c = text; *c; ++c) {
        GetUniCharGlyphOutline(*c, false);
        all = concat(all, transformed(working_shape(), scale, dx + pen * scale, dy));
        // The pen runs in thousandths of an em and is scaled only when a glyph is placed: an
        // advance of 1024 in a 2048-unit font moves it by 500. Without a font object each
        // character advances 600.
        pen += font ? font->advance(font->glyph_for(*c)) * 1000.0 / font->metrics().unitsPerEm : 600.0;
    }
    return all;
}

// Replaces the working path list, rounding coordinates to the nearest 1/65536; 1.5 is stored as
// 98304. Values must fit the 16.16 range, just under 32768 in magnitude.
void load_shape(const Shape& s)
{
    ResetPathNodeList();
    for (const ShapeNode& n : s)
        AppendPathNode(Fixed(std::lround(n.x * 65536)), Fixed(std::lround(n.y * 65536)), n.kind, false);
}

// Follows the list's own links until a negative index. Dividing by 65536 is exact in a double, so
// equal stored coordinates remain equal here.
Shape working_shape()
{
    Shape s;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        s.push_back({ n->kind, n->h / 65536.0, n->v / 65536.0 });
    }
    return s;
}

const char* op_name(BoolOp op)
{
    switch (op) {
    case BoolOp::Union: return "union";
    case BoolOp::Intersection: return "intersection";
    case BoolOp::Difference: return "difference";
    case BoolOp::Exclusion: return "exclusion";
    }
    return "?";
}

// On false, out may be empty or hold an unusable result. It must not be the same object as a or b,
// because it is cleared before they are read.
bool combine_shapes(const Shape& a, const Shape& b, BoolOp op, Shape* out)
{
    out->clear();
    const bool unite = op == BoolOp::Union;
    BeginBooleanCombination(0.004, unite ? kBooleanUnionMode : kBooleanOperandSetMode);
    bool ok = true;
    load_shape(a);
    ok = AddBooleanOperand(1, 0, 0) == 0;
    load_shape(b);
    ok = ok && AddBooleanOperand(2, 0, 0) == 0;
    if (ok) {
        gBooleanEngine.mergeLikeFaces = 1;
        // Operands carry ids 1 and 2. In operand-set mode the argument picks the area covered by
        // exactly that set: 1 is a without b, 2 is b without a, and 3 is the overlap. In union
        // mode 3 yields the whole union.
        switch (op) {
        case BoolOp::Union: BuildBooleanResult(3); break;
        case BoolOp::Intersection: BuildBooleanResult(3); break;
        case BoolOp::Difference: BuildBooleanResult(1); break;
        case BoolOp::Exclusion: {
            BuildBooleanResult(1);
            // Both builds deliver through the working list, so the first half is copied out before
            // the second is built; the two halves are joined below.
            Shape first = working_shape();
            BuildBooleanResult(2);
            *out = first;
            break;
        }
        }
        *out = concat(*out, working_shape());
        ok = gPathGeometryError == 0;
    }
    // Reached on failure too, so each begin is paired with an end.
    EndBooleanCombination();
    return ok;
}

// Operands are read with the nonzero rule. Samples within margin of an operand's edge are skipped,
// since small coordinate shifts there may flip the answer. A margin too wide for the grid can
// leave nothing compared, so zero mismatches mean little unless compared is also checked.
CoverageReport compare_coverage(const Shape& a, const Shape& b, BoolOp op, const Shape& result, double x0,
    double y0, double x1, double y1, int samples, double margin)
{
    CoverageReport rep;
    const auto pa = flatten(a), pb = flatten(b), pr = flatten(result);
    // Samples are square and sized by the longer side, so on a 100 by 50 window with 100 samples
    // the grid runs on past y1 to a height of 100.
    const double step = std::max(x1 - x0, y1 - y0) / samples;
    auto nearA = near_boundary(pa, x0, y0, step, samples, margin);
    auto nearB = near_boundary(pb, x0, y0, step, samples, margin);
    for (int r = 0; r < samples; ++r) {
        for (int c = 0; c < samples; ++c) {
            const std::size_t i = std::size_t(r) * samples + c;
            if (nearA[i] || nearB[i])
                continue;
            const double px = x0 + (c + 0.5) * step, py = y0 + (r + 0.5) * step;
            const bool want = expected_inside(op, winding(pa, px, py) != 0, winding(pb, px, py) != 0);
            const int w = winding(pr, px, py);
            ++rep.compared;
            if ((w != 0) != want) {
                if (!rep.mismatched) {
                    std::ostringstream s;
                    s << "at (" << px << ", " << py << ") want " << want << " got winding " << w;
                    rep.firstMismatch = s.str();
                }
                ++rep.mismatched;
            }
            // Counted apart from the nonzero test: where the area should be filled, a winding of 2
            // passes that test but fails here, which exposes overlapping result contours.
            if (((w & 1) != 0) != want)
                ++rep.evenOddMismatched;
        }
    }
    return rep;
}

// An empty shape passes. The reason is written only on failure, for the first problem found.
bool all_subpaths_closed(const Shape& s, std::string* why)
{
    bool open = false;
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const ShapeNode& n = s[i];
        if (n.kind == kPathMove) {
            if (open) {
                *why = "subpath before node " + std::to_string(i) + " not closed";
                return false;
            }
            open = true;
            mx = n.x, my = n.y;
        } else if (!open) {
            *why = "node " + std::to_string(i) + " outside a subpath";
            return false;
        } else if (n.kind == kPathClose) {
            // The node before the close must be a line or curve end lying exactly on the move
            // point, so a bare move and close is rejected. Exact comparison suits coordinates read
            // back from fixed point.
            if (n.x != mx || n.y != my || i == 0
                || (s[i - 1].kind != kPathLine && s[i - 1].kind != kPathCurveEnd)
                || s[i - 1].x != mx || s[i - 1].y != my) {
                *why = "close at node " + std::to_string(i) + " does not return to its move";
                return false;
            }
            open = false;
        }
    }
    if (open)
        *why = "last subpath not closed";
    return !open;
}

// Estimates area by counting cell centres with nonzero winding, so overlaps count once. On a 10 by
// 10 window with 100 samples each hit is worth 0.01, and 2500 hits give 25.
double shape_area(const Shape& s, double x0, double y0, double x1, double y1, int samples)
{
    const auto p = flatten(s);
    const double sx = (x1 - x0) / samples, sy = (y1 - y0) / samples;
    long inside = 0;
    for (int r = 0; r < samples; ++r)
        for (int c = 0; c < samples; ++c)
            inside += winding(p, x0 + (c + 0.5) * sx, y0 + (r + 0.5) * sy) != 0;
    return inside * sx * sy;
}

void write_contact_sheet(const std::string& path, const std::vector<Panel>& panels, double x0, double y0,
    double x1, double y1)
{
    const int cell = 160, columns = 6;
    // Rounds up, so 7 panels take 2 rows; an empty list still gets one blank row below.
    const int rows = int((panels.size() + columns - 1) / columns);
    Image img(cell * columns, cell * std::max(rows, 1), 0xFFFFFFFF);
    // Leaves 4 pixels free on each side of a cell, and one scale for both axes keeps proportions.
    const double scale = (cell - 8) / std::max(x1 - x0, y1 - y0);
    for (std::size_t k = 0; k < panels.size(); ++k) {
        const int ox = int(k % columns) * cell + 4, oy = int(k / columns) * cell + 4;
        const auto pa = flatten(panels[k].a), pb = flatten(panels[k].b), pr = flatten(panels[k].result);
        for (int r = 0; r < cell - 8; ++r) {
            for (int c = 0; c < cell - 8; ++c) {
                const double px = x0 + (c + 0.5) / scale, py = y0 + (r + 0.5) / scale;
                std::uint32_t colour = 0xFFFFFFFF;
                if (winding(pr, px, py) != 0)
                    colour = 0xFF707070;
                // Converts 0.8 of a pixel to shape units, so outlines look equally thick whatever
                // the window size.
                const double tol = 0.8 / scale;
                auto on_edge = [&](const std::vector<Poly>& polys) {
                    for (const Poly& p : polys)
                        for (std::size_t i = 0; i < p.size(); ++i) {
                            auto [ax, ay] = p[i];
                            auto [bx, by] = p[(i + 1) % p.size()];
                            if (seg_dist2(px, py, ax, ay, bx, by) <= tol * tol)
                                return true;
                        }
                    return false;
                };
                // Later tests win: the result's outline covers b's, which covers a's. An operand
                // edge therefore stays visible only where the result has no edge of its own.
                if (on_edge(pa))
                    colour = 0xFFE02020;
                if (on_edge(pb))
                    colour = 0xFF2040E0;
                if (on_edge(pr))
                    colour = 0xFF000000;
                img.pixels[std::size_t(oy + r) * img.width + ox + c] = colour;
            }
        }
        // Subtracting 4 undoes the inset, so the rule spans the full cell width on its bottom
        // pixel row.
        for (int c = 0; c < cell; ++c) {
            img.pixels[std::size_t(oy - 4 + cell - 1) * img.width + ox - 4 + c] = 0xFFC0C0C0;
        }
    }
    write_png(path, img.view());
}

}
