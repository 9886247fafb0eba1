/*
 * Implements a Quartz-style drawing context on top of a cairo surface. Path points are stored
 * after the CTM has been applied, in a y-up base space, so later CTM changes do not move them;
 * cairo's own matrix is set just before each use. Most painting goes through paint(), which
 * applies antialiasing, blend mode, mask and drop shadow around a drawing callback and then calls
 * after_paint(). The graphics state lives in gs, while the clip lives in cairo, so saving and
 * restoring must keep both stacks in step. The path under construction belongs to the context, not
 * to the graphics state.
 */
#include "platform/quartz/Quartz_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace lv;

// ---- Life cycle ------------------------------------------------------------------------

CGAffineTransform CGContext::user_to_device() const { return CGAffineTransformConcat(gs.ctm, y_up_base(deviceHeight)); }

// Runs after each operation that changes pixels. The shadow tested here is the context's copy of
// the pixels, not the drop shadow in the graphics state.
void CGContext::after_paint()
{
    if (!shadow.empty())
        sync_shadow_out(this);
}

namespace lv {

// Takes over the caller's reference to the surface, which CGContextRelease later destroys.
// cairo_create adds a reference of its own.
CGContextRef context_create(CGContext::Kind kind, cairo_surface_t* surface, double width, double height)
{
    auto* c = new CGContext;
    c->kind = kind;
    c->surface = surface;
    c->cr = cairo_create(surface);
    c->deviceWidth = width;
    c->deviceHeight = height;
    return c;
}

}

CGContextRef CGContextRetain(CGContextRef c)
{
    if (c)
        ++c->retainCount;
    return c;
}

void CGContextRelease(CGContextRef c)
{
    if (!c || --c->retainCount > 0)
        return;
    // The callback runs while the cairo objects and the data are still alive, so it can read the
    // finished drawing.
    if (c->onFinish)
        c->onFinish(c);
    if (c->cr)
        cairo_destroy(c->cr);
    if (c->surface)
        cairo_surface_destroy(c->surface);
    // Freed only after the surface is gone, because an image surface can draw straight into memory
    // it does not own.
    if (c->ownsData)
        std::free(c->data);
    CGColorSpaceRelease(c->space);
    delete c;
}

void CGContextFlush(CGContextRef c)
{
    if (!c || !c->surface)
        return;
    // Pending cairo drawing must reach the surface before after_paint() copies its pixels.
    cairo_surface_flush(c->surface);
    c->after_paint();
}

void CGContextSynchronize(CGContextRef c) { CGContextFlush(c); }

// ---- Graphics state ----------------------------------------------------------------------

void CGContextSaveGState(CGContextRef c)
{
    if (!c || !c->cr)
        return;
    // Both stacks are pushed together: gs carries what this file tracks, and cairo_save keeps the
    // clip.
    c->saved.push_back(c->gs);
    cairo_save(c->cr);
}

void CGContextRestoreGState(CGContextRef c)
{
    // A restore without a matching save is ignored. Passing it on would put the cairo context into
    // a lasting error state.
    if (!c || !c->cr || c->saved.empty())
        return;
    c->gs = std::move(c->saved.back());
    c->saved.pop_back();
    cairo_restore(c->cr);
}

void CGContextConcatCTM(CGContextRef c, CGAffineTransform t)
{
    // The new transform goes in front of the old one, so the latest call acts on points first.
    // Translating by 10 and then scaling by 2 sends x = 1 to 2 and then to 12.
    if (c)
        c->gs.ctm = CGAffineTransformConcat(t, c->gs.ctm);
}

void CGContextTranslateCTM(CGContextRef c, CGFloat tx, CGFloat ty) { CGContextConcatCTM(c, CGAffineTransformMakeTranslation(tx, ty)); }
void CGContextScaleCTM(CGContextRef c, CGFloat sx, CGFloat sy) { CGContextConcatCTM(c, CGAffineTransformMakeScale(sx, sy)); }
void CGContextRotateCTM(CGContextRef c, CGFloat angle) { CGContextConcatCTM(c, CGAffineTransformMakeRotation(angle)); }
CGAffineTransform CGContextGetCTM(CGContextRef c) { return c ? c->gs.ctm : CGAffineTransformIdentity; }

CGAffineTransform CGContextGetUserSpaceToDeviceSpaceTransform(CGContextRef c)
{
    return c ? c->user_to_device() : CGAffineTransformIdentity;
}

CGPoint CGContextConvertPointToDeviceSpace(CGContextRef c, CGPoint p)
{
    return c ? CGPointApplyAffineTransform(p, c->user_to_device()) : p;
}

