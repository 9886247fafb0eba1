// The ATSUI test's menus: the size, option and debug commands, and the font menu whose
// families carry their faces in submenus, with the check mark on the font in use.
#include "opengl/demos/ATSUITest.h"

#include "platform/core/MacErrors.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/StandardFontMenu.h"

namespace {

struct CommandItem {
    const char* text;
    MenuCommand command;
};

// Builds one menu whose items are told apart by their command, not by their position: an item
// whose text cannot be converted is left out and the later ones move up. Returns null when the
// menu itself cannot be made.
MenuRef command_menu(MenuID id, const char* title, std::initializer_list<CommandItem> items)
{
    MenuRef menu = nullptr;
    if (CreateNewMenu(id, 0, &menu) != noErr || !menu)
        return nullptr;
    if (CFStringRef t = CFStringCreateWithCString(nullptr, title, kCFStringEncodingUTF8)) {
        (void)SetMenuTitleWithCFString(menu, t);
        CFRelease(t);
    }
    for (const CommandItem& item : items) {
        CFStringRef text = CFStringCreateWithCString(nullptr, item.text, kCFStringEncodingUTF8);
        if (!text)
            continue;
        (void)AppendMenuItemTextWithCFString(menu, text, 0, item.command, nullptr);
        CFRelease(text);
    }
    return menu;
}

// Marks the font menu item whose submenu is the given one (a submenu of the font menu).
void set_parent_mark(MenuRef submenu, CharParameter mark)
{
    ATSUITestState& s = gATSUITest;
    // Submenus get IDs from `fontMenuID` + 1 upwards, so with 128 the first is 129. An ID that is
    // not higher belongs to the font menu itself, whose items have no parent to mark.
    if (!submenu || GetMenuID(submenu) <= s.fontMenuID)
        return;
    if (SInt16 parent = FindFontSubmenuParentItem(submenu))
        SetItemMark(s.fontMenu, MenuItemIndex(parent), mark);
}

// Takes the check mark (and its parent's dash) off the item that has it.
void clear_font_check()
{
    // `checkedMenu` and `checkedItem` are the sole record of where the mark is. This must run
    // before check_font_item overwrites them, or the old mark would stay in the menu.
    ATSUITestState& s = gATSUITest;
    if (!s.checkedMenu || s.checkedItem < 1)
        return;
    CheckMenuItem(s.checkedMenu, MenuItemIndex(s.checkedItem), false);
    set_parent_mark(s.checkedMenu, noMark);
}

void check_font_item(MenuRef menu, SInt16 item)
{
    ATSUITestState& s = gATSUITest;
    s.checkedMenu = menu;
    s.checkedItem = item;
    CheckMenuItem(menu, MenuItemIndex(item), true);
    set_parent_mark(menu, '-');
}

// Goes in two steps, from the menu item to a font family and style, then from those to the font.
// If either step fails the result is kATSUInvalidFontID.
ATSUFontID font_of_item(MenuRef menu, MenuItemIndex item)
{
    FMFontFamily family = 0;
    FMFontStyle style = 0;
    FMFont font = kATSUInvalidFontID;
    if (GetFontFamilyFromMenuSelection(menu, item, &family, &style) != noErr
        || FMGetFontFromFontFamilyInstance(family, style, &font, nullptr) != noErr)
        return kATSUInvalidFontID;
    return font;
}

}

