// Image files turned into QuickDraw pictures at 72 dots per inch, for the photo album and
// the images of a document's catalogue.
#pragma once

#include "platform/cf/CFURL.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/Quickdraw.h"

// A picture of the image at 72 dpi (an image stored at 144 dpi comes out at half its pixel
// size); null when the file is not an image the program reads (PNG) or is damaged. The
// caller owns the picture.
PicHandle LoadImageFileAsPicture(const FSSpec* fileSpec, CFURLRef url);

namespace lv {
// The image's size in points at 72 dpi from its pixel size and the resolution a PNG
// stores (pixels per metre; none keeps the pixel size).
Point png_size_at_72_dpi(const std::string& bytes, UInt32 width, UInt32 height);
}
