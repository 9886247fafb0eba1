// The font the font panel offers new text, and the font and size choices of the menus.
#pragma once

#include "platform/core/MacTypes.h"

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
