// Image files turned into QuickDraw pictures at 72 dots per inch, for the photo album and
// the images of a document's catalogue.
#pragma once

#include "platform/cf/CFURL.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/Quickdraw.h"

// A picture of the image at 72 dpi (an image stored at 144 dpi comes out at half its pixel
// size), transparent parts laid over white; null when the file is not a PNG, JPEG or TIFF
// image or is damaged. The caller owns the picture.
PicHandle LoadImageFileAsPicture(const FSSpec* fileSpec, CFURLRef url);
