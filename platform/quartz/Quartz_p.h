// Internals shared by the Quartz stand-in's files. Private: cairo appears here.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quartz/PathData_p.h"
#include "platform/quartz/QuartzTextState.h"
#include "platform/core/LibraryOwner.h"
#include "platform/files/SafeWrite.h"

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct CGDataProvider {
    std::vector<UInt8> bytes;
    long retainCount = 1;
};

struct CGImage {
    cairo_surface_t* surface = nullptr; // ARGB32, premultiplied, owned
    size_t width = 0, height = 0;
    size_t bitsPerComponent = 8, bitsPerPixel = 32, bytesPerRow = 0;
    CGBitmapInfo bitmapInfo = 0;
    CGColorSpaceRef space = nullptr;
    CGDataProviderRef provider = nullptr;
    bool interpolate = true;
    long retainCount = 1;
};

namespace lv {

// Owners of cairo objects whose lifetime is local to one call.
using CairoOwner = LibraryOwner<cairo_t, cairo_destroy>;
using SurfaceOwner = LibraryOwner<cairo_surface_t, cairo_surface_destroy>;
using PatternOwner = LibraryOwner<cairo_pattern_t, cairo_pattern_destroy>;

// ---- Conversions between the Quartz and cairo models (QuartzCairoConvert.cpp) ----------

// How a client's pixel buffer is laid out.
struct PixelLayout {
    enum class Kind { NativeFirst, NativeLast, BytesFirst, BytesLast, RGB24, Gray8, Alpha8 } kind;
    bool hasAlpha = true;
    bool premultiplied = true;
    int bytesPerPixel = 4;
};
// Null layout (false) for an unsupported combination.
bool pixel_layout(size_t bitsPerComponent, size_t bitsPerPixel, CGColorSpaceModel model, CGBitmapInfo info, PixelLayout& out);
// Row conversion to and from premultiplied native 0xAARRGGBB words.
void decode_row(const PixelLayout& layout, const UInt8* src, uint32_t* dst, size_t width);
void encode_row(const PixelLayout& layout, const uint32_t* src, UInt8* dst, size_t width);

cairo_matrix_t to_cairo(const CGAffineTransform& t);
// Quartz's y-up page over cairo's y-down surface of the given height.
CGAffineTransform y_up_base(double height);
cairo_line_cap_t to_cairo(CGLineCap cap);
cairo_line_join_t to_cairo(CGLineJoin join);
cairo_operator_t to_cairo(CGBlendMode mode);
cairo_filter_t to_cairo(CGInterpolationQuality quality, bool imageInterpolates);
void emit_path(cairo_t* cr, const PathData& path);
// cairo surface for an image's pixels (borrowed).
cairo_surface_t* image_surface(CGImageRef image);

// ---- Context internals ----------------------------------------------------------------------

struct GState {
    CGAffineTransform ctm = CGAffineTransformIdentity;
    RGBA fill { 0, 0, 0, 1 };
    RGBA stroke { 0, 0, 0, 1 };
    CGColorSpaceModel fillModel = kCGColorSpaceModelRGB;
    CGColorSpaceModel strokeModel = kCGColorSpaceModelRGB;
    CGFloat alpha = 1;
    StrokeStyle line;
    std::vector<CGFloat> dash;
    CGFloat dashPhase = 0;
    CGBlendMode blend = kCGBlendModeNormal;
    bool antialias = true;
    CGInterpolationQuality interpolation = kCGInterpolationDefault;
    CGSize shadowOffset { 0, 0 };
    CGFloat shadowBlur = 0;
    RGBA shadowColor { 0, 0, 0, 0 };
    QuartzTextState text;
    // Coverage of the mask clips so far (an A8 surface of the device size), or null.
    std::shared_ptr<cairo_surface_t> mask;
};

}

struct CGContext {
    enum class Kind { Bitmap, PDF, Layer };
    Kind kind = Kind::Bitmap;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    double deviceWidth = 0, deviceHeight = 0;
    lv::GState gs;
    std::vector<lv::GState> saved;
    lv::PathData path; // y-up device space
    long retainCount = 1;

    // Bitmap contexts.
    void* data = nullptr;
    bool ownsData = false;
    size_t width = 0, height = 0, bytesPerRow = 0, bitsPerComponent = 8, bitsPerPixel = 32;
    CGBitmapInfo bitmapInfo = 0;
    CGColorSpaceRef space = nullptr;
    lv::PixelLayout layout { lv::PixelLayout::Kind::NativeFirst };
    std::vector<uint32_t> shadow; // the 32-bit copy for layouts cairo cannot draw into

    // PDF contexts.
    std::unique_ptr<lv::SafeFileWrite> pdfFile; // cairo writes its temporary file
    bool pageOpen = false, closed = false, pdfOk = true;
    CGRect mediaBox {};

    // Called once when the context is finished (ports hand their pixels back).
    std::function<void(CGContext*)> onFinish;

    CGAffineTransform user_to_device() const;
    void after_paint();
};

namespace lv {
// Makes a context over a cairo surface (takes the surface reference).
CGContextRef context_create(CGContext::Kind kind, cairo_surface_t* surface, double width, double height);
// Writes the 32-bit copy back into the client's pixels.
void sync_shadow_out(CGContextRef c);
}
