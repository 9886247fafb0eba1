// Test helpers for the boolean engine: outlines made by code, loaded into and read back
// from the working path, the engine's combinations, and an independent coverage
// computation (winding numbers of finely flattened outlines at sample points).
#pragma once

#include "platform/core/MacTypes.h"

#include <string>
#include <vector>

namespace lv::test {

struct ShapeNode {
    UInt16 kind;
    double x, y;
};
using Shape = std::vector<ShapeNode>;

Shape rect_shape_pts(double x0, double y0, double x1, double y1, bool clockwise = true);
Shape oval_shape(double cx, double cy, double rx, double ry);
Shape star_shape(double cx, double cy, double outer, double inner, int points);
Shape polygon_shape(const std::vector<std::pair<double, double>>& points);
Shape wavy_blob(double cx, double cy, double r);
Shape concat(const Shape& a, const Shape& b);
Shape transformed(const Shape& s, double scale, double dx, double dy);
// The outline of a text in the given font family (1000-unit glyphs), scaled.
Shape text_shape(const char* family, const char16_t* text, double scale, double dx, double dy);

void load_shape(const Shape& s);
Shape working_shape();

enum class BoolOp { Union, Intersection, Difference, Exclusion };
const char* op_name(BoolOp op);
// Runs the engine as the combine commands do (epsilon 0.004, non-zero rule, like faces
// merged). False when the engine failed; `out` holds the result (possibly empty).
bool combine_shapes(const Shape& a, const Shape& b, BoolOp op, Shape* out);

struct CoverageReport {
    long compared = 0;
    long mismatched = 0;
    long evenOddMismatched = 0;
    std::string firstMismatch;
};
// Compares the result's coverage with the coverage the operation gives the operands, at
// `samples` x `samples` points over the box; points within `margin` of an operand's
// boundary are skipped. Also checks the even-odd fill of the result.
CoverageReport compare_coverage(const Shape& a, const Shape& b, BoolOp op, const Shape& result, double x0,
    double y0, double x1, double y1, int samples, double margin);

// Every subpath starts with a move and ends with a close at the move's point.
bool all_subpaths_closed(const Shape& s, std::string* why);
// Signed area (y down: positive for clockwise on screen) under the non-zero rule,
// estimated on a grid.
double shape_area(const Shape& s, double x0, double y0, double x1, double y1, int samples);

// A picture of shapes: each panel shows operand A in red, B in blue, and the result in
// black outline over grey fill.
struct Panel {
    Shape a, b, result;
    std::string label;
};
void write_contact_sheet(const std::string& path, const std::vector<Panel>& panels, double x0, double y0,
    double x1, double y1);

}