CGPoint CGContextConvertPointToUserSpace(CGContextRef c, CGPoint p)
{
    return c ? CGPointApplyAffineTransform(p, CGAffineTransformInvert(c->user_to_device())) : p;
}

CGRect CGContextConvertRectToDeviceSpace(CGContextRef c, CGRect r)
{
    return c ? CGRectApplyAffineTransform(r, c->user_to_device()) : r;
}

void CGContextSetLineWidth(CGContextRef c, CGFloat width)
{
    // Negative widths and NaN both fail this test and leave the old width in place.
    if (c && width >= 0)
        c->gs.line.width = width;
}
void CGContextSetLineCap(CGContextRef c, CGLineCap cap) { if (c) c->gs.line.cap = cap; }
void CGContextSetLineJoin(CGContextRef c, CGLineJoin join) { if (c) c->gs.line.join = join; }
void CGContextSetMiterLimit(CGContextRef c, CGFloat limit) { if (c) c->gs.line.miterLimit = limit; }

void CGContextSetLineDash(CGContextRef c, CGFloat phase, const CGFloat* lengths, size_t count)
{
    if (!c)
        return;
    // A null array makes an empty range whatever the count, which brings back solid lines.
    c->gs.dash.assign(lengths, lengths ? lengths + count : lengths);
    c->gs.dashPhase = phase;
}

void CGContextSetFlatness(CGContextRef, CGFloat) { }
void CGContextSetAlpha(CGContextRef c, CGFloat alpha) { if (c) c->gs.alpha = std::clamp(alpha, 0.0, 1.0); }
void CGContextSetBlendMode(CGContextRef c, CGBlendMode mode) { if (c) c->gs.blend = mode; }
void CGContextSetShouldAntialias(CGContextRef c, bool aa) { if (c) c->gs.antialias = aa; }
void CGContextSetAllowsAntialiasing(CGContextRef c, bool aa) { if (c) c->gs.antialias = aa; }
void CGContextSetInterpolationQuality(CGContextRef c, CGInterpolationQuality q) { if (c) c->gs.interpolation = q; }
CGInterpolationQuality CGContextGetInterpolationQuality(CGContextRef c) { return c ? c->gs.interpolation : kCGInterpolationDefault; }
void CGContextSetRenderingIntent(CGContextRef, CGColorRenderingIntent) { }

void CGContextSetShadowWithColor(CGContextRef c, CGSize offset, CGFloat blur, CGColorRef color)
{
    if (!c)
        return;
    c->gs.shadowOffset = offset;
    c->gs.shadowBlur = std::max(0.0, blur);
    // A null colour gives alpha 0, which has_shadow() reads as no shadow; this is how a caller
    // switches the shadow off.
    c->gs.shadowColor = color ? to_rgba(color) : RGBA { 0, 0, 0, 0 };
}

void CGContextSetShadow(CGContextRef c, CGSize offset, CGFloat blur)
{
    if (!c)
        return;
    c->gs.shadowOffset = offset;
    c->gs.shadowBlur = std::max(0.0, blur);
    c->gs.shadowColor = { 0, 0, 0, 1.0 / 3.0 };
}

// ---- Colours -------------------------------------------------------------------------------

namespace {

// Converts to RGBA at once, so the graphics state keeps no component array. The caller's array
// must hold the model's components and then alpha.
void set_colour(CGContextRef c, bool fill, CGColorSpaceModel model, const CGFloat* components)
{
    if (!c || !components)
        return;
    (fill ? c->gs.fill : c->gs.stroke) = to_rgba(model, components, true);
}

}

void CGContextSetFillColorSpace(CGContextRef c, CGColorSpaceRef space)
{
    if (!c)
        return;
    c->gs.fillModel = CGColorSpaceGetModel(space);
    // Choosing a space resets the colour to opaque black, so the space has to be set before the
    // components.
    c->gs.fill = { 0, 0, 0, 1 };
}

void CGContextSetStrokeColorSpace(CGContextRef c, CGColorSpaceRef space)
{
    if (!c)
        return;
    c->gs.strokeModel = CGColorSpaceGetModel(space);
    c->gs.stroke = { 0, 0, 0, 1 };
}

// The length read from v follows the last fill space set: two values for grey, four for RGB, five
// for CMYK.
void CGContextSetFillColor(CGContextRef c, const CGFloat* v) { if (c) set_colour(c, true, c->gs.fillModel, v); }
void CGContextSetStrokeColor(CGContextRef c, const CGFloat* v) { if (c) set_colour(c, false, c->gs.strokeModel, v); }

