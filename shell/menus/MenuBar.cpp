#include "shell/menus/MenuBar.h"

#include "documents/records/PageSetupRecord.h"
#include "foundation/ResetRegistry.h"
#include "platform/cf/CFString.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/CharacterPalette.h"
#include "platform/toolbox/Icons.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/menus/MenuCommands.h"
#include "shell/startup/StartupSequence.h"
#include "panels/PanelServices.h"
#include "views/ViewServices.h"

#include <algorithm>
#include <cstdio>

MenuRef gShapeGridMenu;
MenuRef gContainerGridMenu;

namespace {

std::vector<MenuID> g_missing;
EventHandlerRef g_menuCommandHandler = nullptr;

// An item chosen on a shown menu bar arrives as a menu command event; whatever no other
// handler takes goes to the dispatcher, as a choice made with MenuSelect would. Quit and
// the character palette are left to the application's standard handling.
OSStatus dispatch_menu_command(EventHandlerCallRef, EventRef event, void*)
{
    HICommand command {};
    GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command);
    if (!(command.attributes & kHICommandFromMenu) || !command.menu.menuRef || command.commandID == kHICommandQuit
        || command.commandID == kHICommandShowCharacterPalette)
        return eventNotHandledErr;
    HandleMenuCommand(SInt32(UInt32(UInt16(GetMenuID(command.menu.menuRef))) << 16 | command.menu.menuItemIndex));
    return noErr;
}

MenuRef new_menu(MenuID id, std::string_view title)
{
    Str255 text {};
    lv::set_pstring(text, title);
    return NewMenu(id, text);
}

constexpr MenuCommand code(const char (&c)[5])
{
    return MenuCommand(UInt8(c[0])) << 24 | MenuCommand(UInt8(c[1])) << 16 | MenuCommand(UInt8(c[2])) << 8 | UInt8(c[3]);
}

// A menu from its resource. A missing or damaged resource is reported and replaced by an
// empty menu of the same ID, so no slot is ever null and every command path keeps working.
MenuRef load_menu(MenuID id)
{
    if (MenuRef m = GetMenu(id))
        return m;
    g_missing.push_back(id);
    std::fprintf(stderr, "Lettrovane: the menu resource %d is missing or damaged; its menu is empty.\n", int(id));
    return new_menu(id, "?");
}

void set_modifiers(MenuRef menu, std::initializer_list<MenuItemIndex> items, UInt8 modifiers)
{
    for (MenuItemIndex item : items)
        SetMenuItemModifiers(menu, item, modifiers);
}

void append_message_item(MenuRef menu, SInt16 message, MenuItemIndex* recorded)
{
    Str255 text {};
    GetIndString(text, 256, message);
    CFStringRef s = lv::cfstring_create_utf8(lv::mac_roman_to_utf8(lv::pstring_to_std(text)));
    AppendMenuItemTextWithCFString(menu, s, 0, 0, recorded);
    CFRelease(s);
}

}

