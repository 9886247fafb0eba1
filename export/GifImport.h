// GIF files placed into the document: every image of the file laid over the ones before
// it (so that each gives the whole picture at that moment), the first as a picture
// object and every later one as an animation state of it with its own delay.
#pragma once

#include "platform/files/Files.h"
#include "platform/quickdraw/Quickdraw.h"

// Reads the file and places its pictures (see above). `colorTable` (an 8-bit table) gets
// the file's colours; the file's transparency goes to the two outputs. With
// returnPictureOnly (or a hand-back placement mode) the first picture goes to *outPicture
// and nothing is placed. With askOptions the picture import options are asked before the
// first picture is placed. 0, or: a Memory Manager error; 128 the file cannot be opened, the
// options were cancelled or an image cannot be decoded or recorded; 131 not a GIF file;
// 135 no length; 137 a colour table above 256 entries; paramErr a block of no known kind.
// Objects placed before a failure stay.
SInt16 ImportGifFile(const FSSpec* fsSpec, CTabHandle colorTable, UInt8* outHasTransparency,
    UInt16* outTransparentIndex, PicHandle* outPicture, Boolean returnPictureOnly, Boolean askOptions);
