// Raster pictures in PostScript: a colorimage call and the pixel rows of a rectangle of
// an offscreen world, as hexadecimal text or binary bytes, in RGB or in CMYK (under-colour
// removal and black generation from the separation settings); and picture objects written
// as such an image of their picture, rendered at twice the page's resolution.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <string>

// Nothing unless width and height are positive.
void WriteColorImageHeader(SInt32 width, SInt32 height, SInt32 components);
// The rows of `rect` (in the world's coordinates) from the bottom row up, pixels left to
// right; noErr, or the first error: a row buffer that cannot be had is reported (memFullErr),
// never a short image after a header that promised the data. A cancel stops after a row
// and is answered userCanceledErr.
OSErr WritePSImageData(GWorldPtr world, const Rect* rect);
// A picture object (kind 11) as an image of its picture at its place on the page; origin
// is the artwork's top-left corner that the output moves to 0, 0. False when the stream
// failed; nothing is written for an object without a picture or in the Illustrator form.
Boolean WritePictureObjectImage(ObjectRecHandle object, Point origin);

namespace lv {
// The CMYK of one RGB pixel (8-bit channels) with under-colour removal u and black
// generation b (factors; 1 is 100 percent).
void rgb_to_cmyk_pixel(UInt8 r, UInt8 g, UInt8 b, double u, double bg, UInt8 out[4]);
}
