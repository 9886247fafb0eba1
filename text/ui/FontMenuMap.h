// The map from font menu items to fonts and named instances.
#pragma once

#include "platform/core/Memory.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/toolbox/Menus.h"
#include "text/TESelectionStyles.h"

#pragma pack(push, 2)
// One entry per font menu item (12 bytes).
struct FontMenuMapEntry {
    SInt16 menuID;
    SInt16 item;
    UInt32 fontID;
    SInt16 instanceIndex; // 32767 = the font's plain design
    SInt16 reserved;
};
static_assert(sizeof(FontMenuMapEntry) == 12);
#pragma pack(pop)

constexpr SInt16 kPlainFontInstance = 32767;

// The font of (menu ID, item) and its instance index; 0 (and index untouched) when the
// map has no such entry or is missing.
ATSUFontID LookUpFontMenuItem(SInt16 menuID, SInt16 item, Handle map, SInt16* instanceIndex);
// Disposes of the map and returns MemError.
OSErr DisposeMenuMap(Handle map);

// Fills the menu with every font of the font list: a family with one font is a plain
// item with the family's name; a family with more is an item with a submenu (IDs from
// firstSubmenuID up, titled with the family name, listed as hierarchical menus) whose
// items are the style names. Every font item has an entry in the new map. On failure
// the status is returned with no map.
OSStatus BuildATSUIFontMenu(MenuRef menu, MenuID firstSubmenuID, SInt16* submenuCount, Handle* map);

// Appends an item with the text's bytes in the given encoding (Mac Roman or UTF-8 here),
// at most 255 bytes and never ending inside a character, set as text so that menu
// metacharacters in names stay text, with the encoding as the item's text encoding.
// Returns the new item's number.
MenuItemIndex AppendMenuItemWithText(MenuRef menu, UInt32 textLength, const UInt8* text, TextEncoding encoding);