void CGContextSetRGBFillColor(CGContextRef c, CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    CGFloat v[] = { r, g, b, a };
    set_colour(c, true, kCGColorSpaceModelRGB, v);
}

void CGContextSetRGBStrokeColor(CGContextRef c, CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    CGFloat v[] = { r, g, b, a };
    set_colour(c, false, kCGColorSpaceModelRGB, v);
}

void CGContextSetGrayFillColor(CGContextRef c, CGFloat gray, CGFloat a)
{
    CGFloat v[] = { gray, a };
    set_colour(c, true, kCGColorSpaceModelMonochrome, v);
}

void CGContextSetGrayStrokeColor(CGContextRef c, CGFloat gray, CGFloat a)
{
    CGFloat v[] = { gray, a };
    set_colour(c, false, kCGColorSpaceModelMonochrome, v);
}

void CGContextSetCMYKFillColor(CGContextRef c, CGFloat cy, CGFloat m, CGFloat y, CGFloat k, CGFloat a)
{
    CGFloat v[] = { cy, m, y, k, a };
    set_colour(c, true, kCGColorSpaceModelCMYK, v);
}

void CGContextSetCMYKStrokeColor(CGContextRef c, CGFloat cy, CGFloat m, CGFloat y, CGFloat k, CGFloat a)
{
    CGFloat v[] = { cy, m, y, k, a };
    set_colour(c, false, kCGColorSpaceModelCMYK, v);
}

void CGContextSetFillColorWithColor(CGContextRef c, CGColorRef color) { if (c && color) c->gs.fill = to_rgba(color); }
void CGContextSetStrokeColorWithColor(CGContextRef c, CGColorRef color) { if (c && color) c->gs.stroke = to_rgba(color); }

// ---- Path ------------------------------------------------------------------------------------

namespace {

// Applies the CTM but not the y flip; the flip is added by set_device_matrix() when the path
// reaches cairo.
CGPoint dev(CGContextRef c, CGFloat x, CGFloat y) { return CGPointApplyAffineTransform({ x, y }, c->gs.ctm); }

}

void CGContextBeginPath(CGContextRef c) { if (c) c->path.clear(); }
void CGContextMoveToPoint(CGContextRef c, CGFloat x, CGFloat y) { if (c) c->path.move_to(dev(c, x, y)); }
void CGContextAddLineToPoint(CGContextRef c, CGFloat x, CGFloat y) { if (c) c->path.line_to(dev(c, x, y)); }

void CGContextAddCurveToPoint(CGContextRef c, CGFloat a, CGFloat b, CGFloat d, CGFloat e, CGFloat x, CGFloat y)
{
    if (c)
        c->path.cubic_to(dev(c, a, b), dev(c, d, e), dev(c, x, y));
}

void CGContextAddQuadCurveToPoint(CGContextRef c, CGFloat cpx, CGFloat cpy, CGFloat x, CGFloat y)
{
    if (c)
        c->path.quad_to(dev(c, cpx, cpy), dev(c, x, y));
}

void CGContextClosePath(CGContextRef c) { if (c) c->path.close(); }

namespace {
// Builds with the CGPath routines in user space, then adds in device space (only for
// shapes that begin their own subpath).
template<typename F>
void add_user_path(CGContextRef c, F build)
{
    if (!c)
        return;
    CGPath p;
    // The builders pass a null transform, so the CTM is applied once, in the append that follows.
    // Since p starts empty, a shape that continues from the current point cannot be built this
    // way.
    build(&p);
    c->path.append(p.data, c->gs.ctm);
}
}

void CGContextAddRect(CGContextRef c, CGRect rect) { add_user_path(c, [&](CGPath* p) { CGPathAddRect(p, nullptr, rect); }); }

void CGContextAddRects(CGContextRef c, const CGRect* rects, size_t count)
{
    add_user_path(c, [&](CGPath* p) { CGPathAddRects(p, nullptr, rects, count); });
}

void CGContextAddLines(CGContextRef c, const CGPoint* points, size_t count)
{
    add_user_path(c, [&](CGPath* p) { CGPathAddLines(p, nullptr, points, count); });
}

void CGContextAddEllipseInRect(CGContextRef c, CGRect rect)
{
    add_user_path(c, [&](CGPath* p) { CGPathAddEllipseInRect(p, nullptr, rect); });
}

void CGContextAddArc(CGContextRef c, CGFloat x, CGFloat y, CGFloat r, CGFloat a0, CGFloat a1, int clockwise)
{
    if (c)
        c->path.arc({ x, y }, r, a0, a1, clockwise != 0, c->gs.ctm);
}

