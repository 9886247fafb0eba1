// Shadings become cairo gradients: the function is sampled into colour stops. An
// axial shading extended at one end only is drawn padded and clipped to the
// half-plane on its extended side; a radial one padded and masked beyond its other end.
#include "platform/quartz/CGShading.h"
#include "platform/quartz/Quartz_p.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace lv;

struct CGFunction {
    void* info;
    CGFloat domain[2] = { 0, 1 };
    size_t rangeDimension;
    CGFunctionCallbacks callbacks;
    long retainCount = 1;
};

struct CGShading {
    bool radial;
    CGPoint start, end;
    CGFloat r0 = 0, r1 = 0;
    bool extendStart, extendEnd;
    CGColorSpaceModel model;
    std::vector<std::pair<double, RGBA>> stops;
    long retainCount = 1;
};

struct CGGradient {
    std::vector<std::pair<double, RGBA>> stops;
    long retainCount = 1;
};

CGFunctionRef CGFunctionCreate(void* info, size_t domainDimension, const CGFloat* domain, size_t rangeDimension,
    const CGFloat*, const CGFunctionCallbacks* callbacks)
{
    if (domainDimension != 1 || !callbacks || !callbacks->evaluate || rangeDimension == 0 || rangeDimension > 8)
        return nullptr;
    auto* f = new CGFunction { info, { 0, 1 }, rangeDimension, *callbacks };
    if (domain)
        f->domain[0] = domain[0], f->domain[1] = domain[1];
    return f;
}

CGFunctionRef CGFunctionRetain(CGFunctionRef f)
{
    if (f)
        ++f->retainCount;
    return f;
}

void CGFunctionRelease(CGFunctionRef f)
{
    if (!f || --f->retainCount > 0)
        return;
    if (f->callbacks.releaseInfo)
        f->callbacks.releaseInfo(f->info);
    delete f;
}

namespace {

constexpr int kSamples = 256;

std::vector<std::pair<double, RGBA>> sample(CGFunctionRef f, CGColorSpaceModel model)
{
    std::vector<std::pair<double, RGBA>> stops;
    size_t components = model == kCGColorSpaceModelMonochrome ? 1 : model == kCGColorSpaceModelCMYK ? 4 : 3;
    bool alpha = f->rangeDimension > components;
    for (int i = 0; i <= kSamples; ++i) {
        double t = double(i) / kSamples;
        CGFloat in = f->domain[0] + t * (f->domain[1] - f->domain[0]);
        CGFloat out[8] = { 0, 0, 0, 0, 0, 0, 0, 0 };
        f->callbacks.evaluate(f->info, &in, out);
        stops.emplace_back(t, to_rgba(model, out, alpha));
    }
    return stops;
}

CGShadingRef make_shading(CGColorSpaceRef space, CGFunctionRef function, bool radial)
{
    if (!function)
        return nullptr;
    auto* s = new CGShading {};
    s->radial = radial;
    s->model = space ? CGColorSpaceGetModel(space) : kCGColorSpaceModelRGB;
    s->stops = sample(function, s->model);
    return s;
}

void add_stops(cairo_pattern_t* p, const std::vector<std::pair<double, RGBA>>& stops)
{
    for (auto& [t, c] : stops)
        cairo_pattern_add_color_stop_rgba(p, t, c.r, c.g, c.b, c.a);
}

// A radial shading extended at one end only is drawn padded at both through this mask,
// which hides the circles beyond the other end. The mask's circles are the shading's own
// family, reached further on the hidden side (as far as their radius stays positive, at
// most one more length of the shading), so that every point is given the same circle as
// in the shading, and its alpha steps from 1 to 0 where the shading ends. Null when
// nothing lies beyond that end. Exact where one end circle holds the other.
cairo_pattern_t* one_end_mask(CGPoint p0, CGFloat r0, CGPoint p1, CGFloat r1, bool extendStart)
{
    const double grow = r1 - r0;
    // How far past the hidden end the circles go before their radius reaches 0.
    double reach = 1;
    if (extendStart && grow < 0)
        reach = std::min(1.0, r1 / -grow);
    else if (!extendStart && grow > 0)
        reach = std::min(1.0, r0 / grow);
    if (reach <= 0)
        return nullptr;
    auto at = [&](double t) { return CGPointMake(p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y)); };
    const double from = extendStart ? 0 : -reach, to = extendStart ? 1 + reach : 1;
    const CGPoint a = at(from), b = at(to);
    cairo_pattern_t* mask = cairo_pattern_create_radial(a.x, a.y, std::max(0.0, r0 + from * grow), b.x, b.y,
        std::max(0.0, r0 + to * grow));
    const double step = (0 - from) / (to - from) + (extendStart ? 1 / (to - from) : 0);
    const double before = extendStart ? 1 : 0, after = 1 - before;
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, before);
    cairo_pattern_add_color_stop_rgba(mask, step, 0, 0, 0, before);
    cairo_pattern_add_color_stop_rgba(mask, step, 0, 0, 0, after);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, after);
    cairo_pattern_set_extend(mask, CAIRO_EXTEND_PAD);
    return mask;
}

