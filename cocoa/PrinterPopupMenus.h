// The printer and paper popup menus of the printing dialogs: the printers of this
// machine (CUPS destinations), the papers the chosen printer offers, and the papers the
// user defined in the custom paper list ("com.apple.print.custompapers.plist" in the
// preferences folder: a dictionary of dictionaries with "name", "width", "height",
// "top", "left", "bottom", "right" and "printer").
#pragma once

#include "cocoa/CocoaServices.h"  // what other folders call here is declared there
#include "platform/print/PrintQueues.h"
#include "platform/toolbox/Menus.h"

#include <string>
#include <vector>

// The menu item number of "Other", after the custom papers (0 when there is none).
extern MenuItemIndex gOtherPaperItem;

// The menu holds the printers; *current the item of `currentPrinter` (compared without
// regard to case; 0 when it is not among them). No printers: the menu is left as it was.
void BuildPrinterPopupMenu(MenuRef menu, const std::string& currentPrinter, MenuItemIndex* current);
// The printer's papers, then the custom papers between separators and "Other".
void BuildPaperSizePopupMenu(MenuRef menu, const std::string& printer);
// FillPrinterPopupMenu and FillPaperSizePopupMenu (CocoaServices.h) do the same from
// given lists; GetCustomPaperInfoFrom is GetCustomPaperInfo from a given list file.
OSStatus GetCustomPaperInfoFrom(const std::string& customList, const std::string& name, CustomPaperInfo* info);
