// The image lists of the image libraries: 'imgL' 256 of the application image library
// (gImageLibraryRefNum2, the pictures of part settings 286 and up) and of the template
// library (gImageLibraryRefNum, the textures of part settings 258-285), kept
// big-endian as stored (a head of 10 bytes and a name, a 32-bit count, then per image
// 18 bytes and its name). The image list view shows their names and pictures.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"

// While set, the names given are the program's built-in ones ("Image 1", ...) instead of
// the library's; the image list clears it before each name it asks for.
extern UInt8 gUseBuiltInImageNames;

// The entries of the application image list; with `includeTemplates` the template
// library's are added. 0 for a library that is not open or whose list is missing or
// damaged (a list counts only the entries that lie wholly inside it).
SInt32 CountImageLibraryEntries(Boolean includeTemplates);
// The same count under the name the image list view uses (`both` non-zero: both lists).
SInt32 CountLibraryImages(SInt32 both);
// The name of image `index` of the application list (empty for an index outside it).
void GetLibraryImageName(SInt16 index, Str255 outName);
// The picture of cell `cell` of the image list: cells 0-21 are entries 5-26 of the template
// list (a negative cell shows entry 5, an entry past its end nothing), cells from 22 are
// entries of the application list (an entry past its end shows entry 0). Drawn into
// `frame` of the current port when one is given; the picture is released afterwards.
// True when a picture was found.
Boolean GetImageLibraryCellPicture(SInt16 cell, const Rect* frame);
