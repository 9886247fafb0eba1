// The font the font panel offers new text, and the font and size choices of the menus.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/QDTextStyle.h"
#include "platform/toolbox/Menus.h"

// The font new text takes: unless the user has chosen a font through the panel or the
// menus, the 12-point system font (`systemFont` true: start-up and body text) or the
// bold 24-point headline font. Works before the Cocoa layer has started.
void SetDefaultFontPanelFont(Boolean systemFont);
// Orders the font panel to the front, where it stays beside the documents; its choices
// come back as font selection events.
void ShowCocoaFontPanel();
// Fills the Font menu with the installed fonts: one item per family, sorted by name
// without regard to case or a leading '#' or '.'; a family with more than one face gets
// one item per face, "Family:Style" followed by two tabs (the form the menu's readers
// parse). Without the Font menu nothing happens.
void BuildFontFamilyMenus();
// Builds the font menus again after the installed fonts changed.
void RebuildFontMenus();
// Unchecks every Font menu item, then checks the first item that names the font new text
// takes (the font manager's selected font), when there is one.
void UpdateFontMenuCheckMarks();
// The family and face an item of the Font menu names; false for no such item or an
// unknown family.
Boolean FontOfFontMenuItem(MenuItemIndex item, SInt16* family, Style* face);
// The Font menu's choice: the font of that item at the selected font's size becomes the
// font new text takes, and goes to the editor's selection while the editor is open, else
// to the selected texts.
void ApplyFontMenuItemToText(MenuItemIndex item);
