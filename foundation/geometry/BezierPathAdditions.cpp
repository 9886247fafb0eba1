#include "foundation/geometry/BezierPathAdditions.h"

#include "platform/appkit/GraphicsContext.h"
#include "platform/quartz/CGShading.h"
#include "platform/fonts/FontRegistry.h"
#include "render/RenderServices.h"
#include "foundation/Keyboard.h"
#include "styles/StyleServices.h"

#include <algorithm>
#include <bit>
#include <cmath>

UInt8 gStyleDrawingEnabled = 0;
SInt32 gStyleDrawingPart = 0;

namespace {

// The parts as the path renderer numbers them, and where the current settings keep them.
constexpr int kSettingsPart[6] = { kPartMainFill, kPartMainPinStripe, kPartMainOutline, kPartShadowFill,
    kPartShadowPinStripe, kPartShadowOutline };

const CurrentStylePart& part_settings(SInt32 part) { return gCurrentStyleSettings.parts[kSettingsPart[part]]; }

NSColor ns(const RGBColor& c) { return { c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1.0 }; }

struct Gradient {
    NSColor c0, c1;
    bool gaussian = false; // c0 fading to c1 along a bell curve rather than evenly
};

void evaluate(void* info, const CGFloat* in, CGFloat* out)
{
    const auto* g = static_cast<const Gradient*>(info);
    double t = in[0];
    if (g->gaussian) // normalised so that the edge still reaches c1
        t = (1 - std::exp(-4.5 * t * t)) / (1 - std::exp(-4.5));
    out[0] = g->c0.red + (g->c1.red - g->c0.red) * t;
    out[1] = g->c0.green + (g->c1.green - g->c0.green) * t;
    out[2] = g->c0.blue + (g->c1.blue - g->c0.blue) * t;
    out[3] = g->c0.alpha + (g->c1.alpha - g->c0.alpha) * t;
}

// Runs `draw` in the current context with the path as the clip; nothing without a
// context or for an empty path.
template <class Draw> void clipped_to(const NSBezierPath& path, Draw draw)
{
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (!ctx || path.isEmpty())
        return;
    CGContextRef c = ctx->graphicsPort();
    CGContextSaveGState(c);
    CGMutablePathRef q = path.quartzPath();
    CGContextBeginPath(c);
    CGContextAddPath(c, q);
    CGContextClip(c);
    draw(c);
    CGContextRestoreGState(c);
    CGPathRelease(q);
}

// Fills the path with a shading of the gradient: axial from p0 to p1 (and beyond p1 only
// with `extendEnd`), or radial about p0 out to `radius` when that is positive.
void shade(const NSBezierPath& path, const Gradient& g, CGPoint p0, CGPoint p1, double radius = 0, bool extendEnd = true)
{
    clipped_to(path, [&](CGContextRef c) {
        const CGFloat domain[2] = { 0, 1 };
        const CGFloat range[8] = { 0, 1, 0, 1, 0, 1, 0, 1 };
        CGFunctionCallbacks callbacks = { 0, evaluate, nullptr };
        Gradient copy = g;
        CGFunctionRef f = CGFunctionCreate(&copy, 1, domain, 4, range, &callbacks);
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        CGShadingRef shading = radius > 0 ? CGShadingCreateRadial(rgb, p0, 0, p0, radius, f, true, true)
                                          : CGShadingCreateAxial(rgb, p0, p1, f, true, extendEnd);
        CGContextDrawShading(c, shading);
        CGShadingRelease(shading);
        CGColorSpaceRelease(rgb);
        CGFunctionRelease(f);
    });
}

// The centre of the path's bounds and the distance from their corner to it.
void centre_and_radius(const NSBezierPath& path, CGPoint& centre, double& radius)
{
    const NSRect b = path.bounds();
    centre = { b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2 };
    radius = std::hypot(b.size.width / 2, b.size.height / 2);
}

void stroke_part(const NSBezierPath& path, SInt32 part)
{
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (!ctx)
        return;
    const RGBColor rgb = StylePartColor(part);
    NSBezierPath p = path;
    p.setLineWidth(getPartStrokeWidth(part));
    CGContextSaveGState(ctx->graphicsPort());
    CGContextSetRGBStrokeColor(ctx->graphicsPort(), rgb.red / 65535.0, rgb.green / 65535.0, rgb.blue / 65535.0, 1.0);
    p.stroke();
    CGContextRestoreGState(ctx->graphicsPort());
}

}

void appendBezierPathWithString(NSBezierPath& path, std::u16string_view string, const NSFont& font)
{
    if (string.empty() || !font.face)
        return;
    const NSPoint origin = path.currentPoint();
    double x = origin.x;
    for (const lv::ShapedGlyph& g : font.face->shape(string, font.pointSize)) {
        path.moveToPoint({ float(x + g.xOffset), float(origin.y + g.yOffset) });
        path.appendBezierPathWithGlyph(g.glyph, font);
        x += g.xAdvance;
    }
    path.moveToPoint({ float(x), origin.y });
}

void appendBezierPathWithGlyph_ZQ(NSBezierPath& path, UInt32 glyph, const NSFont& font)
{
    path.appendBezierPathWithGlyph(glyph, font);
}

float getPartStrokeWidth(SInt32 part)
{
    if (part < 0 || part > 5)
        part = 0;
    int sum = 0;
    for (SInt32 k = 0; k <= part; ++k)
        sum += part_settings(k).thickness;
    return float(2 * sum);
}

