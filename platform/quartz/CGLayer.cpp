/*
 * Backs each layer with an ARGB32 Cairo image surface wrapped in a drawing context of its own, and
 * paints that surface into another context as a scaled pattern. Callers draw into the layer
 * through the context it hands out, then paint the layer wherever they need it. A layer gives up
 * its context with its last reference, so a caller that keeps the context longer has to retain it.
 */
#include "platform/quartz/CGLayer.h"
#include "platform/quartz/Quartz_p.h"

#include <cmath>

using namespace lv;

struct CGLayer {
    CGSize size;
    CGContextRef context;
    long retainCount = 1;
};

CGLayerRef CGLayerCreateWithContext(CGContextRef context, CGSize size, CFDictionaryRef)
{
    // The negated comparisons also turn away NaN, which a plain test for <= 0 would let through.
    if (!context || !(size.width > 0) || !(size.height > 0) || size.width > 131068 || size.height > 131068)
        return nullptr;
    // Part pixels round up: a 10.2 by 5 layer gets 11 by 5 pixels, while size keeps the 10.2.
    int w = int(std::ceil(size.width)), h = int(std::ceil(size.height));
    SurfaceOwner surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    CGContextRef lc = context_create(CGContext::Kind::Layer, surface.release(), w, h);
    lc->width = size_t(w);
    lc->height = size_t(h);
    return new CGLayer { size, lc };
}

CGLayerRef CGLayerRetain(CGLayerRef layer)
{
    if (layer)
        ++layer->retainCount;
    return layer;
}

void CGLayerRelease(CGLayerRef layer)
{
    if (!layer || --layer->retainCount > 0)
        return;
    CGContextRelease(layer->context);
    delete layer;
}

CGSize CGLayerGetSize(CGLayerRef layer) { return layer ? layer->size : CGSize { 0, 0 }; }
CGContextRef CGLayerGetContext(CGLayerRef layer) { return layer ? layer->context : nullptr; }

void CGContextDrawLayerInRect(CGContextRef c, CGRect rect, CGLayerRef layer)
{
    if (!c || !layer || !c->cr || c->closed || CGRectIsEmpty(rect))
        return;
    rect = CGRectStandardize(rect);
    cairo_surface_flush(layer->context->surface);
    cairo_t* cr = c->cr;
    cairo_save(cr);
    cairo_matrix_t um = to_cairo(c->user_to_device());
    cairo_set_matrix(cr, &um);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr);
    PatternOwner pattern(cairo_pattern_create_for_surface(layer->context->surface));
    cairo_pattern_t* p = pattern.get();
    double sx = layer->context->deviceWidth / rect.size.width, sy = layer->context->deviceHeight / rect.size.height;
    cairo_matrix_t m;
    // Takes user space to surface pixels and flips y: for a rect with y from 10 to 30 and a layer
    // 40 pixels high, sy is 2, so y 30 reads row 0 and y 10 reads row 40.
    cairo_matrix_init(&m, sx, 0, 0, -sy, -rect.origin.x * sx, (rect.origin.y + rect.size.height) * sy);
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_filter(p, to_cairo(c->gs.interpolation, true));
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    cairo_set_operator(cr, to_cairo(c->gs.blend));
    cairo_paint_with_alpha(cr, c->gs.alpha);
    cairo_restore(cr);
    c->after_paint();
}

void CGContextDrawLayerAtPoint(CGContextRef c, CGPoint point, CGLayerRef layer)
{
    if (layer)
        CGContextDrawLayerInRect(c, CGRectMake(point.x, point.y, layer->size.width, layer->size.height), layer);
}
