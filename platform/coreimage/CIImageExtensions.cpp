/*
 * Builds images by running named Core Image filters and renders finished images into memory. The
 * transformations go through one helper that sets a filter's inputs and returns its output, so
 * they can be chained: a proportional resize computes a rectangle, passes its size to the plain
 * resize, and that ends in a crop. The two conversions measure the extent first and refuse empty
 * or endless images, one by an exception, the other by an empty result.
 */
#include "platform/coreimage/CIImageExtensions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

CIImageRef through(const char* name, std::initializer_list<std::pair<const char*, CIValue>> values)
{
    auto f = CIFilter::filterWithName(name);
    for (const auto& [key, value] : values)
        f->setValue(key, value);
    return f->outputImage();
}

void free_pixels(void*, const void* data, size_t) { std::free(const_cast<void*>(data)); }

} // namespace

CIImageRef CIImageExtensions::placeholderImage() { return through("CICheckerboardGenerator", {}); }

CIImageRef CIImageExtensions::emptyImage()
{
    return through("CIConstantColorGenerator", { { "inputColor", CIColor { 1, 1, 1, 1 } } });
}

std::vector<std::uint8_t> CIImageExtensions::asBitmap(const CIImageRef& image, int& width, int& height)
{
    // Cleared first so that a refused image leaves both sizes at 0 beside the empty result.
    width = height = 0;
    if (!image || image->extent().isEmpty() || image->extent().isInfinite())
        return {};
    const CIRect e = image->extent().integral();
    width = int(e.width);
    height = int(e.height);
    return CIContext::renderRGBA8(image, e);
}

CGImageRef CIImageExtensions::asCGImage(const CIImageRef& image)
{
    const CIRect e = image ? image->extent() : CIRect {};
    if (e.isEmpty())
        throw CIImageConversionError("Cannot create CGImage from CIImage with zero extents");
    // Partial pixels are dropped: an extent 100.7 wide gives 100 pixels and rows of 400 bytes. The
    // limits are tested in double, before any conversion to an integer type.
    const double w = std::floor(e.width), h = std::floor(e.height);
    if (e.isInfinite() || w * h > double(kMaxDecodedImagePixels) || w > double(kMaxDecodedImageSide)
        || h > double(kMaxDecodedImageSide))
        throw CIImageConversionError("Could not create data.");
    const std::size_t rowBytes = std::size_t(w * 4.0);
    auto* words = static_cast<std::uint32_t*>(std::calloc(rowBytes * std::size_t(h), 1));
    if (!words)
        throw CIImageConversionError("Could not create data.");
    CIContext::drawIntoARGB32(image, { e.x, e.y, w, h }, words, int(w), int(h), rowBytes, 0, 0);
    // From here the provider owns the buffer and frees it through free_pixels; if none was made,
    // the buffer must be freed by hand.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, words, rowBytes * std::size_t(h), free_pixels);
    if (!provider) {
        std::free(words);
        throw CIImageConversionError("CGDataProviderCreateWithData() failed.");
    }
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGImageRef result = CGImageCreate(std::size_t(w), std::size_t(h), 8, 32, rowBytes, space,
        kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host, provider, nullptr, false,
        kCGRenderingIntentDefault);
    CGColorSpaceRelease(space);
    // The image holds its own reference to the provider, so the pixels live as long as it does. If
    // no image was made, this release frees them.
    CGDataProviderRelease(provider);
    if (!result)
        throw CIImageConversionError("CGImageCreate() failed.");
    return result;
}

CIImageRef CIImageExtensions::flippedHorizontally(const CIImageRef& image)
{
    const double w = image->extent().width;
    // A mirror in x after a translation by w: x' = -(x + w).
    return through("CIAffineTransform",
        { { "inputImage", image }, { "inputTransform", CIAffine { -1, 0, 0, 1, -w, 0 } } });
}

