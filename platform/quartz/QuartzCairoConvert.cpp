// Every place where Quartz's model and cairo's differ: the y-up page, transforms,
// caps and joins, blend modes, interpolation, path emission, and the client pixel
// layouts against cairo's premultiplied native ARGB32.
#include "platform/quartz/Quartz_p.h"

#include <cstring>

namespace lv {

namespace {

// Scales each component by alpha, rounding to nearest: 200 at alpha 128 gives (25600 + 127) / 255
// = 100, and 255 gives 128, the alpha itself.
uint32_t premultiply(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// The way back from premultiply, exact only for opaque pixels: 100 at alpha 128 gives (25500 + 64)
// / 128 = 199, where premultiply may have started from 200. Alpha 0 holds no colour and would
// divide by zero, so it yields black.
void unpremultiply(uint32_t w, uint32_t& a, uint32_t& r, uint32_t& g, uint32_t& b)
{
    a = w >> 24;
    r = (w >> 16) & 0xFF;
    g = (w >> 8) & 0xFF;
    b = w & 0xFF;
    if (a == 0) {
        r = g = b = 0;
    } else if (a < 255) {
        // The cap matters when a component exceeds its alpha: 120 at alpha 100 works out to 306,
        // which would spill into the neighbouring channel once packed.
        r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
    }
}

uint32_t load_word(const UInt8* p)
{
    // Copying the bytes avoids an unaligned or aliasing read, since client rows need not start on
    // a word boundary. The value comes out in host byte order.
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

void store_word(UInt8* p, uint32_t w) { std::memcpy(p, &w, 4); }

// Builds the cairo word for one decoded pixel. Without alpha the fourth component is ignored and
// the pixel is opaque. Premultiplied input is capped at its alpha, because a component above alpha
// is not a valid premultiplied colour: 120 at alpha 100 is stored as 100.
uint32_t make_pixel(const PixelLayout& layout, uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    if (!layout.hasAlpha)
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    if (layout.premultiplied)
        return (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
    return premultiply(a, r, g, b);
}

}

// Translates a client's bitmap description into a PixelLayout, or returns false if decode_row and
// encode_row have no case for it. Use `out` only after true: a late refusal has already
// overwritten it. The 32-bit path never sets bytesPerPixel and depends on the default in
// PixelLayout.
bool pixel_layout(size_t bpc, size_t bpp, CGColorSpaceModel model, CGBitmapInfo info, PixelLayout& out)
{
    if (bpc != 8 || (info & kCGBitmapFloatComponents))
        return false;
    auto alpha = CGImageAlphaInfo(info & kCGBitmapAlphaInfoMask);
    auto order = info & kCGBitmapByteOrderMask;
    bool big = order == kCGBitmapByteOrder32Big;
    bool native = order == kCGBitmapByteOrderDefault || order == kCGBitmapByteOrder32Little;
    out = PixelLayout { PixelLayout::Kind::NativeFirst };
    // Tested before the colour model, because an alpha-only bitmap carries no colour and is
    // accepted with any model.
    if (bpp == 8 && alpha == kCGImageAlphaOnly) {
        out.kind = PixelLayout::Kind::Alpha8;
        out.bytesPerPixel = 1;
        return true;
    }
    if (bpp == 8 && model == kCGColorSpaceModelMonochrome && alpha == kCGImageAlphaNone) {
        out.kind = PixelLayout::Kind::Gray8;
        out.hasAlpha = false;
        out.bytesPerPixel = 1;
        return true;
    }
    if (model != kCGColorSpaceModelRGB)
        return false;
    if (bpp == 24 && alpha == kCGImageAlphaNone) {
        out.kind = PixelLayout::Kind::RGB24;
        out.hasAlpha = false;
        out.bytesPerPixel = 3;
        return true;
    }
    // The 16-bit byte orders are neither big nor native, so they are refused here.
    if (bpp != 32 || !(big || native))
        return false;
    bool first = alpha == kCGImageAlphaPremultipliedFirst || alpha == kCGImageAlphaFirst || alpha == kCGImageAlphaNoneSkipFirst;
    bool last = alpha == kCGImageAlphaPremultipliedLast || alpha == kCGImageAlphaLast || alpha == kCGImageAlphaNoneSkipLast;
    if (!first && !last)
        return false;
    // First and last place the alpha within the 32-bit value, not always in memory: on a
    // little-endian host NativeFirst lies in memory as B, G, R, A, while BytesFirst is A, R, G, B
    // on any host.
    out.kind = first ? (big ? PixelLayout::Kind::BytesFirst : PixelLayout::Kind::NativeFirst)
                     : (big ? PixelLayout::Kind::BytesLast : PixelLayout::Kind::NativeLast);
    // The skip variants keep the same kind, so the colours are still found in the right place, but
    // the spare byte is neither read as alpha nor kept.
    out.hasAlpha = alpha != kCGImageAlphaNoneSkipFirst && alpha != kCGImageAlphaNoneSkipLast;
    out.premultiplied = alpha == kCGImageAlphaPremultipliedFirst || alpha == kCGImageAlphaPremultipliedLast;
    return true;
}

// Turns one client row into premultiplied native ARGB words. Each case only extracts components;
// make_pixel then settles alpha for all of them except Alpha8. `dst` needs room for `width` words.
void decode_row(const PixelLayout& layout, const UInt8* src, uint32_t* dst, size_t width)
{
    for (size_t x = 0; x < width; ++x) {
        const UInt8* p = src + x * size_t(layout.bytesPerPixel);
        // Alpha starts opaque for the kinds that have no alpha byte to read, RGB24 and Gray8.
        uint32_t a = 255, r = 0, g = 0, b = 0;
        switch (layout.kind) {
        case PixelLayout::Kind::NativeFirst: {
            uint32_t w = load_word(p);
            a = w >> 24, r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
            break;
        }
        case PixelLayout::Kind::NativeLast: {
            uint32_t w = load_word(p);
            r = w >> 24, g = (w >> 16) & 0xFF, b = (w >> 8) & 0xFF, a = w & 0xFF;
            break;
        }
        case PixelLayout::Kind::BytesFirst:
            a = p[0], r = p[1], g = p[2], b = p[3];
            break;
        case PixelLayout::Kind::BytesLast:
            r = p[0], g = p[1], b = p[2], a = p[3];
            break;
        case PixelLayout::Kind::RGB24:
            r = p[0], g = p[1], b = p[2];
            break;
        case PixelLayout::Kind::Gray8:
            r = g = b = p[0];
            break;
        case PixelLayout::Kind::Alpha8:
            a = p[0];
            r = g = b = 0;
            // Coverage goes straight into the alpha byte over black, so 0x80 becomes 0x80000000.
            // The `continue` moves on to the next pixel and skips make_pixel.
            dst[x] = a << 24;
            continue;
        }
        dst[x] = make_pixel(layout, a, r, g, b);
    }
}

// The reverse of decode_row. Colour is divided by alpha only for layouts that store straight
// alpha.
void encode_row(const PixelLayout& layout, const uint32_t* src, UInt8* dst, size_t width)
{
    for (size_t x = 0; x < width; ++x) {
        UInt8* p = dst + x * size_t(layout.bytesPerPixel);
        uint32_t w = src[x];
        uint32_t a, r, g, b;
        // Layouts without alpha take the premultiplied colour as it is, which equals the pixel
        // composited over black. Their spare byte, if there is one, is written as 0xFF.
        if (layout.premultiplied || !layout.hasAlpha) {
            a = w >> 24, r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
            if (!layout.hasAlpha)
                a = 0xFF;
        } else {
            unpremultiply(w, a, r, g, b);
        }
        switch (layout.kind) {
        case PixelLayout::Kind::NativeFirst:
            store_word(p, (a << 24) | (r << 16) | (g << 8) | b);
            break;
        case PixelLayout::Kind::NativeLast:
            store_word(p, (r << 24) | (g << 16) | (b << 8) | a);
            break;
        case PixelLayout::Kind::BytesFirst:
            p[0] = UInt8(a), p[1] = UInt8(r), p[2] = UInt8(g), p[3] = UInt8(b);
            break;
        case PixelLayout::Kind::BytesLast:
            p[0] = UInt8(r), p[1] = UInt8(g), p[2] = UInt8(b), p[3] = UInt8(a);
            break;
        case PixelLayout::Kind::RGB24:
            p[0] = UInt8(r), p[1] = UInt8(g), p[2] = UInt8(b);
            break;
        // The weights add up to 1000 and the 500 rounds to nearest, so white stays 255 and pure
        // red gives 76745 / 1000 = 76.
        case PixelLayout::Kind::Gray8:
            // Luminance with the Rec. 601 weights.
            p[0] = UInt8((r * 299 + g * 587 + b * 114 + 500) / 1000);
            break;
        case PixelLayout::Kind::Alpha8:
            p[0] = UInt8(w >> 24);
            break;
        }
    }
}

// Both libraries compute x' = a*x + c*y + tx and y' = b*x + d*y + ty, so the six values pass in
// the same order without a transpose.
cairo_matrix_t to_cairo(const CGAffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// Maps y to height - y: with height 100, 0 goes to 100 and 100 to 0. Applying it twice gives the
// identity, so it also serves as its own inverse.
CGAffineTransform y_up_base(double height) { return { 1, 0, 0, -1, 0, height }; }

cairo_line_cap_t to_cairo(CGLineCap cap)
{
    switch (cap) {
    case kCGLineCapRound: return CAIRO_LINE_CAP_ROUND;
    case kCGLineCapSquare: return CAIRO_LINE_CAP_SQUARE;
    default: return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t to_cairo(CGLineJoin join)
{
    switch (join) {
    case kCGLineJoinRound: return CAIRO_LINE_JOIN_ROUND;
    case kCGLineJoinBevel: return CAIRO_LINE_JOIN_BEVEL;
    default: return CAIRO_LINE_JOIN_MITER;
    }
}

// Normal has no case of its own and reaches OVER through the default, as does any value not
// listed.
cairo_operator_t to_cairo(CGBlendMode mode)
{
    switch (mode) {
    case kCGBlendModeMultiply: return CAIRO_OPERATOR_MULTIPLY;
    case kCGBlendModeScreen: return CAIRO_OPERATOR_SCREEN;
    case kCGBlendModeOverlay: return CAIRO_OPERATOR_OVERLAY;
    case kCGBlendModeDarken: return CAIRO_OPERATOR_DARKEN;
    case kCGBlendModeLighten: return CAIRO_OPERATOR_LIGHTEN;
    case kCGBlendModeColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case kCGBlendModeColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case kCGBlendModeSoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case kCGBlendModeHardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case kCGBlendModeDifference: return CAIRO_OPERATOR_DIFFERENCE;
    case kCGBlendModeExclusion: return CAIRO_OPERATOR_EXCLUSION;
    case kCGBlendModeHue: return CAIRO_OPERATOR_HSL_HUE;
    case kCGBlendModeSaturation: return CAIRO_OPERATOR_HSL_SATURATION;
    case kCGBlendModeColor: return CAIRO_OPERATOR_HSL_COLOR;
    case kCGBlendModeLuminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case kCGBlendModeClear: return CAIRO_OPERATOR_CLEAR;
    case kCGBlendModeCopy: return CAIRO_OPERATOR_SOURCE;
    // In cairo IN, OUT, DEST_IN and DEST_ATOP are unbounded: they also change the destination
    // outside the drawn shape, up to the clip.
    case kCGBlendModeSourceIn: return CAIRO_OPERATOR_IN;
    case kCGBlendModeSourceOut: return CAIRO_OPERATOR_OUT;
    case kCGBlendModeSourceAtop: return CAIRO_OPERATOR_ATOP;
    case kCGBlendModeDestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case kCGBlendModeDestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case kCGBlendModeDestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case kCGBlendModeDestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case kCGBlendModeXOR: return CAIRO_OPERATOR_XOR;
    // FIXME: cairo has no plus-darker; saturate is the nearest additive operator.
    case kCGBlendModePlusDarker: return CAIRO_OPERATOR_SATURATE;
    case kCGBlendModePlusLighter: return CAIRO_OPERATOR_ADD;
    default: return CAIRO_OPERATOR_OVER;
    }
}

// The image's own flag wins: if it is off, even high quality samples the nearest pixel. Default,
// low and medium all become GOOD.
cairo_filter_t to_cairo(CGInterpolationQuality quality, bool imageInterpolates)
{
    if (!imageInterpolates || quality == kCGInterpolationNone)
        return CAIRO_FILTER_NEAREST;
    if (quality == kCGInterpolationHigh)
        return CAIRO_FILTER_BEST;
    return CAIRO_FILTER_GOOD;
}

// Appends to whatever path `cr` already holds, since it does not start a new one. Coordinates go
// through the matrix set on `cr` at the time of the call.
void emit_path(cairo_t* cr, const PathData& path)
{
    // Index of the next unused point. Move, Cubic, Close reads point 0, then 1 to 3, then none, so
    // the point counts must match the ops exactly or every later segment shifts.
    size_t k = 0;
    for (PathOp op : path.ops) {
        switch (op) {
        case PathOp::Move:
            cairo_move_to(cr, path.points[k].x, path.points[k].y);
            ++k;
            break;
        case PathOp::Line:
            cairo_line_to(cr, path.points[k].x, path.points[k].y);
            ++k;
            break;
        case PathOp::Cubic:
            cairo_curve_to(cr, path.points[k].x, path.points[k].y, path.points[k + 1].x, path.points[k + 1].y,
                path.points[k + 2].x, path.points[k + 2].y);
            k += 3;
            break;
        case PathOp::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

// The surface is borrowed: no reference is added, so it must not be destroyed by the caller.
cairo_surface_t* image_surface(CGImageRef image) { return image ? image->surface : nullptr; }

}