// Paints a gradient over the clip. Extension at one end only: pad, then clip to
// the side of the start (or end) line that should show.
void draw_gradient(CGContextRef c, bool radial, CGPoint p0, CGFloat r0, CGPoint p1, CGFloat r1, bool extendStart,
    bool extendEnd, const std::vector<std::pair<double, RGBA>>& stops)
{
    if (!c || !c->cr || c->closed)
        return;
    cairo_t* cr = c->cr;
    cairo_save(cr);
    cairo_matrix_t m = to_cairo(c->user_to_device());
    cairo_set_matrix(cr, &m);
    PatternOwner pattern(radial ? cairo_pattern_create_radial(p0.x, p0.y, r0, p1.x, p1.y, r1)
                                : cairo_pattern_create_linear(p0.x, p0.y, p1.x, p1.y));
    cairo_pattern_t* p = pattern.get();
    add_stops(p, stops);
    cairo_pattern_set_extend(p, (extendStart || extendEnd) ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    if (!radial && extendStart != extendEnd) {
        double dx = p1.x - p0.x, dy = p1.y - p0.y;
        double len = std::hypot(dx, dy);
        if (len > 0) {
            // A large half-plane beyond the non-extended end is cut away.
            double ux = dx / len, uy = dy / len, big = 1e6;
            CGPoint edge = extendStart ? p1 : p0;
            double dir = extendStart ? -1 : 1;
            cairo_move_to(cr, edge.x - uy * big, edge.y + ux * big);
            cairo_line_to(cr, edge.x + uy * big, edge.y - ux * big);
            cairo_line_to(cr, edge.x + uy * big + dir * ux * big, edge.y - ux * big + dir * uy * big);
            cairo_line_to(cr, edge.x - uy * big + dir * ux * big, edge.y + ux * big + dir * uy * big);
            cairo_close_path(cr);
            cairo_clip(cr);
        }
    }
    PatternOwner oneEnd(radial && extendStart != extendEnd ? one_end_mask(p0, r0, p1, r1, extendStart) : nullptr);
    if (oneEnd) {
        cairo_push_group(cr);
        cairo_set_source(cr, p);
        cairo_mask(cr, oneEnd.get());
        cairo_pop_group_to_source(cr);
    } else {
        cairo_set_source(cr, p);
    }
    cairo_set_operator(cr, to_cairo(c->gs.blend));
    if (c->gs.mask) {
        cairo_identity_matrix(cr);
        cairo_mask_surface(cr, c->gs.mask.get(), 0, 0);
    } else {
        cairo_paint_with_alpha(cr, c->gs.alpha);
    }
    cairo_restore(cr);
    c->after_paint();
}

}

CGShadingRef CGShadingCreateAxial(CGColorSpaceRef space, CGPoint start, CGPoint end, CGFunctionRef function,
    bool extendStart, bool extendEnd)
{
    CGShadingRef s = make_shading(space, function, false);
    if (s) {
        s->start = start, s->end = end;
        s->extendStart = extendStart, s->extendEnd = extendEnd;
    }
    return s;
}

CGShadingRef CGShadingCreateRadial(CGColorSpaceRef space, CGPoint start, CGFloat startRadius, CGPoint end,
    CGFloat endRadius, CGFunctionRef function, bool extendStart, bool extendEnd)
{
    CGShadingRef s = make_shading(space, function, true);
    if (s) {
        s->start = start, s->end = end, s->r0 = startRadius, s->r1 = endRadius;
        s->extendStart = extendStart, s->extendEnd = extendEnd;
    }
    return s;
}

CGShadingRef CGShadingRetain(CGShadingRef s)
{
    if (s)
        ++s->retainCount;
    return s;
}

void CGShadingRelease(CGShadingRef s)
{
    if (s && --s->retainCount == 0)
        delete s;
}

void CGContextDrawShading(CGContextRef c, CGShadingRef s)
{
    if (s)
        draw_gradient(c, s->radial, s->start, s->r0, s->end, s->r1, s->extendStart, s->extendEnd, s->stops);
}

CGGradientRef CGGradientCreateWithColorComponents(CGColorSpaceRef space, const CGFloat* components,
    const CGFloat* locations, size_t count)
{
    if (!components || count == 0)
        return nullptr;
    CGColorSpaceModel model = space ? CGColorSpaceGetModel(space) : kCGColorSpaceModelRGB;
    size_t n = (model == kCGColorSpaceModelMonochrome ? 1 : model == kCGColorSpaceModelCMYK ? 4 : 3) + 1;
    auto* g = new CGGradient;
    for (size_t i = 0; i < count; ++i) {
        double t = locations ? locations[i] : (count == 1 ? 0.0 : double(i) / double(count - 1));
        g->stops.emplace_back(std::clamp(t, 0.0, 1.0), to_rgba(model, components + i * n, true));
    }
    std::stable_sort(g->stops.begin(), g->stops.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return g;
}

CGGradientRef CGGradientRetain(CGGradientRef g)
{
    if (g)
        ++g->retainCount;
    return g;
}

void CGGradientRelease(CGGradientRef g)
{
    if (g && --g->retainCount == 0)
        delete g;
}

void CGContextDrawLinearGradient(CGContextRef c, CGGradientRef g, CGPoint start, CGPoint end, CGGradientDrawingOptions options)
{
    if (g)
        draw_gradient(c, false, start, 0, end, 0, options & kCGGradientDrawsBeforeStartLocation,
            options & kCGGradientDrawsAfterEndLocation, g->stops);
}

void CGContextDrawRadialGradient(CGContextRef c, CGGradientRef g, CGPoint startCenter, CGFloat startRadius,
    CGPoint endCenter, CGFloat endRadius, CGGradientDrawingOptions options)
{
    if (g)
        draw_gradient(c, true, startCenter, startRadius, endCenter, endRadius,
            options & kCGGradientDrawsBeforeStartLocation, options & kCGGradientDrawsAfterEndLocation, g->stops);
}