void CGContextAddArcToPoint(CGContextRef c, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius)
{
    if (!c)
        return;
    CGPath p;
    // The arc starts from the current point, so the routine needs the existing path and not an
    // empty one. That path is already in base space, hence the CTM is passed along for the new
    // points only.
    p.data = c->path;
    CGPathAddArcToPoint(&p, &c->gs.ctm, x1, y1, x2, y2, radius);
    c->path = std::move(p.data);
}

void CGContextAddPath(CGContextRef c, CGPathRef path)
{
    if (c && path)
        c->path.append(path->data, c->gs.ctm);
}

CGPathRef CGContextCopyPath(CGContextRef c)
{
    if (!c)
        return nullptr;
    auto* p = new CGPath;
    // Undoes the CTM so the copy is in today's user space, even if the points were added under
    // another CTM. The caller owns the result.
    p->data = c->path.transformed(CGAffineTransformInvert(c->gs.ctm));
    return p;
}

bool CGContextIsPathEmpty(CGContextRef c) { return !c || c->path.empty(); }

CGPoint CGContextGetPathCurrentPoint(CGContextRef c)
{
    if (!c || !c->path.hasCurrent)
        return CGPointZero;
    return CGPointApplyAffineTransform(c->path.current, CGAffineTransformInvert(c->gs.ctm));
}

CGRect CGContextGetPathBoundingBox(CGContextRef c)
{
    if (!c || c->path.empty())
        return CGRectNull;
    // The path is converted before it is measured. Measuring in base space and converting the box
    // instead would give too large a result under a rotated CTM.
    return c->path.transformed(CGAffineTransformInvert(c->gs.ctm)).control_bounds();
}

bool CGContextPathContainsPoint(CGContextRef c, CGPoint point, CGPathDrawingMode mode)
{
    if (!c)
        return false;
    CGPoint d = CGPointApplyAffineTransform(point, c->gs.ctm);
    // A stroke is tested in user space, where the line width is measured, so the untransformed
    // point is used. Fills are tested in base space against the transformed one.
    if (mode == kCGPathStroke) {
        PathData user = c->path.transformed(CGAffineTransformInvert(c->gs.ctm));
        return path_contains(stroke_outline(user, c->gs.line), point, false);
    }
    return path_contains(c->path, d, mode == kCGPathEOFill || mode == kCGPathEOFillStroke);
}

void CGContextReplacePathWithStrokedPath(CGContextRef c)
{
    if (!c)
        return;
    // Stroke in user space, where the line width is measured.
    PathData user = c->path.transformed(CGAffineTransformInvert(c->gs.ctm));
    // The outline replaces the path and goes back to base space, so a following fill paints what a
    // stroke would have covered.
    c->path = stroke_outline(user, c->gs.line).transformed(c->gs.ctm);
}

// ---- Painting ----------------------------------------------------------------------------------

