/*
 * Defines the storage for the shared menu tables and Help item numbers; being globals they start
 * null or zero, and nothing here fills them.
 */
#include "shell/window/MenuTables.h"

MenuRef gMenuHandles[kMenuHandleSlots];
MenuRef gPopupMenus[kPopupMenuSlots];
MenuRef gColorTableMenus[5];
MenuRef gIconMenus[3];
MenuRef gExportSizeMenus[2];
MenuRef gLetterShapeMenu;
MenuRef gPaletteOptionMenus[3];
MenuRef gStrokeMenus[7];
MenuRef gFillSeriesMenu;
MenuRef gWebExportMenus[3];
MenuRef gMovieFormatMenu;
MenuRef gPasteOptionsMenu;
MenuRef gGlyphGridMenu;
SInt16 gFontMenuID;
MenuItemIndex gHelpItemWebPage;
MenuItemIndex gHelpItemUpdates;
lv::UpwardCall<void(SInt16 item)> lv::developer_menu_command;
