// The doors to foreign files: a placed file (a picture, a JPEG, PNG or TIFF image, an EPS
// or PostScript text) brought into the current document, and the one routine through
// which the whole document leaves the program as a file of a chosen type or to the
// printer.
#pragma once

#include "documents/DocumentServices.h"  // what other folders call here is declared there
#include "foundation/UpwardCall.h"
#include "foundation/files/FileHelpers.h"
#include "foundation/files/FileReplies.h"
#include "platform/quickdraw/Quickdraw.h"

#include <string>

// Set while the PostScript being written takes the Illustrator form.
extern UInt8 gIllustratorOutput;
// Passed, in order, to the PNG, JPEG and TIFF writers (the second is the JPEG quality).
extern UInt8 gRasterExportOptions[3];

// The PICT export: the artwork as a QuickDraw picture (kinds 0, 1) or a bitmap picture
// (2-4) at gFileReply. -34 when the volume cannot hold it, and nothing is written.
OSErr WritePictFile(SInt16 draw, Boolean ask, SInt32 percent, SInt32 value4, SInt32 pictKind, Boolean finish,
    SInt32 value7, SInt32 value8);
// The print command's export: the document to the printer.
void PrintDocumentCommand();

// Brings the file of gImportReply into the current document as a picture object, or as
// paths for an Illustrator EPS. With pictureOnly the picture is handed back through
// outPicture instead of being placed. False when the file cannot be read or holds nothing
// that could be placed (the error is shown); nothing is placed then.
Boolean ImportPlacedFile(const FSRef* file, Boolean pictureOnly, PicHandle* outPicture, Boolean ask);
// The question asked when an Illustrator EPS is placed: convert it into editable paths,
// or place it as a picture. Asks, starting from *convertToPaths; false after Cancel
// (*convertToPaths unchanged), true after OK with the choice stored. Filled by the dialog
// when it is linked into the program; until then it answers Cancel.
Boolean RunEPSImportChoiceDialog(Boolean* convertToPaths);

namespace lv {
extern UpwardCall<Boolean(Boolean*)> eps_import_choice_dialog;
// EPS or Illustrator clipboard text in a handle read into path objects in front of the
// current document's list (the handle stays the caller's); the number of objects it made,
// 0 for text the reader cannot use.
SInt32 import_eps_paths(Handle text);
// The error of the last import (0 when it succeeded).
OSErr last_import_error();
// What the user reads of a picture that is whole but too large to import or open
// (kImageTooLargeErr): the limits it went past, and that the document is unchanged.
std::string image_too_large_message();
// The type a file outside the program's own is read as: its Finder type when it has one,
// else what its first bytes say ('PNGf', 'JPEG', 'TIFF', 'GIFf', 'EPSF', 'PDF ') and,
// for the kinds without a signature, its extension ('PICT', 'TEXT'); 0 for a file the
// program does not read.
OSType placed_file_type(const std::string& path);
// Opens a file that is not a native document into the current document window: PostScript
// and placed pictures through ImportPlacedFile; an image opened (not imported) also gives
// the document its page, the image's size in points at the image's resolution. noErr, or
// why nothing was placed (shown to the user by the import).
[[nodiscard]] OSErr open_foreign_file(const std::string& path, Boolean importing);
void reset_document_export();
}
