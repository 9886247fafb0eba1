// The tables of the program's menus, which the menu bar (shell/menus/MenuBar.h) fills
// once at start-up and the windows, palettes and dialogs read: the bar's menus by slot,
// the popup menus, and the item numbers of the program's Help items.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/toolbox/Menus.h"

constexpr int kMenuHandleSlots = 24;
constexpr int kPopupMenuSlots = 19;

// Menu IDs of the bar.
constexpr MenuID kAppleMenuID = 1;
constexpr MenuID kFileMenuID = 128;
constexpr MenuID kEditMenuID = 129;
// kObjectMenuID (130) and kObjectStatesMenuID (135) are in foundation/MenuCommandIDs.h.
constexpr MenuID kViewMenuID = 131;
constexpr MenuID kShapeMenuID = 132;
// The Shape menu's item of the shape table's first entry; entry i is item i + this.
constexpr SInt16 kFirstShapeEntryItem = 4;
constexpr MenuID kZoomMenuID = 134;
constexpr MenuID kStyleLibraryMenuID = 136;
constexpr MenuID kShapeOptionsMenuID = 139;
// kFontMenuID (140) is in FontLookup.h.
constexpr MenuID kTextEffectsMenuID = 144;
// The View menu's Developer submenu: the OpenGL layer's test windows, run by its code.
constexpr MenuID kDeveloperMenuID = 170;
namespace lv {
extern UpwardCall<void(SInt16 item)> developer_menu_command;
}
// The Text menu's Typesetting Palette item.
constexpr MenuItemIndex kTypesettingPaletteItem = 3;
constexpr MenuID kHelpMenuID = -16490;

// Slots of gMenuHandles.
enum MenuSlot : int {
    kAppleMenuSlot = 0,
    kFileMenuSlot = 1,
    kEditMenuSlot = 2,
    kObjectMenuSlot = 3,
    kViewMenuAsLoadedSlot = 4,
    kFontMenuSlot = 5,
    kTextEffectsMenuSlot = 6,
    kShapeMenuSlot = 7,
    kStyleLibraryMenuSlot = 8,
    kViewMenuSlot = 10,
    kPanelKindsMenuSlot = 11,
    kObjectStatesMenuSlot = 12,
    kShapeOptionsMenuSlot = 13,
    kZoomMenuSlot = 17,
    kTextSubmenu1Slot = 19,
    kTextSubmenu2Slot = 20,
    kTextSubmenu3Slot = 21,
    kDeveloperMenuSlot = 22,
    kObjectNamesMenuSlot = 23,
};

// The slot of gPopupMenus holding the object menu (menu 166) of a Control-click.
constexpr int kObjectPopupMenuSlot = 18;

extern MenuRef gMenuHandles[kMenuHandleSlots];
extern MenuRef gPopupMenus[kPopupMenuSlots];
// The popup menus kept by the palettes and dialogs that show them.
extern MenuRef gColorTableMenus[5];
extern MenuRef gIconMenus[3];
extern MenuRef gExportSizeMenus[2];
extern MenuRef gLetterShapeMenu;
extern MenuRef gPaletteOptionMenus[3];
extern MenuRef gStrokeMenus[7];
extern MenuRef gFillSeriesMenu;
extern MenuRef gWebExportMenus[3];
extern MenuRef gMovieFormatMenu;
extern MenuRef gPasteOptionsMenu;
extern MenuRef gGlyphGridMenu;
extern SInt16 gFontMenuID;
// Item numbers of the program's items in the Help menu (0 until appended).
extern MenuItemIndex gHelpItemWebPage;
extern MenuItemIndex gHelpItemUpdates;