void CreateTestCommandMenus()
{
    ATSUITestState& s = gATSUITest;
    s.fileMenu = command_menu(kTestFileMenuID, "Printing",
                              { { "Page Setup\u2026", FOUR_CHAR_CODE("page") }, { "Print\u2026", FOUR_CHAR_CODE("prnt") } });
    s.sizeMenu = command_menu(kTestSizeMenuID, "Size",
                              { { "9 Point", FOUR_CHAR_CODE("Z009") },
                                { "12 Point", FOUR_CHAR_CODE("Z012") },
                                { "18 Point", FOUR_CHAR_CODE("Z018") },
                                { "24 Point", FOUR_CHAR_CODE("Z024") },
                                { "36 Point", FOUR_CHAR_CODE("Z036") },
                                { "48 Point", FOUR_CHAR_CODE("Z048") },
                                { "72 Point", FOUR_CHAR_CODE("Z072") },
                                { "96 Point", FOUR_CHAR_CODE("Z096") } });
    s.optionsMenu = command_menu(kTestOptionsMenuID, "Options",
                                 { { "Use Core Graphics", FOUR_CHAR_CODE("OPT1") },
                                   { "Flush Each Segment", FOUR_CHAR_CODE("OPT2") },
                                   { "Skip Zero-Length Lines", FOUR_CHAR_CODE("OPT3") } });
    s.debugMenu = command_menu(kTestDebugMenuID, "Debug",
                               { { "Report Curve Type", FOUR_CHAR_CODE("DBG1") },
                                 { "Count Segments", FOUR_CHAR_CODE("DBG2") },
                                 { "Count Segment Kinds", FOUR_CHAR_CODE("DBG3") } });
    (void)SetMenuCommandMark(s.sizeMenu, s.sizeCommand, checkMark);
    // The marks and enabling show the switches' start values.
    const std::pair<MenuRef, std::pair<MenuCommand, UInt8>> flags[] = {
        { s.optionsMenu, { FOUR_CHAR_CODE("OPT1"), s.useCoreGraphics } },
        { s.optionsMenu, { FOUR_CHAR_CODE("OPT2"), s.flushSegments } },
        { s.optionsMenu, { FOUR_CHAR_CODE("OPT3"), s.skipZeroLengthLines } },
        { s.debugMenu, { FOUR_CHAR_CODE("DBG1"), s.reportCurveType } },
        { s.debugMenu, { FOUR_CHAR_CODE("DBG2"), s.countSegments } },
        { s.debugMenu, { FOUR_CHAR_CODE("DBG3"), s.countKinds } },
    };
    // `flag.first` is the command and `flag.second` the switch's value at the time the menus are
    // made; later changes have to set their marks themselves.
    for (const auto& [menu, flag] : flags)
        (void)SetMenuCommandMark(menu, flag.first, flag.second ? checkMark : noMark);
    // Flushing happens in qd_line alone, which Quartz mode does not reach, so the command would
    // have no effect there.
    if (s.useCoreGraphics)
        DisableMenuCommand(s.optionsMenu, FOUR_CHAR_CODE("OPT2"));
}

OSStatus CreateTestFontMenu(MenuID menuID)
{
    ATSUITestState& s = gATSUITest;
    s.fontMenuID = menuID;
    s.checkedItem = -1;
    // A second call keeps the menu that is already there and goes on to fill it again.
    if (!s.fontMenu) {
        if (OSStatus err = CreateNewMenu(menuID, 0, &s.fontMenu))
            return err;
        (void)SetMenuTitleWithCFString(s.fontMenu, CFSTR("Font"));
    }
    s.checkedMenu = s.fontMenu;
    ItemCount submenus = 0;
    const OSStatus err =
        CreateStandardFontMenu(s.fontMenu, 0, MenuID(menuID + 1), kHierarchicalFontMenuOption, &submenus);
    // Stored before the items are collected, because CollectFontSubmenuItems uses this count both
    // to reserve room and to know when to stop.
    s.fontSubmenuCount = UInt32(submenus);
    if (err == noErr)
        CollectFontSubmenuItems();
    return err;
}

