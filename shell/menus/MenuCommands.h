// The menu command dispatcher: every menu choice, command key and synthesised command
// becomes an action here, then the menu bar is unhighlighted and the menus adjusted.
#pragma once

#include "foundation/MenuCommandCalls.h"
#include "platform/core/MacTypes.h"

constexpr SInt16 kApplicationMenuID = 1;
constexpr SInt16 kObjectMenuID = 130;
constexpr SInt16 kObjectMenuRotateItem = 19; // turns the selection by a typed angle
constexpr SInt16 kObjectMenuMakePathsItem = 21;

// Items of the File menu (128) the dispatcher acts on.
enum FileMenuItem : SInt16 {
    kFileNewItem = 1,
    kFileOpenItem = 2,
    kFileOpenTemplateItem = 4,
    kFileMediaBrowserItem = 6,
    kFileCloseItem = 8,
    kFileSaveItem = 9,
    kFileSaveAsItem = 10,
    kFileRevertItem = 11,
    kFileImportItem = 13,
    kFileSaveCopyItem = 15,
    kFileSavePdfItem = 16,
    kFileExportEpsItem = 17,
    kFileExportJpegItem = 18,
    kFileExportPngItem = 19,
    kFileExportTiffItem = 20,
    kFileExportPictItem = 21,
    kFileExportGifItem = 22,
    kFilePageSetupItem = 24,
    kFilePrintItem = 25,
    kFileDocumentSetupItem = 27,
};

// 1 while an export command's sheet runs.
extern UInt8 gExportInProgress;

// Set at the start of every command to whether Option is held.
extern UInt8 gOptionKeyDown;
// Open-mode flags read by the open path.
extern UInt8 gOpenAsTemplateFlag;
extern UInt8 gImportFlag;
extern UInt8 gImportObjectsFlag;


namespace lv {
// The last command dispatched (0 before any), for tests.
SInt32 last_menu_command();
void reset_menu_commands();
}
