#include "views/PackageBackground.h"

namespace {
// Without an image library no image's file can be found.
OSStatus g_result = -4960;
}

OSStatus CopyImageToPackageBackground(WindowControlBlock* block, SInt32 imageID)
{
    if (!block || imageID == 0)
        return -4960;
    return g_result;
}

namespace lv {
void set_package_background_copy_result(OSStatus result) { g_result = result; }
}
