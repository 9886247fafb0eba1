// Image sources and destinations: Quartz images read from and written to files.
//
// A source reads a PNG, TIFF, JPEG or Photoshop file named by a file URL through the raster readers
// (RasterFiles.h): its one image and that image's size and resolution. Only local files
// are read; an address of another scheme makes no source, and nothing is fetched.
//
// A destination writes PNG only (8-bit RGBA, colour un-premultiplied). The file is written
// beside the destination and moved into place when it is complete, so a failed write never
// replaces a good file.
#pragma once

#include "platform/cf/CFDictionary.h"
#include "platform/cf/CFString.h"
#include "platform/cf/CFURL.h"
#include "platform/media/MediaErrors.h"
#include "platform/quartz/CGImage.h"

#include <cstddef>

struct ImageSource;
using CGImageSourceRef = ImageSource*;

enum CGImageSourceStatus : SInt32 {
    kCGImageStatusUnexpectedEOF = -5,
    kCGImageStatusInvalidData = -4,
    kCGImageStatusUnknownType = -3,
    kCGImageStatusReadingHeader = -2,
    kCGImageStatusIncomplete = -1,
    kCGImageStatusComplete = 0,
};

// Keys of the properties dictionary (CFNumber values): resolution in dots per inch (72
// when the file gives none) and size in pixels.
CFStringRef lv_image_property_key(int which);
#define kCGImagePropertyDPIWidth lv_image_property_key(0)
#define kCGImagePropertyDPIHeight lv_image_property_key(1)
#define kCGImagePropertyPixelWidth lv_image_property_key(2)
#define kCGImagePropertyPixelHeight lv_image_property_key(3)

// Null for a URL that is not a file URL. A file that cannot be read or decoded still
// makes a source, with no image and a status that says why (lv::image_source_error).
CGImageSourceRef CGImageSourceCreateWithURL(CFURLRef url, CFDictionaryRef options);
CGImageSourceStatus CGImageSourceGetStatus(CGImageSourceRef source);
// 1 for a decoded file, 0 otherwise.
size_t CGImageSourceGetCount(CGImageSourceRef source);
// The image at the index (a new reference); null past the count.
CGImageRef CGImageSourceCreateImageAtIndex(CGImageSourceRef source, size_t index, CFDictionaryRef options);
// The image's properties (the keys above; the caller releases the dictionary); null past
// the count.
CFDictionaryRef CGImageSourceCopyPropertiesAtIndex(CGImageSourceRef source, size_t index, CFDictionaryRef options);
void CGImageSourceRelease(CGImageSourceRef source);

struct ImageDestination;
using CGImageDestinationRef = ImageDestination*;

// The PNG type identifier.
CFStringRef lv_png_type();
#define kUTTypePNG lv_png_type()

// Null for another type, a URL that is not a file or a count of 0.
CGImageDestinationRef CGImageDestinationCreateWithURL(CFURLRef url, CFStringRef type, size_t count,
    CFDictionaryRef options);
void CGImageDestinationAddImage(CGImageDestinationRef dest, CGImageRef image, CFDictionaryRef properties);
// Writes the file; false when an image is missing or the file cannot be written.
bool CGImageDestinationFinalize(CGImageDestinationRef dest);
void CGImageDestinationRelease(CGImageDestinationRef dest);

namespace lv {
// Why a source has no image: noErr for a decoded file, fnfErr when the file cannot be
// opened, codecBadDataErr when it is no readable PNG, TIFF, JPEG or Photoshop file (or beyond the size
// limits), memFullErr when its pixels cannot be allocated; paramErr for a null source.
OSErr image_source_error(CGImageSourceRef source);
// Writes one image as a PNG file at the path; false on any failure (the old file, if
// any, is then untouched).
bool write_png_file(CGImageRef image, const char* path);
}