RGBColor StylePartColor(SInt32 part)
{
    const CurrentStylePart& p = part_settings(part < 0 || part > 5 ? 0 : part);
    int clear = 0; // percentage of clear bits of the pattern
    if (gPatternTable && p.partValue >= 1 && p.partValue <= kPatternTableEntries) {
        int set = 0;
        for (UInt8 row : gPatternTable[p.partValue - 1].pat)
            set += std::popcount(unsigned(row));
        clear = (64 - set) * 100 / 64;
    }
    const RGBColor fore = p.fore.rgb, back = p.back.rgb;
    auto mix = [&](int f, int b) { return UInt16(b - ((b - f) * (100 - clear)) / 100); };
    return { mix(fore.red, back.red), mix(fore.green, back.green), mix(fore.blue, back.blue) };
}

void renderWithZQStyleGlobals(const NSBezierPath& path, CGContextRef)
{
    const SInt32 part = gStyleDrawingPart;
    if (part < 0 || part > 5)
        return;
    if (part >= 3 && !gCurrentStyleSettings.shadowOn)
        return;
    if (part_settings(part).partValue == 0)
        return;
    if (part > 0 || gCurrentStyleSettings.fillIsStroke) {
        stroke_part(path, part);
        return;
    }
    // The main fill: a blend from the fill's fore colour to its pattern colour, so a solid
    // fill is flat; with the key of virtual code 5 held, a plain left-to-right blend.
    const NSColor fore = ns(part_settings(0).fore.rgb), mixed = ns(StylePartColor(0));
    if (IsKeyDown(5))
        fillGradientFrom(path, fore, mixed, 0);
    else
        fillDualBlendGradientFrom(path, fore, mixed, 0);
}

void fillGradientFrom(const NSBezierPath& path, const NSColor& c0, const NSColor& c1, float)
{
    const NSRect b = path.bounds();
    shade(path, { c0, c1 }, { b.origin.x, b.origin.y }, { b.origin.x + b.size.width, b.origin.y });
}

void fillDualBlendGradientFrom(const NSBezierPath& path, const NSColor& c0, const NSColor& c1, float)
{
    const NSRect b = path.bounds();
    Gradient g { c0, c1 };
    g.c0.alpha = g.c1.alpha = 0.5;
    const CGPoint left { b.origin.x, b.origin.y }, mid { b.origin.x + b.size.width / 2, b.origin.y },
        right { b.origin.x + b.size.width, b.origin.y };
    // Each half is drawn by its own blend, so that both sides show c0 alike; carried on
    // past the middle, the second blend would cover the first half.
    shade(path, g, left, mid, 0, false);
    shade(path, g, right, mid, 0, false);
}

void fillRadialGradientFrom(const NSBezierPath& path, const NSColor& c0, const NSColor& c1, NSPoint)
{
    CGPoint centre;
    double radius;
    centre_and_radius(path, centre, radius);
    shade(path, { c0, c1 }, centre, centre, radius);
}

void fillGaussianGradientFrom(const NSBezierPath& path, const NSColor& c0, const NSColor& c1, NSPoint)
{
    CGPoint centre;
    double radius;
    centre_and_radius(path, centre, radius);
    shade(path, { c0, c1, true }, centre, centre, radius);
}

void fillWithImage(const NSBezierPath& path, CGImageRef image, Boolean stretchToFit)
{
    if (!image)
        return;
    const NSRect b = path.bounds();
    const double w = double(CGImageGetWidth(image)), h = double(CGImageGetHeight(image));
    // The source is measured from the image's lower-left corner, as the drawing's y runs
    // up; rows of the image's data run down from its top.
    const double sw = std::min(w, stretchToFit ? 128.0 : std::floor(b.size.width));
    const double sh = std::min(h, stretchToFit ? 128.0 : std::floor(b.size.height));
    if (sw <= 0 || sh <= 0)
        return;
    CGImageRef part = CGImageCreateWithImageInRect(image, { { 0, h - sh }, { sw, sh } });
    if (!part)
        return;
    const CGRect to = stretchToFit ? CGRect { { b.origin.x, b.origin.y }, { b.size.width, b.size.height } }
                                   : CGRect { { b.origin.x, b.origin.y }, { sw, sh } };
    clipped_to(path, [&](CGContextRef c) { CGContextDrawImage(c, to, part); });
    CGImageRelease(part);
}

NSBezierPath strokedPath(const NSBezierPath& path)
{
    CGMutablePathRef q = path.quartzPath();
    CGPathRef stroked = CGPathCreateCopyByStrokingPath(q, nullptr, path.lineWidth(),
        path.lineJoinStyle() == NSRoundLineJoinStyle ? kCGLineCapRound : kCGLineCapButt,
        path.lineJoinStyle() == NSRoundLineJoinStyle ? kCGLineJoinRound
            : path.lineJoinStyle() == NSBevelLineJoinStyle ? kCGLineJoinBevel
                                                           : kCGLineJoinMiter,
        10);
    CGPathRelease(q);
    if (!stroked)
        return path;
    NSBezierPath out = NSBezierPath::fromQuartzPath(stroked);
    CGPathRelease(stroked);
    out.setLineWidth(path.lineWidth());
    return out;
}

NSBezierPath strokedPathWithStrokeWidth(NSBezierPath path, float width)
{
    path.setLineWidth(width);
    return strokedPath(path);
}
