/*
 * Turns a catalogue image into the document package's background. AdoptPanelAsDocumentBackground
 * finds a panel's image, copies it through CopyImageToPackageBackground, and then deletes the
 * panel and marks the document's template records.
 */
#include "views/PackageBackground.h"

#include "model/ObjectRecords.h"
#include "model/ImageFills.h"
#include "documents/records/DocTemplate.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectDeletion.h"
#include "model/WindowControlBlock.h"
#include "styles/CurrentStyleSettings.h"
#include "views/lists/CatalogImages.h"

#include <limits>

// The range is tested before the cast, as 70000 cut to 16 bits would become 4464 and name another
// image.
OSStatus CopyImageToPackageBackground(WindowControlBlock* block, SInt32 imageID)
{
    // Catalogue ids are 16-bit; a larger one names no image.
    if (!block || imageID < std::numeric_limits<SInt16>::min() || imageID > std::numeric_limits<SInt16>::max())
        return -4960;
    return CopyCatalogImageToTemplateFolder(block, SInt16(imageID));
}

SInt16 AdoptPanelAsDocumentBackground(ObjectRecHandle h)
{
    if (!h || !*h || (*h)->type() != kPanelObject)
        return 1;
    SetActiveObject(h);
    // The current image is the first image that the style's parts use.
    SInt32 image = 0;
    for (const CurrentStylePart& part : gCurrentStyleSettings.parts) {
        if (part.imageID != 0) {
            image = part.imageID;
            break;
        }
    }
    // An image of 0 uses, or of two or more, leaves the panel in place.
    if (CountImageUsesInStyle(h, image) != 1)
        return 1;
    // The copy must succeed before the panel is deleted; after a failure the panel still holds its
    // image.
    if (CopyImageToPackageBackground(gCurDocControlBlock, image) != noErr)
        return 1;
    DeleteObject(h);
    constexpr UInt8 kVideoDocKind = 8;
    if (gCurDocControlBlock) {
        DocTemplate& t = gCurDocControlBlock->wDocumentWindow.wDocTemplate;
        t.set_useTemplateFile(1);
        t.docSetupDocKind = kVideoDocKind;
    }
    // The current template record gets the same two settings as the block's, so both agree.
    gCurDocTemplate.set_useTemplateFile(1);
    gCurDocTemplate.docSetupDocKind = kVideoDocKind;
    return 1;
}
