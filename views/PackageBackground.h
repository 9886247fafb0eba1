// The document package's background file, copied from an image of the document's image
// catalogue, and the panel that gives its image to the package as the background.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/core/MacTypes.h"

struct WindowControlBlock;

// Copies the file of catalogue image `imageID` into the document's template folder as
// its background (CopyCatalogImageToTemplateFolder): noErr when copied; -4960 when there
// is no document or the catalogue does not list the image; the copy's error otherwise.
OSStatus CopyImageToPackageBackground(WindowControlBlock* block, SInt32 imageID);
// While a document opens: a panel whose style uses the current image in exactly one fill
// part gives that image to the package as its background and is deleted; the document
// then uses its template file as a video document. Always 1.
SInt16 AdoptPanelAsDocumentBackground(ObjectRecHandle h);
