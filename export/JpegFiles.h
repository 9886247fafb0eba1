// JPEG files: a rendered graphics world written as a JFIF file, and JPEG files (or any
// PNG or TIFF image) read back into new 32-bit graphics worlds for placement. Files come
// from outside: the reader checks sizes before allocating and a damaged file is an error.
#pragma once

#include "export/ExportServices.h"  // what other folders call here is declared there
#include "platform/files/Files.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <cstddef>

// The encoder quality of a quality level: 2 best (100), 3 high (90), 4 normal (75),
// 5 low (50); any other level is the best (100).
SInt16 JpegQualityForLevel(SInt16 qualityLevel);

// Writes the world (its alpha ignored) as a JPEG file tagged with `dpi`. memFullErr
// without a world or a destination, the file step's error otherwise (the old file is
// then untouched).
OSErr WriteJpegFile(GWorldPtr world, const FSSpec* fsSpec, SInt16 qualityLevel, SInt32 dpi = 72);

// Reads a JPEG file into a new 32-bit world of (0, 0, height, width); outWorld gets it
// only on success. paramErr without outWorld, fnfErr, codecBadDataErr for a damaged or
// oversized file, memFullErr.
OSErr ImportJpegFile(const FSSpec* fsSpec, GWorldPtr* outWorld);

// What the markers of a JPEG file say of its main image, as an image description holds it.
struct JpegHeaderInfo {
    UInt16 version = 0;       // the JFIF version (0 without a JFIF segment)
    Fixed hRes = 0, vRes = 0; // dots per inch, from the JFIF density
    SInt32 dataSize = 0;      // the file's length
    SInt16 width = 0, height = 0;
    SInt16 depth = 0;         // 32 for colour, 40 for 8-bit grey
};

// Reads the markers of a JPEG file up to its main image's frame header, passing over a
// JFXX thumbnail. Every length is checked against the data: noErr with bounds
// (0, 0, height, width); paramErr for a JFIF version below 1.0, an unknown thumbnail
// code, a zero size or an unsupported component count; eofErr when the data ends first.
OSErr ParseJpegHeader(const UInt8* data, std::size_t size, JpegHeaderInfo* info, Rect* outBounds);
