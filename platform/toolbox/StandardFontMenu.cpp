/*
 * Fills a menu with the installed font families and remembers what each item stands for, so that a
 * selection can be turned back into a family and style. CreateStandardFontMenu gathers families
 * and faces through ATSUI, inserts the items and any submenus, and records them in a static table
 * keyed by menu reference. GetFontFamilyFromMenuSelection looks the item up there by its number,
 * so items must keep their positions after the menu is built.
 */
#include "platform/toolbox/StandardFontMenu.h"

#include "platform/core/MacErrors.h"
#include "platform/fonts/FontRegistry.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct FontItems {
    MenuID id = 0;
    std::vector<FMFontFamilyInstance> items; // item n is items[n - 1]; family -1 for none
};

// What each item of the font menus made stands for, by menu; checked against the menu's
// ID when read, so that a menu disposed of and its address reused answers nothing.
std::map<UInt32, FontItems>& font_items()
{
    static std::map<UInt32, FontItems> items;
    return items;
}

struct Family {
    std::string name;
    FMFontFamily number;
    std::vector<Style> faces;
};

std::vector<Family> installed_family_faces()
{
    // The first call only asks for the number of fonts, which sizes the array for the second.
    ItemCount count = 0;
    (void)ATSUGetFontIDs(nullptr, 0, &count);
    std::vector<ATSUFontID> ids(count);
    (void)ATSUGetFontIDs(ids.data(), count, &count);
    std::map<FMFontFamily, Family> byNumber;
    for (ATSUFontID id : ids) {
        short number = 0;
        Style face = 0;
        if (ATSUFontIDtoFOND(id, &number, &face) != noErr)
            continue;
        Family& f = byNumber[number];
        f.number = number;
        f.name = lv::font_name(number);
        // Fonts that share a family number and face count once; otherwise two of them would give
        // the family a submenu with the same face twice.
        if (std::find(f.faces.begin(), f.faces.end(), face) == f.faces.end())
            f.faces.push_back(face);
    }
    std::vector<Family> families;
    for (auto& [number, f] : byNumber)
        if (!f.name.empty())
            families.push_back(std::move(f));
    // Names compare byte by byte, so capitals sort before small letters: "Zapf" comes before
    // "arial".
    std::sort(families.begin(), families.end(), [](const Family& a, const Family& b) { return a.name < b.name; });
    return families;
}

MenuItemIndex append_item(MenuRef menu, const std::string& text, MenuItemIndex after)
{
    CFStringRef s = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
    MenuItemIndex item = 0;
    if (s) {
        // The blank only makes the item; the real name follows as a CFString, which can hold any
        // UTF-8 text. A result of 0 tells the caller that no item was made.
        Str255 blank = { 1, ' ' };
        InsertMenuItem(menu, blank, after);
        item = MenuItemIndex(after + 1);
        (void)SetMenuItemTextWithCFString(menu, item, s);
        CFRelease(s);
    }
    return item;
}

std::string face_name(FMFontFamily family, Style face)
{
    auto font = lv::font_for_number(family, face);
    if (font && !font->style_name().empty())
        return font->style_name();
    static const char* const kNames[4] = { "Regular", "Bold", "Italic", "Bold Italic" };
    // The two low bits are bold (1) and italic (2): face 3 gives "Bold Italic", and face 5, bold
    // with underline, gives "Bold".
    return kNames[face & 3];
}

void note_item(MenuRef menu, MenuItemIndex item, FMFontFamilyInstance what)
{
    FontItems& f = font_items()[menu.ref()];
    f.id = GetMenuID(menu);
    // Items that were in the menu before are marked as no font: if the first family becomes item
    // 4, entries 1 to 3 get kInvalidFontFamily.
    if (f.items.size() < item)
        f.items.resize(item, { kInvalidFontFamily, 0 });
    f.items[item - 1] = what;
}

}

OSStatus CreateStandardFontMenu(MenuRef menu, MenuItemIndex afterItem, MenuID firstHierMenuID, OptionBits options,
                                ItemCount* outHierMenuCount)
{
    if (outHierMenuCount)
        *outHierMenuCount = 0;
    if (!menu)
        return paramErr;
    // What an earlier menu at the same reference stood for goes.
    font_items().erase(menu.ref());
    ItemCount submenus = 0;
    // A position past the end means the end: 999 in a menu of 5 items becomes 5.
    MenuItemIndex at = std::min<MenuItemIndex>(afterItem, CountMenuItems(menu));
    for (const Family& family : installed_family_faces()) {
        const MenuItemIndex item = append_item(menu, family.name, at);
        if (!item)
            continue;
        at = item;
        note_item(menu, item, { family.number, 0 });
        if (!(options & kHierarchicalFontMenuOption) || family.faces.size() < 2)
            continue;
        MenuRef sub = nullptr;
        // The count rises only when a submenu is made, so IDs have no gaps: from 100 they run 100,
        // 101, 102. If creation fails, the family's item stays without a submenu.
        if (CreateNewMenu(MenuID(firstHierMenuID + submenus), 0, &sub) != noErr || !sub)
            continue;
        font_items().erase(sub.ref());
        for (Style face : family.faces) {
            const MenuItemIndex subItem = append_item(sub, face_name(family.number, face), CountMenuItems(sub));
            if (subItem)
                note_item(sub, subItem, { family.number, FMFontStyle(face) });
        }
        InsertMenu(sub, kInsertHierarchicalMenu);
        (void)SetMenuItemHierarchicalMenu(menu, item, sub);
        ++submenus;
    }
    if (outHierMenuCount)
        *outHierMenuCount = submenus;
    return noErr;
}

OSStatus GetFontFamilyFromMenuSelection(MenuRef menu, MenuItemIndex item, FMFontFamily* outFontFamily,
                                        FMFontStyle* outStyle)
{
    auto found = font_items().find(menu.ref());
    // Item 0 (nothing chosen), items added later beyond the recorded ones and a menu whose ID has
    // changed since it was built all end in paramErr, with the outputs untouched.
    if (!menu || found == font_items().end() || found->second.id != GetMenuID(menu) || item < 1
        || item > found->second.items.size() || item > CountMenuItems(menu)
        || found->second.items[item - 1].fontFamily == kInvalidFontFamily)
        return paramErr;
    const FMFontFamilyInstance what = found->second.items[item - 1];
    if (outFontFamily)
        *outFontFamily = what.fontFamily;
    if (outStyle)
        *outStyle = what.fontStyle;
    return noErr;
}