void CollectFontSubmenuItems()
{
    ATSUITestState& s = gATSUITest;
    s.fontSubmenuItems.clear();
    s.fontSubmenuItems.reserve(s.fontSubmenuCount);
    const UInt16 items = s.fontMenu ? CountMenuItems(s.fontMenu) : 0;
    // Menu items count from 1. The scan ends early once the expected number of submenus is found,
    // so plain items after the last submenu are not asked about.
    for (UInt16 item = 1; item <= items && s.fontSubmenuItems.size() < s.fontSubmenuCount; ++item) {
        MenuRef submenu = nullptr;
        if (GetMenuItemHierarchicalMenu(s.fontMenu, item, &submenu) == noErr && submenu)
            s.fontSubmenuItems.push_back(SInt16(item));
    }
}

// Searches the item list made by CollectFontSubmenuItems, so a submenu added after that is not
// found. 0 can stand for "none" because menu items start at 1.
SInt16 FindFontSubmenuParentItem(MenuRef submenu)
{
    ATSUITestState& s = gATSUITest;
    for (SInt16 item : s.fontSubmenuItems) {
        MenuRef candidate = nullptr;
        if (GetMenuItemHierarchicalMenu(s.fontMenu, MenuItemIndex(item), &candidate) == noErr && candidate == submenu)
            return item;
    }
    return 0;
}

// The check mark moves to the chosen item before its font is looked up, so it moves even when the
// result is kATSUInvalidFontID.
ATSUFontID SelectFontFromMenu(MenuRef menu, SInt16 item)
{
    clear_font_check();
    check_font_item(menu, item);
    return font_of_item(menu, MenuItemIndex(item));
}

// Looks for the item that stands for the given font, searching submenus in place, and moves the
// check mark to it. Returns 1 at the first match; without a match it returns 0 and the old mark
// stays where it was.
UInt8 CheckFontMenuItem(ATSUFontID font)
{
    ATSUITestState& s = gATSUITest;
    const UInt16 items = s.fontMenu ? CountMenuItems(s.fontMenu) : 0;
    for (UInt16 item = 1; item <= items; ++item) {
        MenuRef submenu = nullptr;
        // An item without a submenu stands for a font itself; one with a submenu is passed over in
        // favour of the faces inside it.
        if (GetMenuItemHierarchicalMenu(s.fontMenu, item, &submenu) != noErr || !submenu) {
            if (font_of_item(s.fontMenu, item) != font)
                continue;
            clear_font_check();
            check_font_item(s.fontMenu, SInt16(item));
            return 1;
        }
        for (UInt16 face = 1; face <= CountMenuItems(submenu); ++face) {
            if (font_of_item(submenu, face) != font)
                continue;
            clear_font_check();
            // Here the marked menu is the submenu, so its parent item in the font menu also gets a
            // dash.
            check_font_item(submenu, SInt16(face));
            return 1;
        }
    }
    return 0;
}

void DisposeTestMenus()
{
    ATSUITestState& s = gATSUITest;
    // The submenus go first, since they are reached through the font menu's items and could not be
    // found once that menu is gone.
    const UInt16 items = s.fontMenu ? CountMenuItems(s.fontMenu) : 0;
    for (UInt16 item = 1; item <= items; ++item) {
        MenuRef submenu = nullptr;
        if (GetMenuItemHierarchicalMenu(s.fontMenu, item, &submenu) == noErr && submenu) {
            // The submenu is taken out of the menu list by its ID before it is disposed, while the
            // ID can still be read from it.
            DeleteMenu(GetMenuID(submenu));
            DisposeMenu(submenu);
        }
    }
    // The loop runs over the addresses of the fields, so that setting `*menu` to null clears the
    // state itself and a second call finds nothing to dispose.
    for (MenuRef* menu : { &s.fileMenu, &s.fontMenu, &s.sizeMenu, &s.optionsMenu, &s.debugMenu }) {
        if (*menu)
            DisposeMenu(*menu);
        *menu = nullptr;
    }
    s.fontSubmenuItems.clear();
    s.fontSubmenuCount = 0;
    // With no checked menu, clear_font_check returns at once instead of reaching for a menu that
    // was disposed.
    s.checkedMenu = nullptr;
    s.checkedItem = -1;
}
