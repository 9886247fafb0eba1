// The document package's background file, copied from an image of the image library.
//
// LV_STANDIN("views") FIXME: the least the object model needs; the view framework completes the copy once
// the image library and the package writer exist.
#pragma once

#include "platform/core/MacTypes.h"

struct WindowControlBlock;

// 0 when the image's file was copied into the package as its background; -4960 when the
// image or its file is not found.
OSStatus CopyImageToPackageBackground(WindowControlBlock* block, SInt32 imageID);

namespace lv {
// Tests stand in for the image library: the next copies answer with this result.
void set_package_background_copy_result(OSStatus result);
}
