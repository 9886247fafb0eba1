// The font the font panel offers new text, and the font and size choices of the menus.
#pragma once

#include "cocoa/CocoaServices.h"  // what other folders call here is declared there
#include "platform/appkit/AttributedString.h"
#include "platform/core/MacTypes.h"
#include "platform/quickdraw/QDTextStyle.h"
#include "platform/toolbox/Menus.h"

#include <optional>

// Fills the Font menu with the installed fonts: one item per family, sorted by name
// without regard to case or a leading '#' or '.'; a family with more than one face gets
// one item per face, "Family:Style" followed by two tabs (the form the menu's readers
// parse). Without the Font menu nothing happens.
void BuildFontFamilyMenus();
// The family and face an item of the Font menu names; false for no such item or an
// unknown family.
Boolean FontOfFontMenuItem(MenuItemIndex item, SInt16* family, Style* face);
// The face an item of the Font menu names, at 100 points; none for no such item.
std::optional<NSFont> FontForFontMenuItem(MenuItemIndex item);
