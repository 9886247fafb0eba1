// Image destinations: Quartz images written to files. PNG only (8-bit RGBA, colour
// un-premultiplied). The file is written beside the destination and moved into place
// when it is complete, so a failed write never replaces a good file.
#pragma once

#include "platform/cf/CFDictionary.h"
#include "platform/cf/CFString.h"
#include "platform/cf/CFURL.h"
#include "platform/quartz/CGImage.h"

#include <cstddef>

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
// Writes one image as a PNG file at the path; false on any failure (the old file, if
// any, is then untouched).
bool write_png_file(CGImageRef image, const char* path);
}
