// The Font Manager's standard font menu: one item per installed family, in name order;
// with the hierarchical option a family of more than one face carries a submenu of its
// faces (named by the font's own style names), the submenus taking menu IDs from the
// first one given upwards and listed as hierarchical menus.
#pragma once

#include "platform/fonts/ATSFonts.h"
#include "platform/fonts/Fonts.h"
#include "platform/toolbox/FontChooser.h"
#include "platform/toolbox/Menus.h"

enum : OptionBits {
    kHierarchicalFontMenuOption = 0x00000001,
};

// Adds the font items after item `afterItem` of the menu; *outHierMenuCount (optional) is
// the number of submenus made. paramErr for a null menu.
OSStatus CreateStandardFontMenu(MenuRef menu, MenuItemIndex afterItem, MenuID firstHierMenuID, OptionBits options,
    ItemCount* outHierMenuCount);
// The family and face an item of the font menu or of one of its submenus stands for (a
// family item with a submenu: the family, plain). paramErr for an item of no font menu.
OSStatus GetFontFamilyFromMenuSelection(MenuRef menu, MenuItemIndex item, FMFontFamily* outFontFamily,
    FMFontStyle* outStyle);
