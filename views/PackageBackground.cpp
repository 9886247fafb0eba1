#include "views/PackageBackground.h"

#include "views/lists/CatalogImages.h"

#include <limits>

OSStatus CopyImageToPackageBackground(WindowControlBlock* block, SInt32 imageID)
{
    // Catalogue ids are 16-bit; a larger one names no image.
    if (!block || imageID < std::numeric_limits<SInt16>::min() || imageID > std::numeric_limits<SInt16>::max())
        return -4960;
    return CopyCatalogImageToTemplateFolder(block, SInt16(imageID));
}
