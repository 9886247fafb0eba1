// The printer and paper popup menus of the printing dialogs: the printers of this
// machine (CUPS destinations), the papers the chosen printer offers, and the papers the
// user defined in the custom paper list ("com.apple.print.custompapers.plist" in the
// preferences folder: a dictionary of dictionaries with "name", "width", "height",
// "top", "left", "bottom", "right" and "printer").
#pragma once

#include "platform/print/PrintQueues.h"
#include "platform/toolbox/Menus.h"

#include <string>
#include <vector>

// The menu item number of "Other", after the custom papers (0 when there is none).
extern MenuItemIndex gOtherPaperItem;

struct CustomPaperInfo {
    double height, width, top, left, bottom, right;
    std::string printer;
};

// The menu holds the printers; *current the item of `currentPrinter` (compared without
// regard to case; 0 when it is not among them). No printers: the menu is left as it was.
void BuildPrinterPopupMenu(MenuRef menu, const std::string& currentPrinter, MenuItemIndex* current);
// The printer's papers, then the custom papers between separators and "Other".
void BuildPaperSizePopupMenu(MenuRef menu, const std::string& printer);
// The same from given lists: what a printer offers, and a custom paper list file.
void FillPrinterPopupMenu(MenuRef menu, const std::vector<lv::PrinterDestination>& printers,
    const std::string& currentPrinter, MenuItemIndex* current);
void FillPaperSizePopupMenu(MenuRef menu, const std::vector<lv::PrinterMedia>& papers, const std::string& customList);
// The measurements of the custom paper named by the menu item; noErr, or fnfErr when the
// list cannot be read or holds no paper of that name (the out values are then untouched).
OSStatus GetCustomPaperInfo(MenuRef menu, MenuItemIndex item, CustomPaperInfo* info);
OSStatus GetCustomPaperInfoFrom(const std::string& customList, const std::string& name, CustomPaperInfo* info);

namespace lv {
// The user's custom paper list file.
std::string custom_paper_list_path();
}