CIImageRef CIImageExtensions::cropToSize(const CIImageRef& image, double width, double height)
{
    return through("CICrop", { { "inputImage", image }, { "inputRectangle", std::vector<double> { 0, 0, width, height } } });
}

CIImageRef CIImageExtensions::scaleToSize(const CIImageRef& image, double tw, double th)
{
    const double ew = image->extent().width, eh = image->extent().height;
    // Negated comparisons refuse NaN along with zero and negative sizes.
    if (!(ew > 0) || !(eh > 0) || !(tw > 0) || !(th > 0))
        return CIImage::emptyImage();
    // Repeating the edge pixels outwards keeps the Lanczos filter from blending transparency into
    // the borders. The result is endless, hence the final crop.
    const CIImageRef clamped = through("CIAffineClamp", { { "inputImage", image }, { "inputTransform", CIAffine {} } });
    // The scale sets the height and the ratio corrects the width: 200 by 100 to 50 by 50 gives
    // scale 0.5 and ratio 0.5, so the width is multiplied by 0.25.
    const CIImageRef scaled = through("CILanczosScaleTransform",
        { { "inputImage", clamped }, { "inputScale", th / eh }, { "inputAspectRatio", (eh / ew) / (th / tw) } });
    return cropToSize(scaled, tw, th);
}

CIImageRef CIImageExtensions::scaleToSize(const CIImageRef& image, double width, double height, bool keep)
{
    if (!keep)
        return scaleToSize(image, width, height);
    // Only the fitted size is used, so nothing is padded: 200 by 100 into 100 by 100 becomes 100
    // by 50.
    const CIRect fitted = FitRectInRect(image->extent(), { 0, 0, width, height }, kCIScaleProportionally, kCIAlignCenter);
    return scaleToSize(image, fitted.width, fitted.height);
}

CIImageRef CIImageExtensions::gaussianBlurred(const CIImageRef& image, double radius)
{
    return through("CIGaussianBlur", { { "inputImage", image }, { "inputRadius", radius } });
}

CIRect FitRectInRect(const CIRect& source, const CIRect& t, int scaling, int alignment)
{
    double w = source.width, h = source.height;
    switch (scaling) {
    case kCIScaleProportionally: {
        // The smaller ratio keeps both sides within the target and may enlarge: 50 by 20 into 100
        // by 100 gives r = 2, hence 100 by 40.
        const double r = std::min(t.width / source.width, t.height / source.height);
        w = r * source.width;
        h = r * source.height;
        break;
    }
    case kCIScaleToFit:
        return { 0, 0, t.width, t.height };
    default:
        break;
    }
    // Left and bottom alignments place at 0, not at the target's own x or y.
    switch (alignment) {
    case kCIAlignTop: return { t.x + (t.width - w) * 0.5, t.y + t.height - h, w, h };
    case kCIAlignTopLeft: return { 0, t.y + t.height - h, w, h };
    case kCIAlignTopRight: return { t.x + t.width - w, t.y + t.height - h, w, h };
    case kCIAlignLeft: return { 0, t.y + (t.height - h) * 0.5, w, h };
    case kCIAlignBottom: return { t.x + (t.width - w) * 0.5, 0, w, h };
    case kCIAlignBottomLeft: return { 0, 0, w, h };
    case kCIAlignBottomRight: return { t.x + t.width - w, 0, w, h };
    case kCIAlignRight: return { t.x + t.width - w, t.y + (t.height - h) * 0.5, w, h };
    // Unknown alignments are centered too. An unscaled source 300 wide in a target 100 wide at x 0
    // starts at -100.
    default: return { t.x + (t.width - w) * 0.5, t.y + (t.height - h) * 0.5, w, h };
    }
}

std::string StringFromQDRect(const Rect& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "{{%d, %d}, {%d, %d}}", int(r.left), int(r.top), int(r.right - r.left),
        int(r.bottom - r.top));
    return text;
}
