// The one limit on the size of an image read from a file, whatever its format: a reader
// checks the file's stated size against it before it allocates anything, so that a few
// bytes claiming a huge picture are refused at once instead of costing gigabytes.
#pragma once

#include "platform/core/MacTypes.h"

#include <cstddef>

namespace lv {

// At most this many pixels a side (QuickDraw's coordinates are 16-bit)...
inline constexpr std::size_t kMaxImageSide = 30000;
// ...and this many in all: 128 MB as 32-bit pixels, a 300 dpi picture of 19 by 19 inches.
inline constexpr std::size_t kMaxImagePixels = std::size_t(1) << 25;

// A well-formed image (or a drawing at the resolution asked) beyond these limits: not a
// damaged file, and told as such. QuickTime's number for a size a codec cannot take.
inline constexpr OSErr kImageTooLargeErr = -8963;

inline constexpr bool image_size_allowed(std::size_t width, std::size_t height)
{
    return width && height && width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels;
}

}
