// The menu IDs and item numbers that code below the menus names when it asks for a menu
// command (HandleMenuCommand takes the menu ID in the high word, the item in the low word).
#pragma once

#include "platform/core/MacTypes.h"

constexpr SInt16 kApplicationMenuID = 1;
constexpr SInt16 kObjectMenuID = 130;
constexpr SInt16 kObjectMenuRotateItem = 19; // turns the selection by a typed angle
constexpr SInt16 kObjectMenuMakePathsItem = 21;
constexpr SInt16 kObjectStatesMenuID = 135;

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
    kFileBackgroundImageItem = 28,
};