namespace {

// For points that already include the CTM. Using the user matrix for them would apply the CTM
// twice.
void set_device_matrix(CGContextRef c)
{
    cairo_matrix_t m = to_cairo(y_up_base(c->deviceHeight));
    cairo_set_matrix(c->cr, &m);
}

void set_user_matrix(CGContextRef c)
{
    cairo_matrix_t m = to_cairo(c->user_to_device());
    cairo_set_matrix(c->cr, &m);
}

// An offset or a blur is needed as well as a visible colour, since an unblurred shadow with no
// offset would lie exactly under the drawing. PDF contexts draw none.
bool has_shadow(CGContextRef c)
{
    return c->gs.shadowColor.a > 0 && c->kind != CGContext::Kind::PDF
        && (c->gs.shadowBlur > 0 || c->gs.shadowOffset.width != 0 || c->gs.shadowOffset.height != 0);
}

// Three box blurs approximate a Gaussian of the given radius.
void blur_alpha(cairo_surface_t* a8, double blur)
{
    // Half-width of the box, at least one pixel. A blur of 4 gives r = 2 and a window of 5 pixels;
    // a blur of 5 rounds up to r = 3 and a window of 7.
    int r = std::max(1, int(std::lround(blur / 2)));
    int w = cairo_image_surface_get_width(a8), h = cairo_image_surface_get_height(a8);
    int stride = cairo_image_surface_get_stride(a8);
    cairo_surface_flush(a8);
    UInt8* data = cairo_image_surface_get_data(a8);
    // Holds the unblurred values of one row or column, since the pass overwrites pixels that the
    // window still has to subtract. Sized for the longer side so both directions can use it.
    std::vector<int> line(size_t(std::max(w, h)));
    auto pass = [&](int count, int step, int lines, int lineStep) {
        for (int l = 0; l < lines; ++l) {
            UInt8* p = data + size_t(l) * size_t(lineStep);
            for (int i = 0; i < count; ++i)
                line[size_t(i)] = p[size_t(i) * size_t(step)];
            int sum = 0;
            // Starts with the window centred on pixel 0. Positions beyond the edge count as
            // transparent.
            for (int i = -r; i <= r; ++i)
                sum += (i >= 0 && i < count) ? line[size_t(i)] : 0;
            for (int i = 0; i < count; ++i) {
                p[size_t(i) * size_t(step)] = UInt8(sum / (2 * r + 1));
                // Slides the window on by one pixel, so the cost per pixel does not grow with r.
                // With r = 2, after pixel 3 is written, pixel 1 leaves and pixel 6 enters.
                int out = i - r, in = i + r + 1;
                sum += (in < count ? line[size_t(in)] : 0) - (out >= 0 ? line[size_t(out)] : 0);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        // Rows first: neighbours are one byte apart and lines a stride apart. The second call
        // swaps the two steps to run down the columns.
        pass(w, 1, h, stride);
        pass(h, stride, w, 1);
    }
    // The pixels were changed behind cairo's back, so it has to be told to drop what it may have
    // cached.
    cairo_surface_mark_dirty(a8);
}

// Runs one painting operation with the context's blend mode, alpha mask, shadow and
// antialiasing, then writes the pixels back where the context keeps a copy.
template<typename F>
void paint(CGContextRef c, F draw)
{
    if (!c || !c->cr || c->closed)
        return;
    cairo_t* cr = c->cr;
    cairo_set_antialias(cr, c->gs.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // A mask or shadow has to act on the finished drawing as a whole. Collecting it in a group
    // lets a fill and its stroke cast one shadow between them.
    bool group = has_shadow(c) || c->gs.mask;
    if (!group) {
        cairo_set_operator(cr, to_cairo(c->gs.blend));
        draw();
        cairo_new_path(cr);
        c->after_paint();
        return;
    }
    // The identity matrix makes the group, the mask and the shadow line up pixel for pixel with
    // the surface. draw() sets the matrices it needs itself.
    cairo_identity_matrix(cr);
    cairo_push_group(cr);
    // Inside the group shapes are simply layered. The blend mode is applied once, when the result
    // meets the real backdrop, because the empty group offers nothing to blend with.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    draw();
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    PatternOwner drawn(cairo_pop_group(cr));
    cairo_set_operator(cr, to_cairo(c->gs.blend));
    if (has_shadow(c)) {
        int w = int(std::ceil(c->deviceWidth)), h = int(std::ceil(c->deviceHeight));
        // An A8 surface keeps only alpha, so painting the group into it leaves the silhouette of
        // the drawing. The inner scope ends the cairo context before the blur edits the bytes.
        SurfaceOwner a8(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
        {
            CairoOwner m(cairo_create(a8.get()));
            cairo_set_source(m.get(), drawn.get());
            cairo_paint(m.get());
        }
        if (c->gs.shadowBlur > 0)
            blur_alpha(a8.get(), c->gs.shadowBlur);
        auto& sc = c->gs.shadowColor;
        // The shadow colour is poured through the silhouette before the drawing is painted, so it
        // lies underneath. An offset of (2, -3) becomes (2, 3) in cairo's y-down pixels: right and
        // down.
        cairo_set_source_rgba(cr, sc.r, sc.g, sc.b, sc.a);
        // The offset is in the base space: unaffected by the CTM, y up.
        cairo_mask_surface(cr, a8.get(), c->gs.shadowOffset.width, -c->gs.shadowOffset.height);
    }
    cairo_set_source(cr, drawn.get());
    if (c->gs.mask)
        cairo_mask_surface(cr, c->gs.mask.get(), 0, 0);
    else
        cairo_paint(cr);
    c->after_paint();
}

void set_source(CGContextRef c, const RGBA& colour)
{
    // The context alpha multiplies the colour's own at paint time: 0.5 and 0.5 give 0.25. The
    // stored colour stays as it was set.
    cairo_set_source_rgba(c->cr, colour.r, colour.g, colour.b, colour.a * c->gs.alpha);
}

void fill_device_path(CGContextRef c, const PathData& path, bool evenOdd)
{
    set_device_matrix(c);
    cairo_new_path(c->cr);
    emit_path(c->cr, path);
    cairo_set_fill_rule(c->cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    set_source(c, c->gs.fill);
    cairo_fill(c->cr);
}

void stroke_device_path(CGContextRef c, const PathData& path)
{
    set_device_matrix(c);
    cairo_new_path(c->cr);
    emit_path(c->cr, path);
    set_user_matrix(c); // the pen is measured in user space
    auto& l = c->gs.line;
    cairo_set_line_width(c->cr, l.width);
    cairo_set_line_cap(c->cr, to_cairo(l.cap));
    cairo_set_line_join(c->cr, to_cairo(l.join));
    cairo_set_miter_limit(c->cr, l.miterLimit);
    cairo_set_dash(c->cr, c->gs.dash.data(), int(c->gs.dash.size()), c->gs.dashPhase);
    set_source(c, c->gs.stroke);
    cairo_stroke(c->cr);
}

}

void CGContextDrawPath(CGContextRef c, CGPathDrawingMode mode)
{
    if (!c)
        return;
    // Painting uses up the path, even when paint() returns early. The explicit clear gives the
    // moved-from member a known state.
    PathData path = std::move(c->path);
    c->path.clear();
    paint(c, [&] {
        // The fill comes first so that the inner half of the stroke stays visible over it. Both
        // run in one paint() call and so share one group.
        if (mode != kCGPathStroke)
            fill_device_path(c, path, mode == kCGPathEOFill || mode == kCGPathEOFillStroke);
        if (mode == kCGPathStroke || mode == kCGPathFillStroke || mode == kCGPathEOFillStroke)
            stroke_device_path(c, path);
    });
}

void CGContextFillPath(CGContextRef c) { CGContextDrawPath(c, kCGPathFill); }
void CGContextEOFillPath(CGContextRef c) { CGContextDrawPath(c, kCGPathEOFill); }
void CGContextStrokePath(CGContextRef c) { CGContextDrawPath(c, kCGPathStroke); }

void CGContextFillRect(CGContextRef c, CGRect rect) { CGContextFillRects(c, &rect, 1); }

void CGContextFillRects(CGContextRef c, const CGRect* rects, size_t count)
{
    if (!c)
        return;
    // Discards a path under construction. The rectangles are filled as one path, so a translucent
    // colour does not build up where they overlap.
    CGContextBeginPath(c);
    CGContextAddRects(c, rects, count);
    CGContextFillPath(c);
}

void CGContextStrokeRect(CGContextRef c, CGRect rect)
{
    CGContextBeginPath(c);
    CGContextAddRect(c, rect);
    CGContextStrokePath(c);
}

void CGContextStrokeRectWithWidth(CGContextRef c, CGRect rect, CGFloat width)
{
    if (!c)
        return;
    // Only the width is swapped and put back, which avoids saving the whole graphics state.
    CGFloat old = c->gs.line.width;
    c->gs.line.width = width;
    CGContextStrokeRect(c, rect);
    c->gs.line.width = old;
}

void CGContextFillEllipseInRect(CGContextRef c, CGRect rect)
{
    CGContextBeginPath(c);
    CGContextAddEllipseInRect(c, rect);
    CGContextFillPath(c);
}

void CGContextStrokeEllipseInRect(CGContextRef c, CGRect rect)
{
    CGContextBeginPath(c);
    CGContextAddEllipseInRect(c, rect);
    CGContextStrokePath(c);
}

void CGContextStrokeLineSegments(CGContextRef c, const CGPoint* points, size_t count)
{
    if (!c || !points)
        return;
    CGContextBeginPath(c);
    // Each pair is its own subpath, so no joins are drawn between segments. With 5 points, 0-1 and
    // 2-3 are drawn and the last is ignored.
    for (size_t i = 0; i + 1 < count; i += 2) {
        CGContextMoveToPoint(c, points[i].x, points[i].y);
        CGContextAddLineToPoint(c, points[i + 1].x, points[i + 1].y);
    }
    CGContextStrokePath(c);
}

// Bypasses paint(), so the blend mode, alpha, mask and drop shadow play no part; the clip still
// does. The rectangle goes into a temporary path, leaving the context's own intact.
void CGContextClearRect(CGContextRef c, CGRect rect)
{
    if (!c || !c->cr || c->closed)
        return;
    CGPath tmp;
    CGPathAddRect(&tmp, &c->gs.ctm, rect);
    cairo_save(c->cr);
    set_device_matrix(c);
    cairo_new_path(c->cr);
    emit_path(c->cr, tmp.data);
    // A bitmap without alpha cannot show transparency, and cleared pixels would read as black, so
    // it is set to white instead.
    bool opaque = c->kind == CGContext::Kind::Bitmap && !c->layout.hasAlpha;
    if (opaque) {
        cairo_set_source_rgb(c->cr, 1, 1, 1);
        cairo_set_operator(c->cr, CAIRO_OPERATOR_SOURCE);
    } else {
        cairo_set_operator(c->cr, CAIRO_OPERATOR_CLEAR);
    }
    cairo_fill(c->cr);
    cairo_restore(c->cr);
    c->after_paint();
}

void CGContextDrawImage(CGContextRef c, CGRect rect, CGImageRef image)
{
    // Rejecting empty rectangles also keeps the divisions by width and height below from dividing
    // by zero.
    if (!c || !image || CGRectIsEmpty(rect))
        return;
    rect = CGRectStandardize(rect);
    paint(c, [&] {
        cairo_t* cr = c->cr;
        cairo_save(cr);
        set_user_matrix(c);
        cairo_new_path(cr);
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        PatternOwner pattern(cairo_pattern_create_for_surface(image_surface(image)));
        // Pattern space: image pixels with the first row at the rectangle's top.
        cairo_matrix_t m;
        // Maps user space to image pixels, with y reversed. For a 100 by 50 image in a rectangle
        // at (10, 20) sized 50 by 25, both scales are 2: the top left (10, 45) maps to pixel (0,
        // 0) and the bottom right (60, 20) to (100, 50).
        double sx = double(image->width) / rect.size.width, sy = double(image->height) / rect.size.height;
        cairo_matrix_init(&m, sx, 0, 0, -sy, -rect.origin.x * sx, (rect.origin.y + rect.size.height) * sy);
        cairo_pattern_set_matrix(pattern.get(), &m);
        cairo_pattern_set_filter(pattern.get(), to_cairo(c->gs.interpolation, image->interpolate));
        // Repeats the border pixels so that filtering does not fade the image's edges into
        // transparency. The clip that follows stops the repeated pixels at the rectangle.
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
        cairo_set_source(cr, pattern.get());
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, c->gs.alpha);
        cairo_restore(cr);
    });
}

// ---- Clipping -------------------------------------------------------------------------------------

namespace {

// cairo intersects the new clip with the current one, so clipping can only shrink the area.
// Restoring a saved graphics state is what widens it again.
void clip_device_path(CGContextRef c, const PathData& path, bool evenOdd)
{
    if (!c || !c->cr)
        return;
    set_device_matrix(c);
    cairo_new_path(c->cr);
    emit_path(c->cr, path);
    cairo_set_fill_rule(c->cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(c->cr);
}

}

void CGContextClip(CGContextRef c)
{
    if (!c)
        return;
    clip_device_path(c, c->path, false);
    c->path.clear();
}

void CGContextEOClip(CGContextRef c)
{
    if (!c)
        return;
    clip_device_path(c, c->path, true);
    c->path.clear();
}

void CGContextClipToRect(CGContextRef c, CGRect rect) { CGContextClipToRects(c, &rect, 1); }

void CGContextClipToRects(CGContextRef c, const CGRect* rects, size_t count)
{
    if (!c)
        return;
    // A temporary path leaves the context's own path alone, unlike CGContextClip. The rectangles
    // share one path because clipping to them one by one would leave only their common area.
    CGPath p;
    CGPathAddRects(&p, &c->gs.ctm, rects, count);
    clip_device_path(c, p.data, false);
}

void CGContextClipToMask(CGContextRef c, CGRect rect, CGImageRef mask)
{
    if (!c || !mask || !c->cr)
        return;
    // The coverage spans the whole device, so paint() can apply it at (0, 0) with no matrix.
    int w = int(std::ceil(c->deviceWidth)), h = int(std::ceil(c->deviceHeight));
    SurfaceOwner coverage(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    CairoOwner m(cairo_create(coverage.get()));
    // The mask's coverage: its alpha when it has one, else its grey level.
    cairo_surface_t* source = image_surface(mask);
    SurfaceOwner converted;
    // Without usable alpha, brightness is written into the alpha byte: white lets paint through
    // and black blocks it. The weights add up to 1000 and the 500 rounds, so grey 128 stays 128
    // and pure red 200 becomes 60. The loop walks both surfaces as flat arrays, which needs rows
    // of exactly four bytes per pixel.
    if (!(CGImageGetAlphaInfo(mask) != kCGImageAlphaNone && CGImageGetAlphaInfo(mask) != kCGImageAlphaNoneSkipFirst
            && CGImageGetAlphaInfo(mask) != kCGImageAlphaNoneSkipLast)) {
        converted.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(mask->width), int(mask->height)));
        cairo_surface_flush(source);
        cairo_surface_flush(converted.get());
        auto* s = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(source));
        auto* d = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(converted.get()));
        for (size_t i = 0; i < mask->width * mask->height; ++i)
            d[i] = uint32_t((((s[i] >> 16) & 0xFF) * 299 + ((s[i] >> 8) & 0xFF) * 587 + (s[i] & 0xFF) * 114 + 500) / 1000) << 24;
        cairo_surface_mark_dirty(converted.get());
        source = converted.get();
    }
    cairo_matrix_t um = to_cairo(c->user_to_device());
    cairo_set_matrix(m.get(), &um);
    cairo_rectangle(m.get(), rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    // Coverage outside the rectangle stays at its initial zero, so nothing is painted there.
    cairo_clip(m.get());
    PatternOwner pattern(cairo_pattern_create_for_surface(source));
    cairo_matrix_t pm;
    // The same flipped mapping as in CGContextDrawImage, so a mask and an image drawn in one
    // rectangle line up.
    double sx = double(mask->width) / rect.size.width, sy = double(mask->height) / rect.size.height;
    cairo_matrix_init(&pm, sx, 0, 0, -sy, -rect.origin.x * sx, (rect.origin.y + rect.size.height) * sy);
    cairo_pattern_set_matrix(pattern.get(), &pm);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_set_source(m.get(), pattern.get());
    cairo_paint(m.get());
    if (c->gs.mask) {
        // Intersect with the earlier masks.
        cairo_reset_clip(m.get());
        cairo_identity_matrix(m.get());
        // Multiplies the new coverage by the old: 0.5 under 0.5 leaves 0.25. The identity matrix
        // is needed because the old mask is already in device pixels.
        cairo_set_operator(m.get(), CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(m.get(), c->gs.mask.get(), 0, 0);
        cairo_paint(m.get());
    }
    // Drawing is finished before the surface changes hands. The mask is replaced by a new surface
    // and not edited in place, because saved states may still point to the old one and need it on
    // restore.
    m.reset();
    // Graphics states share the coverage when saved.
    c->gs.mask = std::shared_ptr<cairo_surface_t>(coverage.release(), cairo_surface_destroy);
}

CGRect CGContextGetClipBoundingBox(CGContextRef c)
{
    if (!c || !c->cr)
        return CGRectNull;
    set_device_matrix(c);
    double x0, y0, x1, y1;
    cairo_clip_extents(c->cr, &x0, &y0, &x1, &y1);
    // cairo_clip_extents answers in the y-up device space set above.
    CGRect device = CGRectStandardize(CGRectMake(x0, y0, x1 - x0, y1 - y0));
    // Only the CTM has to be undone, as the y flip is already out of the extents. The image mask
    // is not part of cairo's clip and does not shrink this box.
    return CGRectApplyAffineTransform(device, CGAffineTransformInvert(c->gs.ctm));
}

// ---- Text state -------------------------------------------------------------------------------

namespace lv {
// Points into the live graphics state, so changes made through it are saved and restored along
// with the rest.
QuartzTextState* context_text_state(CGContextRef c) { return c ? &c->gs.text : nullptr; }
}

void CGContextSetTextMatrix(CGContextRef c, CGAffineTransform t) { if (c) c->gs.text.textMatrix = t; }
CGAffineTransform CGContextGetTextMatrix(CGContextRef c) { return c ? c->gs.text.textMatrix : CGAffineTransformIdentity; }

void CGContextSetTextPosition(CGContextRef c, CGFloat x, CGFloat y)
{
    if (!c)
        return;
    // Replaces only the translation and keeps the matrix's scale and rotation. The position has no
    // storage of its own, so setting the text matrix moves it too.
    c->gs.text.textMatrix.tx = x;
    c->gs.text.textMatrix.ty = y;
}

CGPoint CGContextGetTextPosition(CGContextRef c)
{
    return c ? CGPoint { c->gs.text.textMatrix.tx, c->gs.text.textMatrix.ty } : CGPointZero;
}

void CGContextSetTextDrawingMode(CGContextRef c, CGTextDrawingMode mode) { if (c) c->gs.text.mode = mode; }
void CGContextSetCharacterSpacing(CGContextRef c, CGFloat spacing) { if (c) c->gs.text.characterSpacing = spacing; }
void CGContextSetFontSize(CGContextRef c, CGFloat size) { if (c) c->gs.text.fontSize = size; }
