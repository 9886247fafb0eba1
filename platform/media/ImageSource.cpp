/*
 * Reads an image file into memory and presents it through the Quartz image source calls.
 * CGImageSourceCreateWithURL decodes the file and records the outcome; the status, the count, the
 * image and its properties are all derived from that stored error and raster. The count is the
 * gate: it is 1 only after a clean decode, and the calls that take an index compare against it
 * first.
 */
#include "platform/cf/CFNumber.h"
#include "platform/media/ImageIO.h"
#include "platform/media/RasterFiles.h"

#include <new>

// The file is decoded once, when the source is made: a source answers every later
// question from what it holds.
struct ImageSource {
    OSErr error = noErr;
    lv::RasterImage raster;
};

// The numbers match the loop in CGImageSourceCopyPropertiesAtIndex, which stores value i under key
// i, so the two must change together.
CFStringRef lv_image_property_key(int which)
{
    switch (which) {
    case 0: return CFSTR("DPIWidth");
    case 1: return CFSTR("DPIHeight");
    case 2: return CFSTR("PixelWidth");
    default: return CFSTR("PixelHeight");
    }
}

CGImageSourceRef CGImageSourceCreateWithURL(CFURLRef url, CFDictionaryRef)
{
    const std::string path = lv::cfurl_path(url);
    if (path.empty())
        return nullptr;
    auto* source = new (std::nothrow) ImageSource;
    if (!source)
        return nullptr;
    // A failed read still returns a source, so the caller can ask for the reason.
    source->error = lv::read_raster_file(path, source->raster);
    // An empty raster counts as bad data, so a count of 1 guarantees a width and height above
    // zero.
    if (source->error == noErr && (source->raster.width == 0 || source->raster.height == 0))
        source->error = codecBadDataErr;
    return source;
}

OSErr lv::image_source_error(CGImageSourceRef source) { return source ? source->error : OSErr(paramErr); }

CGImageSourceStatus CGImageSourceGetStatus(CGImageSourceRef source)
{
    if (!source)
        return kCGImageStatusUnknownType;
    switch (source->error) {
    case noErr: return kCGImageStatusComplete;
    case codecBadDataErr: return kCGImageStatusInvalidData;
    case fnfErr: return kCGImageStatusReadingHeader;
    // Other errors, such as memFullErr, end up here; lv::image_source_error gives the exact code.
    default: return kCGImageStatusIncomplete;
    }
}

size_t CGImageSourceGetCount(CGImageSourceRef source) { return source && source->error == noErr ? 1 : 0; }

CGImageRef CGImageSourceCreateImageAtIndex(CGImageSourceRef source, size_t index, CFDictionaryRef)
{
    // The count is 0 for a null source or a failed decode, so this one test also protects the
    // access to the raster below.
    if (index >= CGImageSourceGetCount(source))
        return nullptr;
    const lv::RasterImage& r = source->raster;
    // The readers give straight alpha; the image makes its own premultiplied copy.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, r.pixels.data(), r.pixels.size() * 4, nullptr);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // The layout is one 32-bit word a pixel in host order, alpha in the top byte, with rows packed
    // at width * 4 bytes: 100 pixels make a row of 400 bytes.
    CGImageRef image = provider ? CGImageCreate(r.width, r.height, 8, 32, r.width * 4, space,
                                      CGBitmapInfo(kCGImageAlphaFirst) | kCGBitmapByteOrder32Host, provider, nullptr,
                                      true, kCGRenderingIntentDefault)
                                : nullptr;
    CGColorSpaceRelease(space);
    CGDataProviderRelease(provider);
    return image;
}

CFDictionaryRef CGImageSourceCopyPropertiesAtIndex(CGImageSourceRef source, size_t index, CFDictionaryRef)
{
    if (index >= CGImageSourceGetCount(source))
        return nullptr;
    const lv::RasterImage& r = source->raster;
    CFMutableDictionaryRef properties
        = CFDictionaryCreateMutable(nullptr, 4, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    const double dpi[2] = { r.dpiX, r.dpiY };
    const SInt64 size[2] = { SInt64(r.width), SInt64(r.height) };
    for (int i = 0; i < 4; ++i) {
        // Entries 0 and 1 are the resolutions as doubles; 2 and 3 are the sizes as integers, read
        // from size[0] and size[1].
        CFNumberRef value = i < 2 ? CFNumberCreate(nullptr, kCFNumberDoubleType, &dpi[i])
                                  : CFNumberCreate(nullptr, kCFNumberSInt64Type, &size[i - 2]);
        CFDictionarySetValue(properties, lv_image_property_key(i), value);
        // The dictionary retains its values through the CFType callbacks, so the reference from
        // creation is dropped here.
        CFRelease(value);
    }
    return properties;
}

// Frees the decoded pixels too; deleting a null source does nothing.
void CGImageSourceRelease(CGImageSourceRef source) { delete source; }
