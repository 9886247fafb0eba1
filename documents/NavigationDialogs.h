// The pieces the program's file dialogs share: the Navigation event callback and its
// user-data record, the list of file types the program reads as pictures, the typed name
// of a save reply, and rectangle fitting for previews. The save and discard questions
// are in SaveQuestions.h.
//
// FIXME: the put dialog of the layered Photoshop export (its resolution popup in a custom
// area) waits for the Photoshop writer and for custom controls in the file dialog layer;
// the file previews wait for previews in that layer.
#pragma once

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
// The file types the program reads as pictures: the fixed types given first, then the
// picture formats the program decodes; null and 0 until collected.
extern OSType* gImporterTypes;
extern SInt32 gImporterTypeCount;

// The shared callback of the program's Navigation dialogs; `userData` is the dialog's
// NavDialogContext. A choice ends the document window's modal loop; chosen files to open
// go to the program itself as an open-documents event; the result is copied into
// gLastNavAnswer when the dialog ends.
void HandleNavDialogEvent(NavEventCallbackMessage message, NavCBRecPtr parms, void* userData);
// Replaces gImporterTypes by the fixed types followed by the decoded picture formats.
// 0, or memFullErr.
OSErr CollectGraphicsImporterTypes(SInt32 fixedCount, const OSType* fixedTypes);
// The name typed in a save dialog in Mac Roman, cut to 63 characters; the record's file
// type is noted in the document's control block. 0, or paramErr without a name.
OSErr GetNavSaveFileName(NavDialogRef dialog, NavDialogContext* context, const NavReplyRecord* reply, StringPtr name);

// Scales `source` down (never up) to fit `bounds`, keeping its proportions, and centres
// it there; the spare width and height are halved with an arithmetic shift.
void FitRectProportionally(const Rect* source, const Rect* bounds, Rect* result);

namespace lv {
void reset_navigation_dialogs();
}
