/*
 * Fills a rectangle with a Quartz shading whose colours come from a callback. Each drawing
 * function builds a ramp on its own stack, as a start and a difference, and passes its address to
 * draw, which wraps it in a CGFunction; Quartz then calls the matching evaluator for positions
 * between 0 and 1. The ramp therefore has to stay alive until draw returns.
 */
#include "views/GradientFills.h"

#include "platform/core/MacErrors.h"
#include "platform/quartz/CGShading.h"

namespace {

// Keeping the difference leaves one multiply and add per sample: from 0.8 to 0.2 the delta is
// -0.6, and halfway the value is 0.5.
struct GreyRamp {
    float start, delta;
};
struct ColorRamp {
    float start[3], delta[3];
};

const CGFunctionCallbacks kGreyCallbacks { 0, EvaluateGreyRamp, nullptr };
const CGFunctionCallbacks kColorCallbacks { 0, EvaluateColorRamp, nullptr };

enum class Geometry { Vertical, Diagonal, Radial };

// The ramp must be of the type its callbacks read, since the void pointer hides a mismatch from
// the compiler: GreyRamp with kGreyCallbacks, ColorRamp with kColorCallbacks.
OSStatus draw(void* ramp, const CGFunctionCallbacks* callbacks, Geometry geometry, const CGRect* rect, CGContextRef context)
{
    CGContextSaveGState(context);
    // Every return below goes through CGContextRestoreGState, or this clip would stay on the
    // caller's context.
    CGContextClipToRect(context, *rect);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    if (!space) {
        CGContextRestoreGState(context);
        return memFullErr;
    }
    // One input, the position along the blend, gives four outputs, red, green, blue and alpha;
    // with null domain and range neither is clamped.
    CGFunctionRef function = CGFunctionCreate(ramp, 1, nullptr, 4, nullptr, callbacks);
    if (!function) {
        CGColorSpaceRelease(space);
        CGContextRestoreGState(context);
        return memFullErr;
    }
    const CGPoint origin = rect->origin;
    CGShadingRef shading = nullptr;
    if (geometry == Geometry::Radial) {
        const CGPoint centre = CGPointMake(origin.x + (CGRectGetMaxX(*rect) - CGRectGetMinX(*rect)) * 0.5f + 50,
            origin.y + (CGRectGetMaxY(*rect) - CGRectGetMinY(*rect)) * 0.5f + 50);
        const float radius = float(double(CGRectGetMaxX(*rect)) * 0.5 * 1.414 + 50);
        // Starting at the full radius and ending at 0 puts position 0 on the outer circle. The
        // false extend flags leave anything beyond it unpainted.
        shading = CGShadingCreateRadial(space, centre, radius, centre, 0, function, false, false);
    } else {
        const CGPoint end = geometry == Geometry::Vertical ? CGPointMake(CGRectGetMinX(*rect), CGRectGetMaxY(*rect))
                                                           : CGPointMake(CGRectGetMaxX(*rect), CGRectGetMaxY(*rect));
        shading = CGShadingCreateAxial(space, origin, end, function, false, false);
    }
    if (shading) {
        CGContextDrawShading(context, shading);
        CGShadingRelease(shading);
    }
    CGFunctionRelease(function);
    CGColorSpaceRelease(space);
    CGContextRestoreGState(context);
    return noErr;
}

ColorRamp color_ramp(const float startRGB[3], const float endRGB[3])
{
    ColorRamp r {};
    for (int i = 0; i < 3; ++i) {
        r.start[i] = startRGB[i];
        r.delta[i] = endRGB[i] - startRGB[i];
    }
    return r;
}

}

void EvaluateGreyRamp(void* info, const CGFloat* in, CGFloat* out)
{
    const auto* r = static_cast<const GreyRamp*>(info);
    out[0] = out[1] = out[2] = r->start + in[0] * r->delta;
    out[3] = 1;
}

void EvaluateColorRamp(void* info, const CGFloat* in, CGFloat* out)
{
    const auto* r = static_cast<const ColorRamp*>(info);
    for (int i = 0; i < 3; ++i)
        out[i] = r->start[i] + in[0] * r->delta[i];
    out[3] = 1;
}

OSStatus DrawVerticalGradient(const float startRGB[3], const float endRGB[3], const CGRect* rect, CGContextRef context)
{
    ColorRamp ramp = color_ramp(startRGB, endRGB);
    return draw(&ramp, &kColorCallbacks, Geometry::Vertical, rect, context);
}

OSStatus DrawDiagonalGreyGradient(float startGrey, float endGrey, const CGRect* rect, CGContextRef context)
{
    GreyRamp ramp { startGrey, endGrey - startGrey };
    return draw(&ramp, &kGreyCallbacks, Geometry::Diagonal, rect, context);
}

OSStatus DrawRadialGreyGradient(float startGrey, float endGrey, const CGRect* rect, CGContextRef context)
{
    GreyRamp ramp { startGrey, endGrey - startGrey };
    return draw(&ramp, &kGreyCallbacks, Geometry::Radial, rect, context);
}

OSStatus DrawRadialColorGradient(const float startRGB[3], const float endRGB[3], const CGRect* rect, CGContextRef context)
{
    ColorRamp ramp = color_ramp(startRGB, endRGB);
    return draw(&ramp, &kColorCallbacks, Geometry::Radial, rect, context);
}