void BuildMenus()
{
    lv::show_startup_status("Building Menus...", lv::StatusDrawing::splashVisible);
    // 1-2: the application menu, without a 'pref' item the system would also offer.
    gMenuHandles[kAppleMenuSlot] = load_menu(kAppleMenuID);
    InsertMenu(gMenuHandles[kAppleMenuSlot], 0);
    MenuRef found = nullptr;
    MenuItemIndex prefItem = 0;
    if (GetIndMenuItemWithCommandID(gMenuHandles[kAppleMenuSlot], code("pref"), 1, &found, &prefItem) == noErr) {
        DeleteMenuItem(found, prefItem);
        Str255 text {};
        GetMenuItemText(found, prefItem, text);
        if (lv::pstring_to_std(text) == "-")
            DeleteMenuItem(found, prefItem);
    }

    // 3-4: the program's items in the Help menu.
    MenuRef help = nullptr;
    if (HMGetHelpMenu(&help, nullptr) == noErr && help) {
        append_message_item(help, 344, &gHelpItemWebPage);
        Str255 line {};
        lv::set_pstring(line, "(-");
        AppendMenu(help, line);
        append_message_item(help, 345, &gHelpItemUpdates);
        SetMenuItemCommandID(help, gHelpItemUpdates, code("sCUP"));
        // A sample of the text engine: text set on a turning circle.
        MenuItemIndex circleItem = 0;
        AppendMenuItemTextWithCFString(help, CFSTR("Text on a Circle"), 0, code("CIRV"), &circleItem);
        MenuItemIndex glyphsItem = 0;
        AppendMenuItemTextWithCFString(help, CFSTR("Glyph Drawing Modes"), 0, code("GLSV"), &glyphsItem);
        MenuItemIndex outlinesItem = 0;
        AppendMenuItemTextWithCFString(help, CFSTR("Glyph Outlines"), 0, code("GLTV"), &outlinesItem);
        MenuItemIndex transparentItem = 0;
        AppendMenuItemTextWithCFString(help, CFSTR("Transparent Window"), 0, code("TRWN"), &transparentItem);
        // The progress panel's own check: it shows the panel stepping, and Cancel stops it.
        MenuItemIndex progressItem = 0;
        AppendMenuItemTextWithCFString(help, CFSTR("Progress Panel Test"), 0, code("PRGT"), &progressItem);
    }
    SetMenuItemCommandID(gMenuHandles[kAppleMenuSlot], 9, code("sCUP"));
    SetMenuItemCommandID(gMenuHandles[kAppleMenuSlot], CountMenuItems(gMenuHandles[kAppleMenuSlot]), kHICommandQuit);
    SetMenuItemCommandID(gMenuHandles[kAppleMenuSlot], 4, code("pref"));
    // 5: the preferences are always available.
    EnableMenuCommand(nullptr, code("pref"));

    // 6: File and Edit, with the standard edit commands.
    gMenuHandles[kFileMenuSlot] = load_menu(kFileMenuID);
    InsertMenu(gMenuHandles[kFileMenuSlot], 0);
    gMenuHandles[kEditMenuSlot] = load_menu(kEditMenuID);
    InsertMenu(gMenuHandles[kEditMenuSlot], 0);
    MenuRef edit = gMenuHandles[kEditMenuSlot];
    const std::pair<MenuItemIndex, MenuCommand> editCommands[] = { { 1, code("undo") }, { 2, code("redo") },
        { 4, code("cut ") }, { 5, code("copy") }, { 6, code("past") }, { 7, code("clea") }, { 9, code("sall") },
        { 18, code("chrp") } };
    for (auto [item, command] : editCommands)
        SetMenuItemCommandID(edit, item, command);
    SetMenuItemModifiers(edit, 9, kMenuNoModifiers);
    SetMenuItemModifiers(edit, 10, kMenuShiftModifier);

    // 7: hierarchical menus; the object-states menu (presets, Store Document as Preset) is
    // the submenu of the Object menu's last item.
    const std::pair<int, MenuID> submenus[] = { { kShapeOptionsMenuSlot, kShapeOptionsMenuID },
        { kZoomMenuSlot, kZoomMenuID }, { kTextSubmenu1Slot, 167 }, { kTextSubmenu2Slot, 168 },
        { kTextSubmenu3Slot, 169 }, { kObjectStatesMenuSlot, kObjectStatesMenuID },
        { kDeveloperMenuSlot, kDeveloperMenuID } };
    for (auto [slot, id] : submenus) {
        gMenuHandles[slot] = load_menu(id);
        InsertMenu(gMenuHandles[slot], kInsertHierarchicalMenu);
    }

    // 8: the rest of the bar.
    const std::pair<int, MenuID> barMenus[] = { { kObjectMenuSlot, 130 }, { kViewMenuAsLoadedSlot, kViewMenuID },
        { kStyleLibraryMenuSlot, kStyleLibraryMenuID }, { kShapeMenuSlot, kShapeMenuID },
        { kFontMenuSlot, kFontMenuID }, { kTextEffectsMenuSlot, kTextEffectsMenuID } };
    for (auto [slot, id] : barMenus) {
        gMenuHandles[slot] = load_menu(id);
        InsertMenu(gMenuHandles[slot], 0);
        if (id == kFontMenuID) {
            gFontMenuID = kFontMenuID;
            AppendResMenu(gMenuHandles[slot], FOUR_CHAR_CODE("FONT"));
        }
    }

    // 9: the View items head the Window menu, which takes the View menu's ID and place.
    gMenuHandles[kPanelKindsMenuSlot] = load_menu(293);
    MenuRef window = nullptr;
    CreateStandardWindowMenu(0, &window);
    MenuRef view = gMenuHandles[kViewMenuAsLoadedSlot];
    CopyMenuItems(view, 1, CountMenuItems(view), window, 0);
    Str255 title {};
    GetMenuTitle(view, title);
    SetMenuTitle(window, title);
    DeleteMenu(kViewMenuID);
    SetMenuID(window, kViewMenuID);
    InsertMenu(window, kStyleLibraryMenuID);
    gMenuHandles[kViewMenuSlot] = window;

    // 10: command IDs and the modifiers of the command keys.
    SetMenuItemModifiers(window, 4, kMenuNoModifiers);
    SetMenuItemCommandID(window, 12, code("SHHD"));
    SetMenuItemModifiers(window, 12, kMenuShiftModifier);
    MenuRef file = gMenuHandles[kFileMenuSlot];
    SetMenuItemModifiers(file, 9, kMenuNoModifiers);
    set_modifiers(file, { 10, 4, 24, 27 }, kMenuShiftModifier);
    // The text editor's own documents: plain and styled text files opened, edited and
    // saved in windows of their own, and the editor's preferences.
    {
        Str255 line {};
        lv::set_pstring(line, "(-");
        AppendMenu(file, line);
        const std::pair<const char*, MenuCommand> textItems[] = { { "New Text Document", code("TNEW") },
            { "Open Text Document\u2026", code("TOPN") }, { "Save Text Document", code("TSAV") },
            { "Save Text Document As\u2026", code("TSVA") }, { "Check Spelling", code("TSPL") },
            { "Check Spelling While Typing", code("TSPT") }, { "Text Editor Preferences\u2026", code("TPRF") },
            { "Text Document Properties\u2026", code("TPPP") }, { "Page Setup for Text Document\u2026", code("TPSG") },
            { "Print Text Document\u2026", code("TPRT") }, { "Wrap to Page", code("TWRP") } };
        for (auto [title, command] : textItems) {
            MenuItemIndex added = 0;
            CFStringRef s = lv::cfstring_create_utf8(title);
            AppendMenuItemTextWithCFString(file, s, 0, command, &added);
            CFRelease(s);
            SetMenuItemCommandID(file, added, command);
        }
    }
    SetMenuItemModifiers(edit, 2, kMenuShiftModifier);
    set_modifiers(edit, { 15, 16 }, kMenuOptionModifier);
    MenuRef object = gMenuHandles[kObjectMenuSlot];
    set_modifiers(object, { 13, 15, 6, 7 }, kMenuNoModifiers);
    set_modifiers(object, { 14, 16, 5, 8, 3, 21 }, kMenuShiftModifier);
    set_modifiers(gMenuHandles[kShapeOptionsMenuSlot], { 1, 2, 3, 4, 5 }, kMenuNoModifiers);
    set_modifiers(gMenuHandles[kShapeOptionsMenuSlot], { 7, 8 }, kMenuShiftModifier);

    // 11: the object-names menu, shown only as a popup.
    gMenuHandles[kObjectNamesMenuSlot] = load_menu(368);

    // 12: the grid menus of the tool palette and the toolbar, then the volume menu. A
    // menu that cannot be made leaves its button without a menu.
    if (CreateShapeGridMenu(kShapeGridMenuID, kGridMenuColumns, kGridMenuRows, &gDistortionsGridMenu) != noErr)
        gDistortionsGridMenu = nullptr;
    if (CreateContainerGridMenu(kContainerGridMenuID, kGridMenuColumns, kGridMenuRows, &gContainersGridMenu) != noErr)
        gContainersGridMenu = nullptr;
    if (CreateVolumeMenu(&gVolumeMenu) != noErr)
        gVolumeMenu = nullptr;
    if (CreateGlyphGridMenu(kGlyphGridMenuID, kGlyphGridColumns, kGlyphGridRows, &gGlyphGridMenu) != noErr)
        gGlyphGridMenu = nullptr;

    // 13-14.
    lv::show_startup_status("Building Popup Menus....", lv::StatusDrawing::splashVisible);
    BuildPopupMenus();
    if (!g_menuCommandHandler) {
        const EventTypeSpec commandEvent { kEventClassCommand, kEventCommandProcess };
        InstallApplicationEventHandler(dispatch_menu_command, 1, &commandEvent, nullptr, &g_menuCommandHandler);
    }
    lv::show_startup_status("Verifying Menus.....", lv::StatusDrawing::splashVisible);
    lv::show_startup_status("Drawing Menus......", lv::StatusDrawing::splashVisible);
    DrawMenuBar();
    lv::show_startup_status("Finishing Menus.......", lv::StatusDrawing::splashVisible);
}

