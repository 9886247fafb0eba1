// What earlier folders may call in documents/: the document package, its reading and
// writing, the page setup, the libraries and presets, and the two routines below that the
// object model and the renderers call on objects.
#pragma once

#include "documents/records/DocumentTypes.h"
#include "render/page/BackgroundPicture.h"
#include "documents/records/DistortionLibrary.h"
#include "documents/DocumentPackage.h"
#include "documents/records/DocumentRenderScale.h"
#include "documents/records/StoredRecordConverters.h"
#include "documents/records/StyleRecordUpgrade.h"
#include "foundation/files/SupportFolder.h"
#include "documents/records/UndoSnapshots.h"

#include "model/ObjectRecords.h"
#include "documents/records/DocTemplate.h"
#include "documents/records/ResourceFlippers.h"
#include "documents/CommandLineDocuments.h"
#include "documents/UntitledDocuments.h"
#include "documents/records/PageSetupRecord.h"
#include "documents/DocumentContentsFile.h"
#include "documents/DocumentExport.h"
#include "documents/records/DocumentLinkResources.h"
#include "documents/ImageCatalog.h"
#include "documents/ObjectPresets.h"
#include "documents/FrontDocumentPrinting.h"
#include "model/ImageFills.h"
#include "render/DrawObject.h"
#include "platform/toolbox/Navigation.h"

// The document dialogs, for the windows and sheets that show them.
struct WindowControlBlock;
// Draws the first 'PICT' of the file's resource fork into the current port, fitted into
// `previewRect` (FitRectProportionally). False, drawing nothing, for a file without a
// resource fork or a picture; the current resource file is put back in every case.
Boolean ShowFilePreviewResource(const FSSpec* fileSpec, const Rect* previewRect);
// Applies saved-setups item `item` to the edited setup and draws the dialog's preview
// again while the dialog's popup is open; nothing otherwise, for another menu or for an
// item that is no setup.
void DrawDocumentKindPreview(SInt16 menuID, SInt16 item);
// The style library's thumbnail pictures, for the drawing-state routines of the page
// view that store and remove them with library entries.
extern Handle& gParallelStyleLibrary;
// The 'PICT' id of entry `index`: the text thumbnail when asked for and present, else the
// panel thumbnail; 0 for none.
SInt32 GetLibraryStyleThumbnailID(SInt32 index, Boolean wantText);
// The first id from `start` on that file `refNum` holds no resource of `type` under.
ResID FindUnusedResourceID(ResFileRefNum refNum, ResID start, ResType type);
// Removes the text and/or panel thumbnail of entry `index` from the style library file,
// keeping pictures another entry shares.
void RemoveStyleThumbnailPicts(SInt16 index, Boolean removeText, Boolean removePanel);
namespace lv {
// Asks a file dialog at its start (kNavCBStart) to show the folder that holds the block's
// saved document; a document never saved leaves the dialog where the last one was.
void show_document_folder(NavDialogRef dialog, const WindowControlBlock* block);
}
