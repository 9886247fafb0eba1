// What earlier folders may call in documents/: the document dialogs' previews, the style
// library's thumbnails, untitled documents, the export by file type, the image catalogue,
// printing, and the snapshot packages and working copy that the clipboard picture and the
// thumbnail writer use. A folder earlier in the subsystem order and in the same library
// includes this header (or documents/records/DocumentTypes.h for record types), never the
// inner headers; the libraries above include the inner headers they use.
#pragma once

#include "documents/records/DocumentTypes.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Navigation.h"

#include <string>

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

// ---- UntitledDocuments.h ----

// Message string 3, "-" and the lowest number from 1 that no open document uses.
void MakeUntitledDocumentName(Str255 name);
// Clears the guides and the ruler origin of the current document; guides are shown.
void PrepareUntitledDocument(ConstStr255Param name);

// ---- DocumentExport.h ----

// The file being written (gFileReply, an export's target) and the file being imported
// (gImportReply) are in foundation/files/FileReplies.h.
// 1: the output goes to the file of gFileReply; 0: to the printer.
extern UInt8 gOutputToFile;
// The exported file gets the program's type, creator and preview resources.
extern UInt8 gExportPreviewOption;
// Writes the document as a file of the type at gFileReply (or prints it when
// gOutputToFile is clear): PNG, JPEG, TIFF, GIF, Photoshop, PICT, PDF and the PostScript
// forms. With `ask` the name takes the type's extension and the
// resolution comes from the preferences (a resolution the menu lacks exports at 72 dpi
// and the preference is kept); without it the name is kept and 72 dpi is used. Failures
// are shown; true when the file was written.
Boolean ExportDocumentAsFileType(Boolean preview, Boolean ask, OSType fileType);
namespace lv {
// The selected objects alone as Illustrator EPS, the bytes another program receives when
// the selection is dragged out; empty when the writer fails.
std::string selection_eps_bytes();
// The export resolution of the preferences (dots per inch; the low five bits of its word
// belong to other settings).
SInt32 export_resolution_preference();
void set_export_resolution_preference(SInt32 dpi);
// The extension an export of the type gives a name (".png" for 'PNGf'), "" for none.
std::string export_extension(OSType fileType);
}

// ---- ImageCatalog.h ----

// 1 when a selected object uses an image of the document's catalogue.
Boolean SelectionUsesCatalogImages(WindowControlBlock* block);
// Copies an image file into the working copy's contents folder and registers it.
OSErr AddImageFileToPackage(const std::string& sourcePath, SInt32* imageID);

// ---- FrontDocumentPrinting.h ----

// Prints the current document's page at 100 percent on the printer and paper of its page
// setup. `showSystemDialog` asks for the system's print dialog, which Linux does not have:
// the job goes out as it stands. paramErr (nothing printed) when the current window is no
// document; otherwise the job's result, a failure already shown.
OSErr PrintFrontDocument(Boolean showSystemDialog);

// ---- DocumentPackage.h ----

// The snapshot packages: the selection written as a small package of its own, with the
// catalogue images it uses, in a private folder of the temporary folder. Slot 1 belongs
// to the clipboard (it lives while the copy is on it), slot 2 to a dragged selection.
enum : SInt32 {
    kClipboardSnapshotSlot = 1,
    kDragSnapshotSlot = 2,
};
// Replaces the slot's package by the current selection; on failure the slot is empty.
OSErr ResaveDocumentPackage(SInt32 slot);
// Deletes the slot's package with its private folder (nothing when there is none).
void DeleteSnapshotPackage(SInt32 slot);
namespace lv {
// The path of the document's working copy, kept in its record.
std::string working_copy_path(const WindowControlBlock* block);
}