void BuildPopupMenus()
{
    const MenuID popupIDs[kPopupMenuSlots] = { 193, 194, 195, 197, 198, 260, 261, 262, 153, 196, 160, 143, 149, 161,
        162, 163, 164, 165, 166 };
    for (int slot = 0; slot < kPopupMenuSlots; ++slot)
        gPopupMenus[slot] = load_menu(popupIDs[slot]);
    for (int slot : { 0, 1, 2, 9, 3, 4, 5, 6, 7, 8 })
        InsertMenu(gPopupMenus[slot], kInsertHierarchicalMenu);

    const MenuID colourIDs[] = { 294, 295, 0, 297, 298 };
    for (int slot = 0; slot < 5; ++slot)
        gColorTableMenus[slot] = colourIDs[slot] ? load_menu(colourIDs[slot]) : nullptr;
    const MenuID iconIDs[] = { 292, 296, 293 };
    for (int slot = 0; slot < 3; ++slot)
        gIconMenus[slot] = load_menu(iconIDs[slot]);
    // The panel-kinds menu shows each kind's colour icon before its name.
    if (MenuRef kinds = gIconMenus[2]) {
        for (MenuItemIndex item = 1; item <= std::min<MenuItemIndex>(CountMenuItems(kinds), 7); ++item)
            if (CIconHandle icon = GetCIcon(SInt16(10000 + item - 1))) {
                // The menu keeps the icon's pixels; GetCIcon checked the record.
                (void)SetMenuItemIconHandle(kinds, item, kMenuColorIconType, icon);
                DisposeCIcon(icon);
            }
    }

    gExportSizeMenus[0] = load_menu(363);
    gExportSizeMenus[1] = load_menu(202);
    gLetterShapeMenu = load_menu(141);
    const MenuID paletteIDs[] = { 299, 370, 309 };
    for (int slot = 0; slot < 3; ++slot)
        gPaletteOptionMenus[slot] = load_menu(paletteIDs[slot]);
    for (int slot = 0; slot < 7; ++slot)
        gStrokeMenus[slot] = load_menu(MenuID(302 + slot));
    gFillSeriesMenu = load_menu(147);
    gWebExportMenus[0] = load_menu(201);
    gWebExportMenus[1] = gExportSizeMenus[1];
    gWebExportMenus[2] = load_menu(204);
    gMovieFormatMenu = load_menu(205);

    InsertMenu(gColorTableMenus[0], kInsertHierarchicalMenu);
    AppendResMenu(gColorTableMenus[0], FOUR_CHAR_CODE("clut"));
    for (MenuRef m : { gColorTableMenus[1], gColorTableMenus[3], gIconMenus[0], gIconMenus[1], gIconMenus[2],
             gPaletteOptionMenus[0] })
        InsertMenu(m, kInsertHierarchicalMenu);
    // The saved setups of the document setup dialog follow the fixed items of their menu.
    BuildSavedSetupsMenu();

    gPasteOptionsMenu = load_menu(150);
    InsertMenu(gPasteOptionsMenu, kInsertHierarchicalMenu);

    // The Font menu starts empty in 9-point text until the font list fills it.
    MenuRef font = gMenuHandles[kFontMenuSlot];
    for (UInt16 n = CountMenuItems(font); n > 0; --n)
        DeleteMenuItem(font, 1);
    SInt16 fontID = 0;
    UInt16 size = 0;
    GetMenuFont(font, &fontID, &size);
    SetMenuFont(font, fontID, 9);
}

