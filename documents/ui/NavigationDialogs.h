// The pieces the program's file dialogs share: the Navigation event callback and its
// user-data record, the list of file types the program reads as pictures, the typed name
// of a save reply, the Save As of a reply and the preview of a file's first picture
// (fitted with foundation/geometry/RectFitting.h). The save and discard questions are in
// SaveQuestions.h, the layered Photoshop copy's dialog in PhotoshopPutDialog.h.
#pragma once

#include "foundation/geometry/RectFitting.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Navigation.h"

struct WindowControlBlock;

// The user-data record of a Navigation dialog and of a save request handed to the
// writers (zero-filled when made). The writers read only `block` and `fileType`.
struct NavDialogContext {
    WindowControlBlock* block;
    NavDialogRef dialog;
    SInt16 result; // kAskAnswerSave, kAskAnswerDontSave or kAskAnswerCancel
    NavEventUPP eventProc;
    NavObjectFilterUPP filterProc;
    NavPreviewUPP previewProc;
    ControlRef checkBox;
    OSType fileType;
    SInt16 customDITL;
    SInt16 firstCustomItem;
    UInt8 flags;
    ControlRef resolutionPopup;
};

// The answer of the last dialog that ended (its record's result).
extern SInt16 gLastNavAnswer;
// The resolution popup's item the last Photoshop put dialog started with or accepted.
extern SInt16 gResolutionMenuItem;
// The file types the program reads as pictures: the fixed types given first, then the
// picture formats the program decodes; null and 0 until collected.
extern OSType* gImporterTypes;
extern SInt32 gImporterTypeCount;

// The shared callback of the program's Navigation dialogs; `userData` is the dialog's
// NavDialogContext. A choice ends the document window's modal loop; chosen files to open
// go to the program itself as an open-documents event; the result is copied into
// gLastNavAnswer when the dialog ends.
void HandleNavDialogEvent(NavEventCallbackMessage message, NavCBRecPtr parms, void* userData);
// A dialog whose record names a custom item list (customDITL) gets a custom area: 240 by
// 70 pixels for a Photoshop copy ('8BPS'), whose second item is the resolution popup
// (started at the export resolution; the resolution accepted becomes the export
// resolution even when nothing is then saved), else 240 by 300 with a check box that
// chooses between a native document and a Photoshop copy.
//
// Save As from a put dialog's reply: a native document ('ZQDX') is saved as a package in
// the chosen folder under the typed name; any other type is written there as an export,
// and the document keeps its own name and file. 0, paramErr for a reply without a folder
// or name, else the error of the write (an export shows its own failures).
OSErr SaveDocumentAs(NavDialogContext* context, NavReplyRecord* reply, NavDialogRef dialog);
// Replaces gImporterTypes by the fixed types followed by the decoded picture formats.
// 0, or memFullErr.
OSErr CollectGraphicsImporterTypes(SInt32 fixedCount, const OSType* fixedTypes);
// The name typed in a save dialog in Mac Roman, cut to 63 characters; the record's file
// type is noted in the document's control block. 0, or paramErr without a name.
OSErr GetNavSaveFileName(NavDialogRef dialog, NavDialogContext* context, const NavReplyRecord* reply, StringPtr name);

// The preview procedure of the program's open dialogs: a file's preview picture (the
// 'PICT' the program's exports carry in their resource fork) drawn into the preview area.
// False for any other file, which leaves the dialog to show a document's thumbnail or an
// image file itself.
Boolean DrawGetFileDialogPreview(NavCBRecPtr parms, void* context);

namespace lv {
void reset_navigation_dialogs();
}
