// Glue of the export and save code: the default name of an exported file, an EPS written
// from a page rectangle, the filter of the import dialog by import kind, and the hook of
// a save dialog with folder buttons.
#pragma once

#include "platform/files/Files.h"
#include "platform/toolbox/Dialogs.h"

// The message of STR# 256 whose text follows the document name in the default name of an
// export of the kind (80 for kinds without their own).
SInt16 ExportNameMessage(SInt16 kind);
// The document name (the current document's when null) followed by the kind's message,
// cut to 63 characters, becomes the name of the export file record (gFileReply); the
// message is also appended to uniName when given.
void MakeExportDefaultName(SInt16 kind, ConstStr255Param documentName = nullptr, HFSUniStr255* uniName = nullptr);
// Prepares the export file record for a layered image file ('8BPS', kind 11) with its
// default name and sounds the beep that tells the user the export waits for a name.
void PrepareLayeredImageExport();

// The page rectangle moved so that its top-left corner is the page's origin in the view,
// scaled by the print scale when one is given (percent; 0 for none; landscape exchanges
// the scaled width and height), into *area; the part of the page from its origin as large
// as the page rectangle (exchanged when landscape) is written at the print scale as an
// EPS file to the export file record, boxed to that size. noErr, or the writer's error
// (the old file is then kept).
OSErr WriteScaledPageEPS(const Rect* pageRect, ConstStr255Param title, SInt32 printScalePercent, Boolean landscape,
    Rect* area);
// The same for the document window's page, titled "Document Window".
OSErr WriteDocumentWindowEPS(const Rect* pageRect, SInt32 printScalePercent, Boolean landscape, Rect* area);

// True when the import dialog hides the item for the import kind: 1 shows folders and
// every file the program imports ('PNTG', 'PICT', 'EPSF', 'ZQDC', 'ZQDX', 'JPEG', 'GIFf',
// 'PNGf', 'TIFF' and 'TEXT' files of creator 'ART5'); 3 documents ('ZQDC', 'ZQDX'); 4
// 'PICT'; 5 'EPSF'; 6 'GIFf'; 7 'JPEG'; 9 'PNTG'; 10 'PNGf'; 11 'TIFF'; other kinds hide
// everything.
Boolean FilterFilesByImportKind(const CInfoPBRec* fileInfo, SInt32 importKind);

// Item numbers of the save dialog's option check box and its folder buttons.
constexpr DialogItemIndex kSaveOptionCheckBox = 13;
constexpr DialogItemIndex kFirstFolderButton = 14;
constexpr SInt16 kFolderButtonCount = 8;
// The hook's answer when it changed the dialog's current folder.
constexpr SInt16 kSaveHookFolderChanged = 110;

// What the save dialog's hook keeps between its calls; the dialog's owner holds it.
struct SaveDialogFolders {
    Boolean started = false;
    Rect dialogBounds {};
    // The option the check box shows and toggles, and the one-shot request to open the
    // first folder at once.
    Boolean saveOption = false;
    Boolean openFirstFolder = false;
    SInt16 count = 0;
    FSSpec folders[kFolderButtonCount] {};
    // The dialog's current folder (the last one chosen).
    FSSpec current {};
};

// The item hook of a save dialog: its first call records the dialog's bounds, sets the
// check box and titles up to eight folder buttons with the subfolders of the program's
// folder in Documents (names cut to 12 characters and an ellipsis); a click on the check
// box toggles the option, a click on a folder button makes that folder current and
// answers kSaveHookFolderChanged. Otherwise the item given is answered.
SInt16 SaveDialogFolderHook(DialogRef dialog, SInt16 itemHit, SaveDialogFolders* state);