const std::vector<MenuID>& lv::missing_menu_resources() { return g_missing; }

void lv::reset_menu_bar()
{
    if (g_menuCommandHandler) {
        RemoveEventHandler(g_menuCommandHandler);
        g_menuCommandHandler = nullptr;
    }
    lv::reset_menus();
    for (MenuRef& m : gMenuHandles)
        m = nullptr;
    for (MenuRef& m : gPopupMenus)
        m = nullptr;
    for (auto* table : { gColorTableMenus, gIconMenus, gPaletteOptionMenus })
        for (int i = 0; i < 3; ++i)
            table[i] = nullptr;
    gColorTableMenus[3] = gColorTableMenus[4] = nullptr;
    for (MenuRef& m : gStrokeMenus)
        m = nullptr;
    for (MenuRef& m : gWebExportMenus)
        m = nullptr;
    gExportSizeMenus[0] = gExportSizeMenus[1] = nullptr;
    gLetterShapeMenu = gFillSeriesMenu = gMovieFormatMenu = gPasteOptionsMenu = nullptr;
    gGlyphGridMenu = nullptr;
    gFontMenuID = 0;
    gHelpItemWebPage = gHelpItemUpdates = 0;
    g_missing.clear();
}
const lv::RegisterReset g_reset_menu_bar("menu bar", 330, lv::reset_menu_bar);
