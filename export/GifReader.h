// GIF87a and GIF89a files read back: the buffered reader, the colour tables and the LZW
// decoder that turns one image of a file into an 8-bit graphics world. Files come from
// outside: every read stops at the end of the data, the expansion stack is bounded and
// image sizes are checked before anything is allocated.
#pragma once

#include "platform/core/ImageLimits.h"
#include "platform/core/MacTypes.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/QDOffscreen.h"

// Status codes of the reader.
enum : SInt16 {
    kGifNotOpened = 128,
    kGifNoWorld = 129,
    kGifNotAGif = 131,
    kGifNoColorTable = 134,
    kGifNoLength = 135,
    kGifTableTooBig = 137,
    kGifPixelOutside = 138,
    kGifImageComplete = 139,
    kGifCorruptCode = 140,
    kGifTruncated = 141, // the data ended inside a block
    kGifTooLarge = 142, // an image larger than the reader accepts
};

// The largest image side and pixel count the reader decodes: the one limit of every image
// reader.
constexpr SInt32 kGifMaxSide = SInt32(lv::kMaxImageSide);
constexpr SInt64 kGifMaxPixels = SInt64(lv::kMaxImagePixels);

// Opens the file read-only and reads its signature, screen and global colour table into
// `colorTable` (an 8-bit table, made large enough). 0 or a status.
SInt16 OpenGifFile(const FSSpec* fsSpec, CTabHandle colorTable);
// Closes what OpenGifFile opened.
void CloseGifFile();
// Reads up to the next image separator, taking the graphic control extensions on the
// way. 0 at an image; kGifImageComplete at the trailer; or an error status.
SInt16 NextGifImage(UInt16* outDelay);
// Decodes the image whose separator was just read; outWorld gets the 8-bit world or null.
// The status says why there is none.
SInt16 DecodeGifImage(CTabHandle colorTable, GWorldPtr* outWorld);
// The next LZW code of the image data, or -1 when the data has ended.
SInt32 ReadGifCode();
// A local or global colour table, when the last packed byte announces one. 0 or 137.
SInt16 ReadGifColorMap(CTabHandle colorTable, UInt8 flags);
// The transparency the file's graphic control extensions gave.
bool GifHasTransparency();
// Where the last decoded image lies on the logical screen.
void GifImagePosition(SInt16* left, SInt16* top);
UInt8 GifTransparentIndex();
// The images of a file: 128 when it cannot be opened, 135 when its length cannot be
// read, else 0 with the count (which stops at the first damaged block).
SInt16 CountGifImages(SInt32* outCount, const FSSpec* fsSpec);
