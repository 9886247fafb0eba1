// MacPaint files: one-bit pictures of 576 x 720 pixels, a 512-byte header then 720 rows
// of 72 bytes, each packed with PackBits (most significant bit leftmost, 1 = black).
// Nothing in the program calls them yet.
#pragma once

#include "platform/files/Files.h"
#include "platform/quickdraw/Quickdraw.h"

constexpr SInt16 kMacPaintWidth = 576;
constexpr SInt16 kMacPaintHeight = 720;
constexpr SInt16 kMacPaintRowBytes = 72;
constexpr SInt32 kMacPaintHeaderSize = 512;

// Writes the top-left 576 x 720 pixels of the bitmap (paramErr when it is smaller) as a
// MacPaint file of type 'PNTG'. The file is complete or, on a failure, the old one is
// untouched.
OSErr WriteMacPaintFile(const FSSpec* fsSpec, const BitMap* bitmap);
// Reads a MacPaint file into the top-left 576 x 720 pixels of the bitmap. fnfErr, eofErr
// for a file that ends before its 720 rows, paramErr for damaged rows or a bitmap that is
// too small; the bitmap is then untouched.
OSErr ReadMacPaintFile(const FSSpec* fsSpec, BitMap* bitmap);
