// The image list of the image libraries: 'imgL' 256 of each library file, held in host
// byte order once read (a head of 10 bytes and a name, a 32-bit count, then per image 18
// bytes and its name).
//
// LV_STANDIN("documents") FIXME: the least the image list view needs: counts and names read from the open libraries; the document code adds the built-in names.
#pragma once

#include "platform/core/MacTypes.h"

// While set, the names given are the program's built-in ones; the image list clears it
// before each name it asks for.
extern UInt8 gUseBuiltInImageNames;

// The images of the current image library; with `both` non-zero the other library's are
// added. 0 while no library is open or its list is damaged.
SInt32 CountLibraryImages(SInt32 both);
// The name of image `index` of the current library (empty for an index past the end).
void GetLibraryImageName(SInt16 index, Str255 outName);
