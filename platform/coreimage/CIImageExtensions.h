// Conversions and simple transformations of images: placeholders, Quartz images, scaling
// with a Lanczos filter, mirroring, cropping and blurring, and fitting one rectangle into
// another the way an image view places its picture.
#pragma once

#include "platform/coreimage/CoreImage.h"
#include "platform/quartz/CGImage.h"
#include "platform/core/MacTypes.h"

#include <stdexcept>
#include <string>

// Raised when an image cannot be made into a Quartz image; what() is the reason.
struct CIImageConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CIImageExtensions {
    // An endless checkerboard (the generator's defaults).
    static CIImageRef placeholderImage();
    // Endless opaque white.
    static CIImageRef emptyImage();
    // A new Quartz image of the image's extent (the caller releases it); raises
    // CIImageConversionError for an empty or endless extent.
    static CGImageRef asCGImage(const CIImageRef& image);
    // 8-bit straight RGBA rows of the extent.
    static std::vector<std::uint8_t> asBitmap(const CIImageRef& image, int& width, int& height);
    static CIImageRef flippedHorizontally(const CIImageRef& image);
    static CIImageRef cropToSize(const CIImageRef& image, double width, double height);
    static CIImageRef scaleToSize(const CIImageRef& image, double width, double height);
    static CIImageRef scaleToSize(const CIImageRef& image, double width, double height, bool maintainAspectRatio);
    static CIImageRef gaussianBlurred(const CIImageRef& image, double radius);
};

enum CIImageScaling { kCIScaleProportionally = 0, kCIScaleToFit = 1, kCIScaleNone = 2 };
enum CIImageAlignment {
    kCIAlignCenter = 0, kCIAlignTop, kCIAlignTopLeft, kCIAlignTopRight, kCIAlignLeft, kCIAlignBottom,
    kCIAlignBottomLeft, kCIAlignBottomRight, kCIAlignRight
};

// The rectangle a source of `source`'s size occupies in `target` (origin bottom-left, as
// an image view measures): scaled by the mode and placed by the alignment.
CIRect FitRectInRect(const CIRect& source, const CIRect& target, int scaling, int alignment);
// "{{left, top}, {width, height}}".
std::string StringFromQDRect(const Rect& r);
