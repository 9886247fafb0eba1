// Image bytes (PNG, TIFF, JPEG, or a Photoshop file's merged image) turned into QuickDraw
// pictures: what a paste, a drop, a placed or catalogued image and the photo album show.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

#include <cstddef>
#include <string_view>

namespace lv {

// The largest a picture's frame can hold, on each side. Every road in (a paste, a drop,
// an import, an open and a document's catalogued image read back) takes an image up to
// this and the readers' own limits, so that a picture the program placed reads back.
inline constexpr SInt32 kMaxPictureSide = 32767;

// The image's size in points at 72 dpi from its pixel size and its resolution in dots per
// inch (a resolution that is not positive keeps the pixel size), at most kMaxPictureSide.
Point size_at_72_dpi(std::size_t width, std::size_t height, double dpiX, double dpiY);

// A picture that draws the image with its transparent parts laid over white, its frame's
// top left at `topLeft`. With `atResolution` the frame is the image's size in points at
// its resolution (200 x 100 pixels at 144 dpi: 100 x 50 points), else one point a pixel;
// each side is at least one point and at most `maxSide`. Null for bytes that are no
// readable image, or an image with a side of more than `maxSide` pixels; `why` (when
// given) then says which: kImageTooLargeErr (platform/core/ImageLimits.h) for a readable
// image too large, memFullErr, or the reader's error for bytes that are no image. The
// picture is recorded in a world of its own: no port need be current, and a picture the
// current port is recording is left alone. The caller owns the picture.
PicHandle picture_from_image_bytes(std::string_view bytes, Point topLeft, bool atResolution,
    SInt32 maxSide = kMaxPictureSide, OSErr* why = nullptr);

}
