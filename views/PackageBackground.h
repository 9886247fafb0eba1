// The document package's background file, copied from an image of the document's image
// catalogue.
#pragma once

#include "platform/core/MacTypes.h"

struct WindowControlBlock;

// Copies the file of catalogue image `imageID` into the document's template folder as
// its background (CopyCatalogImageToTemplateFolder): noErr when copied; -4960 when there
// is no document or the catalogue does not list the image; the copy's error otherwise.
OSStatus CopyImageToPackageBackground(WindowControlBlock* block, SInt32 imageID);
