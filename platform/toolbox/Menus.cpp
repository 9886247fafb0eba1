// Menu Manager stand-in.
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Icons.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MenuCommandMarks.h"
#include "platform/toolbox/Toolbox_p.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/MenuEvents.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>

namespace {

// The key equivalent of a 'MENU' item that has a submenu, whose ID is then its mark.
constexpr UInt8 kHierarchicalKey = 0x1B;

// One item of a menu. Text is kept as UTF-8 whatever the caller passed in; the 8-bit calls convert
// through text_from_bytes and text_to_bytes. A default item is enabled and has no key, mark,
// submenu or icon, so code that builds one sets only what differs.
struct MenuItem {
    std::string text;  // UTF-8
    TextEncoding encoding = kCFStringEncodingMacRoman;  // of the item's 8-bit text
    MenuID submenuID = 0;
    // When both are set, submenu_of takes the reference as long as that menu still exists and
    // falls back to the ID after it is disposed.
    MenuRef submenu = nullptr;  // given by reference (else found by its ID)
    UInt8 key = 0;
    UInt8 modifiers = kMenuNoModifiers;
    UInt8 mark = 0;
    SInt16 style = 0;
    bool enabled = true;
    MenuCommand command = 0;
    // While this is kMenuNoIcon the pixels below are empty and menu_item_icon reports no icon.
    // SetMenuItemIconHandle keeps the three fields in step.
    UInt8 iconType = kMenuNoIcon;
    std::vector<std::uint32_t> icon;  // the icon's pixels, 0xAARRGGBB rows
    int iconWidth = 0;
};

// The record behind a MenuRef. The title stays in Mac Roman bytes, unlike the item text, and
// host_menu converts it when the host asks. Item numbers are 1-based, so item n is items[n - 1],
// and number 0 stands for the whole menu.
struct MenuData {
    MenuID id = 0;
    std::string title;
    bool enabled = true;
    SInt16 fontID = 0;
    UInt16 fontSize = 0;
    std::vector<MenuItem> items;
    // DisposeMenu and reset_menus dispose this view. While track_content_view runs, it sits in a
    // temporary window and has to be taken out before that window goes.
    HIViewRef contentView = nullptr;  // a custom menu's, owned
    bool shown = false;               // screenBounds holds where it showed last
    Rect screenBounds {};
};

// The Menu Manager's table lives until the program ends: no exit-time destructor takes it
// while a window may still read a menu, and what the menus own (a custom menu's view and
// its controls) stays reachable to the end.
std::map<UInt32, MenuData>& g_menus = *new std::map<UInt32, MenuData>;
// Counts up from 1, and reset_menus does not restart it. A stale MenuRef therefore finds no record
// instead of reaching a newer menu.
UInt32 g_nextMenu = 1;
std::vector<MenuRef> g_menuBar;     // in order
std::vector<MenuRef> g_hierMenus;   // inserted before -1
// The script's menu steps in order: a choice, or a rest of the pointer on an item.
struct ScriptedMenuStep {
    MenuID menu;
    MenuItemIndex item;
    bool hover;
};
// Consumed from the front: play_scripted_hovers takes the rests and choose takes the one choice
// after them, so the order of the queueing calls is the order of play.
std::deque<ScriptedMenuStep> g_scriptedChoices;
// The item the caller of the last PopUpMenuSelect asked to have under the pointer, not the item
// that was chosen.
MenuItemIndex g_lastPopUpItem = 0;
MenuRef g_trackedMenu = nullptr;     // the menu being tracked, while one is
bool g_cancelTracking = false;

// Resolves a handle to its record, null when the menu is gone. The records are map nodes, so the
// pointer stays good while other menus are made or disposed; it ends with this menu's own disposal
// or reset_menus.
MenuData* data_of(MenuRef m)
{
    auto it = g_menus.find(m.ref());
    return it == g_menus.end() ? nullptr : &it->second;
}

// Resolves a 1-based item number; 0, a number past the end and an unknown menu all give null. The
// pointer goes into a vector, so it must not be kept across an insertion or deletion of items in
// that menu.
MenuItem* item_of(MenuRef m, MenuItemIndex i)
{
    MenuData* d = data_of(m);
    if (!d || i < 1 || i > d->items.size())
        return nullptr;
    return &d->items[i - 1];
}

// Item text in and out of 8-bit strings of the item's encoding (Mac Roman when the
// encoding cannot hold or decode it).
std::string text_from_bytes(std::string_view bytes, TextEncoding encoding)
{
    std::u16string chars;
    if (encoding != kCFStringEncodingMacRoman && lv::decode_bytes(bytes, encoding, chars))
        return lv::utf16_to_utf8(chars);
    return lv::mac_roman_to_utf8(bytes);
}

std::string text_to_bytes(const std::string& utf8, TextEncoding encoding)
{
    std::string out;
    if (encoding != kCFStringEncodingMacRoman && lv::encode_chars(lv::utf8_to_utf16(utf8), encoding, out))
        return out;
    return lv::utf8_to_mac_roman(utf8);
}

// Makes the record without listing the menu: it is in neither the bar nor the hierarchical list
// until InsertMenu. IDs are not checked for duplicates, so two menus may share one. The title is
// expected in Mac Roman.
MenuRef make_menu(MenuID id, std::string title)
{
    MenuRef m = MenuRef::from_ref(g_nextMenu++);
    MenuData& d = g_menus[m.ref()];
    d.id = id;
    d.title = std::move(title);
    return m;
}

SInt16 style_bit(char c)
{
    switch (c) {
    case 'B': return 1;
    case 'I': return 2;
    case 'U': return 4;
    case 'O': return 8;
    case 'S': return 16;
    default: return 0;
    }
}

// A hierarchical item names its submenu in the mark byte, marked by its key equivalent.
void take_submenu_from_mark(MenuItem& item)
{
    // Any other key leaves the mark as a real mark. For a hierarchical item both bytes are cleared
    // after use, otherwise the host would show the submenu's ID as a check mark.
    if (item.key != kHierarchicalKey)
        return;
    item.submenuID = MenuID(item.mark);
    item.key = 0;
    item.mark = 0;
}

// Splits one item's text from its metacharacters. "Save/S" gives the text "Save" with key 'S';
// "Bold<B" gives "Bold" with style 1, and "<B<I" adds up to 3. A '(' anywhere disables the item
// and is dropped, so "(-" becomes a disabled separator.
MenuItem parse_item(const std::string& text)
{
    MenuItem item;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(' ) {
            // The test below asks for a following character, so a metacharacter that ends the text
            // stays as plain text: "A/" keeps its slash. A '^' is dropped together with its
            // argument.
            item.enabled = false;
        } else if ((c == '/' || c == '!' || c == '<' || c == '^') && i + 1 < text.size()) {
            char arg = text[++i];
            if (c == '/')
                item.key = UInt8(arg);
            else if (c == '!')
                item.mark = UInt8(arg);
            else if (c == '<')
                item.style |= style_bit(arg);
        } else {
            item.text += c;
        }
    }
    // A separator can never be chosen, whether or not its text carried a '('.
    if (item.text == "-")
        item.enabled = false;
    take_submenu_from_mark(item);
    // Converted last: until here the text is built byte by byte from Mac Roman, and the
    // metacharacters are matched on single bytes.
    item.text = lv::mac_roman_to_utf8(item.text);
    return item;
}

// The listed menus in search order, the bar from left to right and then the hierarchical ones. It
// is a copy, so a caller may change the lists while walking it.
std::vector<MenuRef> all_listed()
{
    std::vector<MenuRef> all = g_menuBar;
    all.insert(all.end(), g_hierMenus.begin(), g_hierMenus.end());
    return all;
}

// Packs a choice as the menu ID in the high 16 bits and the item in the low 16: menu 128, item 3
// gives 0x00800003. The cast to UInt16 keeps a negative ID from spreading its sign bits, so -16490
// becomes 0xBF96 there. Item 0 or an unknown menu gives 0, which means no choice.
long result_for(MenuRef m, MenuItemIndex item)
{
    MenuData* d = data_of(m);
    return d && item ? (long(UInt16(d->id)) << 16) | item : 0;
}

// Any menu with the ID: a listed one first, else one made and not listed.
MenuRef find_menu(MenuID id)
{
    if (MenuRef m = GetMenuHandle(id))
        return m;
    // The map is ordered by handle, so among unlisted menus with the same ID the one made first is
    // found.
    for (auto& [ref, d] : g_menus) {
        if (d.id == id)
            return MenuRef::from_ref(ref);
    }
    return nullptr;
}

// The submenu an item opens, or null. The liveness check matters because DisposeMenu does not
// clear the references other items hold to the menu.
MenuRef submenu_of(const MenuItem& it)
{
    if (it.submenu && data_of(it.submenu))
        return it.submenu;
    return it.submenuID ? find_menu(it.submenuID) : nullptr;
}

// Submenus nest at most this deep; a menu that is its own submenu stops there too.
constexpr int kMaxMenuDepth = 5;

// How a command key reads on Linux: Command is Ctrl, Option is Alt, Control is Meta.
std::string shortcut_text(UInt8 key, UInt8 modifiers)
{
    std::string text;
    // The modifiers are written in a fixed order. Key 's' with Option and Shift reads
    // "Ctrl+Alt+Shift+S"; with no modifier bits it reads "Ctrl+S", because Command is implied
    // unless the no-command bit is set.
    if (modifiers & kMenuControlModifier)
        text += "Meta+";
    if (!(modifiers & kMenuNoCommandModifier))
        text += "Ctrl+";
    if (modifiers & kMenuOptionModifier)
        text += "Alt+";
    if (modifiers & kMenuShiftModifier)
        text += "Shift+";
    return text + char(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
}

// A menu's items as the host shows them. The command key is shown as Qt writes it
// (Control plays the Command key's part); Qt does not act on it, MenuKey does.
std::vector<lv::HostMenuItem> host_items(const MenuData& d, int depth = 0)
{
    std::vector<lv::HostMenuItem> items;
    for (const auto& it : d.items) {
        // An item of a disabled menu is shown disabled, while its own flag is left alone so that
        // it comes back when the menu is enabled again.
        lv::HostMenuItem h { it.text, it.enabled && d.enabled, it.mark != 0, it.text == "-" };
        // Only printable characters other than the space can be shown as a shortcut. This also
        // leaves out 0, which means no key, and the hierarchical key code.
        if (it.key > ' ' && it.key < 0x7F)
            h.shortcut = shortcut_text(it.key, it.modifiers);
        h.menuID = d.id;
        if (it.iconType == kMenuColorIconType) {
            h.icon = it.icon;
            h.iconWidth = it.iconWidth;
        }
        // A menu that names itself is skipped at once. A loop through a second menu is cut by the
        // depth, which runs from 0 to 4, so at most five levels are built; without the limit the
        // recursion would not end.
        if (MenuData* sub = data_of(submenu_of(it)); sub && sub != &d && depth + 1 < kMaxMenuDepth) {
            h.submenuID = sub->id;
            h.submenu = host_items(*sub, depth + 1);
        }
        items.push_back(std::move(h));
    }
    return items;
}

lv::HostMenu host_menu(const MenuData& d)
{
    return lv::HostMenu { d.id, lv::mac_roman_to_utf8(d.title), d.enabled, host_items(d) };
}

// One menu tracking event to the application target: the menu, its context and, for the
// target item event, the item.
void send_menu_event(UInt32 kind, MenuRef m, UInt32 context, MenuItemIndex item = 0)
{
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassMenu, kind, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeMenuRef, sizeof m, &m);
    SetEventParameter(e, kEventParamMenuContext, typeUInt32, sizeof context, &context);
    if (kind == kEventMenuTargetItem)
        SetEventParameter(e, kEventParamMenuItemIndex, typeMenuItemIndex, sizeof item, &item);
    SendEventToEventTarget(e, GetApplicationEventTarget());
    ReleaseEvent(e);
}

constexpr UInt32 kPopUpContext = kMenuContextPopUp | kMenuContextPopUpTracking;
constexpr UInt32 kMenuBarContext = kMenuContextMenuBar | kMenuContextPullDown | kMenuContextMenuBarTracking;

// The menu `id` names within the shown menu m: m itself or one of its submenus.
MenuRef holder_of(MenuRef m, MenuID id) { return data_of(m) && data_of(m)->id == id ? m : find_menu(id); }

// The script's rests on items before its next choice. The menu shows at `global` with
// room for its items, so that what stands beside it has a place.
void play_scripted_hovers(MenuRef m, Point global, UInt32 context)
{
    // The bounds are noted only when a rest comes next, and for the shown menu itself, not for a
    // submenu the rest may name.
    if (MenuData* d = data_of(m); d && !g_scriptedChoices.empty() && g_scriptedChoices.front().hover) {
        // Twenty pixels an item plus eight for the frame, at most 600: 10 items give 208, while 30
        // items would give 608 and are held to 600. The width is a flat 180.
        const SInt16 height = SInt16(std::min<std::size_t>(d->items.size() * 20 + 8, 600));
        lv::note_menu_screen_bounds(m, Rect { global.v, global.h, SInt16(global.v + height), SInt16(global.h + 180) });
    }
    while (!g_scriptedChoices.empty() && g_scriptedChoices.front().hover) {
        // Copied and popped before the event goes out, because a handler may queue or consume
        // steps itself and a reference into the queue would not survive that.
        const ScriptedMenuStep step = g_scriptedChoices.front();
        g_scriptedChoices.pop_front();
        if (MenuRef holder = holder_of(m, step.menu); data_of(holder))
            send_menu_event(kEventMenuTargetItem, holder, context, step.item);
    }
}

// The choice of a shown menu: the script's next choice, or the user's through a Qt menu.
long choose(MenuRef m, Point global, MenuItemIndex current, UInt32 context)
{
    if (lv::input::scripted()) {
        // The rests are consumed first, so what is then at the front, if anything, is a choice.
        play_scripted_hovers(m, global, context);
        if (g_scriptedChoices.empty())
            return 0;
        const auto [id, item, hover] = g_scriptedChoices.front();
        // The choice is used up even when it turns out to be unusable. A script step that names a
        // missing or disabled item gives 0 here and does not linger to answer the next menu.
        g_scriptedChoices.pop_front();
        MenuRef chosen = holder_of(m, id);
        MenuItem* it = item_of(chosen, item);
        if (!it || !it->enabled || !data_of(chosen)->enabled)
            return 0;
        return result_for(chosen, item);
    }
    MenuData* d = data_of(m);
    if (!d)
        return 0;
    auto [menuID, item] = lv::host_popup_menu(host_items(*d), global, current);
    // The choice may come from a submenu, so the host hands back a menu ID with the item. The
    // shown menu is preferred for its own ID, since it may be unlisted while another menu with the
    // same ID is in the bar, and find_menu would give that one.
    return item > 0 ? result_for(menuID == d->id ? m : find_menu(menuID), MenuItemIndex(item)) : 0;
}

}

// Reads a menu resource into a MenuSource, checking each length against the size before using it.
// A false result can leave `out` partly filled, so callers must not use it then. Text stays in the
// resource's 8-bit form.
bool lv::parse_menu(std::span<const UInt8> bytes, MenuSource& out)
{
    const UInt8* p = bytes.data();
    std::size_t size = bytes.size();
    // Fourteen bytes of fixed header and the title's length byte have to be there before p[14] is
    // read, and then the title itself.
    if (size < 15 || size < 15 + std::size_t(p[14]))
        return false;
    out.id = MenuID(lv::load_be16(p));
    UInt32 enable = lv::load_be32(p + 10);
    // Bit 0 covers the whole menu and bit n covers item n. With the flags 0xFFFFFFFB only bit 2 is
    // clear, so the second item alone is disabled.
    out.enabled = enable & 1;
    out.title.assign(reinterpret_cast<const char*>(p + 15), p[14]);
    out.items.clear();
    std::size_t pos = 15 + p[14];
    while (pos < size && p[pos] != 0) {
        std::size_t len = p[pos];
        // A record is a length byte, the text and four more bytes, so "Cut" takes 8. One that runs
        // past the end fails the whole menu. The first of the four bytes is passed over; the other
        // three are key, mark and style.
        if (pos + 1 + len + 4 > size)
            return false;
        MenuItemSource item;
        item.text.assign(reinterpret_cast<const char*>(p + pos + 1), len);
        item.key = p[pos + 1 + len + 1];
        item.mark = p[pos + 1 + len + 2];
        item.style = p[pos + 1 + len + 3];
        std::size_t index = out.items.size() + 1;
        // The flags have 32 bits, so items from 32 on have none of their own and count as enabled.
        // The comparison comes first because shifting a 32-bit value by 32 or more is undefined.
        item.enabled = index >= 32 || ((enable >> index) & 1);
        out.items.push_back(item);
        pos += 1 + len + 4;
    }
    return pos < size;  // the list ends with a zero byte
}

// Copies of the bar's menus in order, submenus included. The host holds values and no pointers
// into the menu table, so it has to ask again after a change; host_menu_bar_changed is the signal
// for that.
std::vector<lv::HostMenu> lv::menu_bar_snapshot()
{
    std::vector<HostMenu> out;
    for (MenuRef m : g_menuBar) {
        if (MenuData* d = data_of(m))
            out.push_back(host_menu(*d));
    }
    return out;
}

bool lv::menu_snapshot(MenuID id, HostMenu& out)
{
    MenuData* d = data_of(GetMenuHandle(id));
    if (!d)
        return false;
    out = host_menu(*d);
    return true;
}

// Turns a choice made in the host's bar into a command event. The enabled state is tested again
// here because the menu may have changed since the host took its snapshot.
void lv::menu_bar_item_chosen(MenuID id, MenuItemIndex item)
{
    MenuRef m = find_menu(id);
    MenuItem* it = item_of(m, item);
    if (!it || !it->enabled || !data_of(m)->enabled)
        return;
    HICommand command {};
    command.attributes = kHICommandFromMenu;
    command.commandID = it->command;
    command.menu.menuRef = m;
    command.menu.menuItemIndex = item;
    ProcessHICommand(&command);
}

// Lets the application bring the items' enabled states up to date. It is separate from the opening
// call, and PopUpMenuSelect sends the same event itself for popups.
void lv::menu_bar_menu_enabling(MenuID id)
{
    MenuRef m = find_menu(id);
    if (data_of(m))
        send_menu_event(kEventMenuEnableItems, m, kMenuBarContext);
}

void lv::menu_bar_menu_opening(MenuID id)
{
    MenuRef m = find_menu(id);
    if (!data_of(m))
        return;
    // Begin tracking comes before opening, and menu_bar_menu_closed sends the counterparts in
    // reverse, so handlers see properly nested pairs.
    send_menu_event(kEventMenuBeginTracking, m, kMenuBarContext);
    send_menu_event(kEventMenuOpening, m, kMenuBarContext);
}

void lv::menu_bar_menu_closed(MenuID id)
{
    MenuRef m = find_menu(id);
    if (!data_of(m))
        return;
    send_menu_event(kEventMenuClosed, m, kMenuBarContext);
    send_menu_event(kEventMenuEndTracking, m, kMenuBarContext);
}

namespace {
// The pointer rests on an item of the shown menu `id`, which stands at `bounds`.
void item_targeted(MenuID id, MenuItemIndex item, const Rect& bounds, UInt32 context)
{
    MenuRef m = find_menu(id);
    if (!data_of(m))
        return;
    // Noted before the event goes out, so that a handler asking menu_screen_bounds where to place
    // something beside the menu gets the current place.
    lv::note_menu_screen_bounds(m, bounds);
    send_menu_event(kEventMenuTargetItem, m, context, item);
}
}

void lv::menu_bar_item_targeted(MenuID id, MenuItemIndex item, const Rect& bounds)
{
    item_targeted(id, item, bounds, kMenuBarContext);
}

void lv::popup_menu_item_targeted(MenuID id, MenuItemIndex item, const Rect& bounds)
{
    item_targeted(id, item, bounds, kPopUpContext);
}

void lv::note_menu_screen_bounds(MenuRef menu, const Rect& bounds)
{
    if (MenuData* d = data_of(menu)) {
        d->shown = true;
        d->screenBounds = bounds;
    }
}

bool lv::menu_screen_bounds(MenuRef menu, Rect* bounds)
{
    const MenuData* d = data_of(menu);
    if (!d || !d->shown || !bounds)
        return false;
    *bounds = d->screenBounds;
    return true;
}

void lv::reset_menus()
{
    bool hadBar = !g_menuBar.empty();
    // The views go while their menus are still in the table. Each field is emptied before the
    // disposal, so code that runs during it does not find a dying view through the menu.
    for (auto& [ref, d] : g_menus)
        if (d.contentView)
            DisposeControl(std::exchange(d.contentView, nullptr));
    g_trackedMenu = nullptr;
    g_cancelTracking = false;
    g_menus.clear();
    g_menuBar.clear();
    g_hierMenus.clear();
    g_scriptedChoices.clear();
    g_lastPopUpItem = 0;
    // Told last, when the lists are already empty, so that a host that takes a new snapshot at
    // once sees an empty bar.
    if (hadBar)
        lv::host_menu_bar_changed();
}

void lv::input::menu_choice(MenuID menu, MenuItemIndex item) { g_scriptedChoices.push_back({ menu, item, false }); }

void lv::input::menu_hover(MenuID menu, MenuItemIndex item) { g_scriptedChoices.push_back({ menu, item, true }); }

MenuItemIndex lv::input::last_popup_item() { return g_lastPopUpItem; }

MenuRef NewMenu(MenuID id, ConstStr255Param title) { return make_menu(id, title ? lv::pstring_to_std(title) : ""); }

OSStatus CreateNewMenu(MenuID id, MenuAttributes, MenuRef* out)
{
    if (!out)
        return paramErr;
    *out = make_menu(id, "");
    return noErr;
}

// Builds a new menu from the resource on each call, so two calls give two menus with the same ID.
// The result is not listed until InsertMenu. Null is returned when the resource is missing or does
// not parse.
MenuRef GetMenu(short resourceID)
{
    Handle h = GetResource(FOUR_CHAR_CODE("MENU"), resourceID);
    if (!h)
        return nullptr;
    lv::MenuSource src;
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    bool ok = p && lv::parse_menu(std::span<const UInt8>(p, std::size_t(GetHandleSize(h))), src);
    if (!ok) {
        ReleaseResource(h);
        return nullptr;
    }
    // The parsed texts are copies, so nothing here points into the resource any more and it can be
    // released before the menu is used.
    MenuRef m = make_menu(src.id, src.title);
    MenuData& d = *data_of(m);
    d.enabled = src.enabled;
    for (const auto& it : src.items) {
        MenuItem item;
        item.text = lv::mac_roman_to_utf8(it.text);
        item.key = it.key;
        item.mark = it.mark;
        take_submenu_from_mark(item);
        item.style = it.style;
        // A separator line is never chosen, also past the 31 items the enable bits cover.
        item.enabled = it.enabled && it.text != "-";
        d.items.push_back(item);
    }
    ReleaseResource(h);
    // Command IDs from the extended menu record of the same number.
    if (Handle x = GetResource(FOUR_CHAR_CODE("xmnu"), resourceID)) {
        const auto* q = reinterpret_cast<const UInt8*>(*x);
        std::size_t xs = std::size_t(GetHandleSize(x));
        if (xs >= 4) {
            std::size_t count = lv::load_be16(q + 2);
            // Records of 28 bytes follow a 4-byte header. A resource of 60 bytes holds two of
            // them, since 4 + 2 * 28 = 60, whatever the count field claims; records beyond the
            // menu's own items are passed over.
            for (std::size_t i = 0; i < count && 4 + (i + 1) * 28 <= xs && i < d.items.size(); ++i) {
                const UInt8* e = q + 4 + i * 28;
                // Records of another kind still take up an item's place but leave that item's
                // command and modifiers at their defaults.
                if (lv::load_be16(e) == 1) {
                    d.items[i].command = lv::load_be32(e + 2);
                    d.items[i].modifiers = e[6];
                }
            }
        }
        ReleaseResource(x);
    }
    return m;
}

// Removes the menu from both lists as well as from the table. The lists must hold live menus only:
// menu_key_with uses the record of each bar menu without testing it for null.
void DisposeMenu(MenuRef m)
{
    if (MenuData* d = data_of(m); d && d->contentView) {
        // Taken out of the record first, so that code run by the disposal cannot reach the view
        // through the menu again.
        HIViewRef view = std::exchange(d->contentView, nullptr);
        DisposeControl(view);
    }
    bool inBar = std::find(g_menuBar.begin(), g_menuBar.end(), m) != g_menuBar.end();
    std::erase(g_menuBar, m);
    std::erase(g_hierMenus, m);
    g_menus.erase(m.ref());
    if (inBar)
        lv::host_menu_bar_changed();
}

MenuID GetMenuID(MenuRef m)
{
    MenuData* d = data_of(m);
    return d ? d->id : 0;
}

OSStatus SetMenuTitleWithCFString(MenuRef m, CFStringRef s)
{
    MenuData* d = data_of(m);
    if (!d)
        return menuInvalidErr;
    d->title = lv::utf16_to_mac_roman(lv::cfstring_utf16(s));
    return noErr;
}

void SetMenuTitle(MenuRef m, ConstStr255Param title)
{
    if (MenuData* d = data_of(m); d && title)
        d->title = lv::pstring_to_std(title);
}

// The buffer is written in each case: an unknown menu gives an empty string.
void GetMenuTitle(MenuRef m, Str255 title)
{
    MenuData* d = data_of(m);
    lv::set_pstring(title, d ? d->title : std::string());
}

void AppendMenu(MenuRef m, ConstStr255Param data) { InsertMenuItem(m, data, 0xFFFF); }

// Inserts one or more items after the given one, 0 meaning at the front. The text is split at ';'
// or a return, and each part goes through parse_item, so "Cut/X;Copy/C" makes two items with keys.
// Empty text makes one empty item.
void InsertMenuItem(MenuRef m, ConstStr255Param text, MenuItemIndex after)
{
    MenuData* d = data_of(m);
    if (!d || !text)
        return;
    std::string all = lv::pstring_to_std(text), part;
    std::vector<MenuItem> items;
    for (char c : all) {
        if (c == ';' || c == '\r') {
            items.push_back(parse_item(part));
            part.clear();
        } else {
            part += c;
        }
    }
    items.push_back(parse_item(part));
    // A position past the end is held to the end, which is how AppendMenu's 0xFFFF comes to
    // append.
    std::size_t at = std::min<std::size_t>(after, d->items.size());
    d->items.insert(d->items.begin() + std::ptrdiff_t(at), items.begin(), items.end());
}

// The text is taken literally, without the metacharacters InsertMenuItem reads, so a '/' or ';' in
// it is shown. The number handed back is the new last item, equal to the new count.
OSStatus AppendMenuItemTextWithCFString(MenuRef m, CFStringRef s, MenuItemAttributes, MenuCommand cmd, MenuItemIndex* out)
{
    MenuData* d = data_of(m);
    if (!d)
        return menuInvalidErr;
    MenuItem item;
    item.text = lv::cfstring_utf8(s);
    item.command = cmd;
    d->items.push_back(item);
    if (out)
        *out = MenuItemIndex(d->items.size());
    return noErr;
}

void DeleteMenuItem(MenuRef m, MenuItemIndex i)
{
    MenuData* d = data_of(m);
    if (d && i >= 1 && i <= d->items.size())
        d->items.erase(d->items.begin() + (i - 1));
}

UInt16 CountMenuItems(MenuRef m)
{
    MenuData* d = data_of(m);
    return d ? UInt16(d->items.size()) : 0;
}

// Writes an empty string when there is no such item, so the buffer is set in each case. The stored
// UTF-8 is turned into the item's own encoding.
void GetMenuItemText(MenuRef m, MenuItemIndex i, Str255 text)
{
    MenuItem* it = item_of(m, i);
    lv::set_pstring(text, it ? text_to_bytes(it->text, it->encoding) : std::string());
}

// Replaces the text only and does not interpret metacharacters: the key, mark and enabled state
// stay, and setting "-" here does not disable the item.
void SetMenuItemText(MenuRef m, MenuItemIndex i, ConstStr255Param text)
{
    if (MenuItem* it = item_of(m, i); it && text)
        it->text = text_from_bytes(lv::pstring_to_std(text), it->encoding);
}

OSStatus SetMenuItemTextWithCFString(MenuRef m, MenuItemIndex i, CFStringRef s)
{
    MenuItem* it = item_of(m, i);
    if (!it)
        return menuItemNotFoundErr;
    it->text = lv::cfstring_utf8(s);
    return noErr;
}

OSStatus CopyMenuItemTextAsCFString(MenuRef m, MenuItemIndex i, CFStringRef* out)
{
    MenuItem* it = item_of(m, i);
    if (!it || !out)
        return menuItemNotFoundErr;
    *out = lv::cfstring_create_utf8(it->text);
    return noErr;
}

OSStatus SetMenuItemTextEncoding(MenuRef m, MenuItemIndex i, TextEncoding encoding)
{
    MenuItem* it = item_of(m, i);
    if (!it)
        return menuItemNotFoundErr;
    // The stored text is not converted again. The encoding affects only later 8-bit reads and
    // writes, so it has to be set before SetMenuItemText is given bytes in that encoding.
    it->encoding = encoding;
    return noErr;
}

OSStatus GetMenuItemTextEncoding(MenuRef m, MenuItemIndex i, TextEncoding* encoding)
{
    MenuItem* it = item_of(m, i);
    if (!it || !encoding)
        return menuItemNotFoundErr;
    *encoding = it->encoding;
    return noErr;
}

OSStatus SetMenuItemHierarchicalID(MenuRef m, MenuItemIndex i, MenuID submenuID)
{
    MenuItem* it = item_of(m, i);
    if (!it)
        return menuItemNotFoundErr;
    it->submenuID = submenuID;
    // Without this an earlier reference would still win over the new ID in submenu_of.
    it->submenu = nullptr;
    return noErr;
}

// For a submenu given by reference the ID is read from the menu itself, so a later SetMenuID on
// the submenu shows here.
OSStatus GetMenuItemHierarchicalID(MenuRef m, MenuItemIndex i, MenuID* submenuID)
{
    MenuItem* it = item_of(m, i);
    if (!it || !submenuID)
        return menuItemNotFoundErr;
    *submenuID = it->submenu ? GetMenuID(it->submenu) : it->submenuID;
    return noErr;
}

OSStatus SetMenuItemHierarchicalMenu(MenuRef m, MenuItemIndex i, MenuRef submenu)
{
    MenuItem* it = item_of(m, i);
    if (!it)
        return menuItemNotFoundErr;
    it->submenu = submenu;
    // The ID is kept beside the reference as the fallback for when that menu is disposed; a null
    // submenu clears both.
    it->submenuID = submenu ? GetMenuID(submenu) : 0;
    return noErr;
}

// An item without a submenu is not an error: it gives noErr and a null menu.
OSStatus GetMenuItemHierarchicalMenu(MenuRef m, MenuItemIndex i, MenuRef* submenu)
{
    MenuItem* it = item_of(m, i);
    if (!it || !submenu)
        return menuItemNotFoundErr;
    *submenu = submenu_of(*it);
    return noErr;
}

void CheckMenuItem(MenuRef m, MenuItemIndex i, Boolean checked) { SetItemMark(m, i, checked ? checkMark : noMark); }

void SetItemMark(MenuRef m, MenuItemIndex i, CharParameter mark)
{
    if (MenuItem* it = item_of(m, i))
        it->mark = UInt8(mark);
}

OSStatus SetMenuCommandMark(MenuRef m, MenuCommand cmd, UniChar mark)
{
    MenuRef found = nullptr;
    MenuItemIndex i = 0;
    if (OSStatus err = GetIndMenuItemWithCommandID(m, cmd, 1, &found, &i))
        return err;
    // An item's mark is one byte, so the low 8 bits of the character are what is kept.
    SetItemMark(found, i, CharParameter(mark & 0xFF));
    return noErr;
}

OSStatus GetMenuCommandMark(MenuRef m, MenuCommand cmd, UniChar* mark)
{
    MenuRef found = nullptr;
    MenuItemIndex i = 0;
    if (OSStatus err = GetIndMenuItemWithCommandID(m, cmd, 1, &found, &i))
        return err;
    CharParameter c = noMark;
    GetItemMark(found, i, &c);
    if (mark)
        *mark = UniChar(c);
    return noErr;
}

// A missing item reads as having no mark, so the caller's variable is set whenever one is given.
void GetItemMark(MenuRef m, MenuItemIndex i, CharParameter* mark)
{
    MenuItem* it = item_of(m, i);
    if (mark)
        *mark = it ? CharParameter(it->mark) : CharParameter(noMark);
}

void SetItemStyle(MenuRef m, MenuItemIndex i, SInt16 style)
{
    if (MenuItem* it = item_of(m, i))
        it->style = style;
}

void SetItemCmd(MenuRef m, MenuItemIndex i, CharParameter key)
{
    if (MenuItem* it = item_of(m, i))
        it->key = UInt8(key);
}

void EnableMenuItem(MenuRef m, MenuItemIndex i)
{
    // Item 0 is the menu as a whole. Its flag is separate from the items' own, so disabling and
    // enabling a menu again brings back the mix of enabled items it had.
    if (i == 0) {
        if (MenuData* d = data_of(m))
            d->enabled = true;
    } else if (MenuItem* it = item_of(m, i)) {
        it->enabled = true;
    }
}

void DisableMenuItem(MenuRef m, MenuItemIndex i)
{
    if (i == 0) {
        if (MenuData* d = data_of(m))
            d->enabled = false;
    } else if (MenuItem* it = item_of(m, i)) {
        it->enabled = false;
    }
}

// An item counts as enabled only when its menu is too. Item 0 asks about the menu alone.
Boolean IsMenuItemEnabled(MenuRef m, MenuItemIndex i)
{
    MenuData* d = data_of(m);
    if (!d || !d->enabled)
        return false;
    if (i == 0)
        return true;
    MenuItem* it = item_of(m, i);
    return it && it->enabled;
}

OSStatus SetMenuItemCommandID(MenuRef m, MenuItemIndex i, MenuCommand cmd)
{
    MenuItem* it = item_of(m, i);
    if (!it)
        return menuItemNotFoundErr;
    it->command = cmd;
    return noErr;
}

OSStatus GetMenuItemCommandID(MenuRef m, MenuItemIndex i, MenuCommand* cmd)
{
    MenuItem* it = item_of(m, i);
    if (!it || !cmd)
        return menuItemNotFoundErr;
    *cmd = it->command;
    return noErr;
}

// Finds the index-th item with the command, counting from 1 across the searched menus; an index of
// 0 is taken as 1. With a null menu the bar is searched first, then the hierarchical menus.
// Submenus are not followed, so one that is not listed is missed. The outputs are untouched when
// nothing is found.
OSStatus GetIndMenuItemWithCommandID(MenuRef m, MenuCommand cmd, UInt32 index, MenuRef* outMenu, MenuItemIndex* outIndex)
{
    std::vector<MenuRef> search = m ? std::vector<MenuRef> { m } : all_listed();
    UInt32 found = 0;
    for (MenuRef menu : search) {
        MenuData* d = data_of(menu);
        for (std::size_t i = 0; d && i < d->items.size(); ++i) {
            // The counter moves only on a matching command, as the second test is not evaluated
            // otherwise. With index 2 the first match raises it to 1 and the search goes on.
            if (d->items[i].command == cmd && ++found == std::max<UInt32>(index, 1)) {
                if (outMenu)
                    *outMenu = menu;
                if (outIndex)
                    *outIndex = MenuItemIndex(i + 1);
                return noErr;
            }
        }
    }
    return menuItemNotFoundErr;
}

OSErr SetMenuItemIconHandle(MenuRef m, MenuItemIndex i, UInt8 iconType, Handle iconHandle)
{
    MenuItem* it = item_of(m, i);
    if (!it)
        return menuItemNotFoundErr;
    // The old icon goes first, so a null handle or another icon type simply removes it and
    // succeeds. The type is set again only after the pixels have been read, so a failure leaves
    // the item without an icon and not with half of one.
    it->iconType = kMenuNoIcon;
    it->icon.clear();
    it->iconWidth = 0;
    if (!iconHandle || !*iconHandle || iconType != kMenuColorIconType)
        return noErr;
    int height = 0;
    if (!lv::colour_icon_pixels({ reinterpret_cast<const std::uint8_t*>(*iconHandle), std::size_t(GetHandleSize(iconHandle)) },
            it->icon, &it->iconWidth, &height)) {
        it->icon.clear();
        it->iconWidth = 0;
        return paramErr;
    }
    it->iconType = iconType;
    return noErr;
}

bool lv::menu_item_icon(MenuRef m, MenuItemIndex i, std::vector<std::uint32_t>* pixels, int* width)
{
    const MenuItem* it = item_of(m, i);
    if (!it || it->iconType == kMenuNoIcon)
        return false;
    if (pixels)
        *pixels = it->icon;
    if (width)
        *width = it->iconWidth;
    return true;
}

OSStatus SetMenuItemModifiers(MenuRef m, MenuItemIndex i, UInt8 modifiers)
{
    MenuItem* it = item_of(m, i);
    if (!it)
        return menuItemNotFoundErr;
    it->modifiers = modifiers;
    return noErr;
}

OSStatus GetMenuItemModifiers(MenuRef m, MenuItemIndex i, UInt8* modifiers)
{
    MenuItem* it = item_of(m, i);
    if (!it || !modifiers)
        return menuItemNotFoundErr;
    *modifiers = it->modifiers;
    return noErr;
}

void AppendResMenu(MenuRef m, ResType type)
{
    MenuData* d = data_of(m);
    if (!d)
        return;
    // The set drops duplicate names and orders them by byte value, so capitals come before small
    // letters.
    std::set<std::string> names;
    for (SInt16 i = 1, n = CountResources(type); i <= n; ++i) {
        // With loading off, the handle can be used to ask for the name without reading the
        // resource's data. The switch is global, so it is turned back on straight after the call,
        // before the null check can skip ahead.
        SetResLoad(false);
        Handle h = GetIndResource(type, i);
        SetResLoad(true);
        if (!h)
            continue;
        ResID id = 0;
        ResType t = 0;
        Str255 name {};
        GetResInfo(h, &id, &t, name);
        std::string text = lv::pstring_to_std(name);
        if (!text.empty() && text[0] != '.' && text[0] != '%')
            names.insert(text);
    }
    for (const auto& text : names) {
        MenuItem item;
        item.text = lv::mac_roman_to_utf8(text);
        d->items.push_back(item);
    }
}

// Copies a run of items with all their properties, including references to the same submenus.
// `after` may be 0 for the front, but unlike in InsertMenuItem a value past the end is refused.
OSStatus CopyMenuItems(MenuRef source, MenuItemIndex first, UInt32 count, MenuRef dest, MenuItemIndex after)
{
    MenuData* from = data_of(source);
    MenuData* to = data_of(dest);
    if (!from || !to)
        return menuInvalidErr;
    // The last item wanted has to exist: first 2 with count 3 needs 1 + 3 = 4 items. Testing first
    // < 1 beforehand keeps the subtraction from wrapping.
    if (first < 1 || std::size_t(first) - 1 + count > from->items.size() || after > to->items.size())
        return menuItemNotFoundErr;
    // Copied out first because source and destination may be the same menu, and inserting into a
    // vector from its own elements is not allowed.
    std::vector<MenuItem> copied(from->items.begin() + (first - 1), from->items.begin() + (first - 1 + count));
    to->items.insert(to->items.begin() + after, copied.begin(), copied.end());
    return noErr;
}

OSStatus SetMenuID(MenuRef m, MenuID id)
{
    MenuData* d = data_of(m);
    if (!d)
        return menuInvalidErr;
    // Items that name this menu by its old ID no longer find it, while those that hold it by
    // reference still do.
    d->id = id;
    return noErr;
}

OSStatus CreateStandardWindowMenu(UInt32, MenuRef* out)
{
    if (!out)
        return paramErr;
    *out = make_menu(0, "Window");
    return noErr;
}

// Makes the Help menu on first use and lists it in the bar, so later calls find the same one. The
// first custom item is one past the present items, which is 1 while the menu is empty.
OSStatus HMGetHelpMenu(MenuRef* out, MenuItemIndex* firstCustom)
{
    constexpr MenuID kHelpMenuID = -16490;
    MenuRef help = GetMenuHandle(kHelpMenuID);
    if (!help) {
        help = make_menu(kHelpMenuID, "Help");
        InsertMenu(help, 0);
    }
    if (out)
        *out = help;
    if (firstCustom)
        *firstCustom = MenuItemIndex(CountMenuItems(help) + 1);
    return noErr;
}

// Qt unhighlights a title itself when its menu closes.
void HiliteMenu(MenuID) { }

void SetMenuFont(MenuRef m, SInt16 font, UInt16 size)
{
    if (MenuData* d = data_of(m)) {
        d->fontID = font;
        d->fontSize = size;
    }
}

void GetMenuFont(MenuRef m, SInt16* font, UInt16* size)
{
    MenuData* d = data_of(m);
    if (font)
        *font = d ? d->fontID : 0;
    if (size)
        *size = d ? d->fontSize : 0;
}

void InsertMenu(MenuRef m, MenuID beforeID)
{
    if (!data_of(m))
        return;
    // Removed from both lists first, so inserting a listed menu again moves it and does not list
    // it twice.
    std::erase(g_menuBar, m);
    std::erase(g_hierMenus, m);
    if (beforeID == kInsertHierarchicalMenu) {
        g_hierMenus.push_back(m);
        return;
    }
    // The Help menu stays last, as it does on the Mac.
    constexpr MenuID kHelpMenuID = -16490;
    if (beforeID == 0 && GetMenuID(m) != kHelpMenuID && GetMenuHandle(kHelpMenuID))
        beforeID = kHelpMenuID;
    // With no match the search ends at the end of the bar, and the menu is appended. With File,
    // Edit and Help in the bar, a new menu inserted before 0 lands between Edit and Help, and one
    // inserted before Edit's ID lands after File.
    auto it = std::find_if(g_menuBar.begin(), g_menuBar.end(), [&](MenuRef o) { return GetMenuID(o) == beforeID; });
    g_menuBar.insert(it, m);
    lv::host_menu_bar_changed();
}

// Takes the menu off the lists without disposing of it. Its handle stays usable, and it can be
// inserted again.
void DeleteMenu(MenuID id)
{
    std::erase_if(g_menuBar, [&](MenuRef m) { return GetMenuID(m) == id; });
    std::erase_if(g_hierMenus, [&](MenuRef m) { return GetMenuID(m) == id; });
    lv::host_menu_bar_changed();
}

// Sees listed menus only, a bar menu before a hierarchical one with the same ID. Use find_menu
// where an unlisted menu should count as well.
MenuRef GetMenuHandle(MenuID id)
{
    for (MenuRef m : all_listed()) {
        if (GetMenuID(m) == id)
            return m;
    }
    return nullptr;
}

void ClearMenuBar()
{
    // Only the bar is emptied: the hierarchical list and the menus themselves stay.
    g_menuBar.clear();
    lv::host_menu_bar_changed();
}

// Titles and whole-menu enabling show when the bar is drawn; items show when a menu opens.
void DrawMenuBar() { lv::host_menu_bar_changed(); }
void InvalMenuBar() { lv::host_menu_bar_changed(); }

// Tracks the bar from a press at startPt: the menu whose title is under the point opens
// below its title. Under a test script the script's next choice is the answer.
long MenuSelect(Point startPt)
{
    if (g_menuBar.empty())
        return 0;
    Point below {};
    // The host's title number is used as an index into g_menuBar, so both have to agree on the
    // order that menu_bar_snapshot gives.
    int at = lv::host_menu_bar_title_at(startPt, &below);
    // A script need not aim at a title: when the point is on none, the first menu stands in, and
    // choose finds the scripted menu by its ID anyway.
    if (lv::input::scripted())
        return choose(at >= 0 && std::size_t(at) < g_menuBar.size() ? g_menuBar[std::size_t(at)] : g_menuBar.front(),
            startPt, 0, kMenuBarContext);
    if (at < 0 || std::size_t(at) >= g_menuBar.size())
        return 0;
    MenuData* d = data_of(g_menuBar[std::size_t(at)]);
    if (!d || !d->enabled)
        return 0;
    return choose(g_menuBar[std::size_t(at)], below, 0, kMenuBarContext);
}

namespace {
// The enabled item of the bar whose command key is the character with exactly these
// modifiers; a character typed with Shift also matches its own case.
long menu_key_with(CharParameter ch, UInt8 modifiers)
{
    // Both sides are folded to capitals, so 'a' and 'A' match alike and Shift counts only through
    // the modifiers. Characters outside a to z are compared as they are.
    auto upper = [](int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; };
    for (MenuRef m : g_menuBar) {
        MenuData* d = data_of(m);
        if (!d->enabled)
            continue;
        // The first match in bar order wins, and an item's submenu is searched right after the
        // item itself. Only one level of submenus is looked at.
        for (std::size_t i = 0; i < d->items.size(); ++i) {
            const MenuItem& it = d->items[i];
            if (it.key && it.key != kHierarchicalKey && upper(it.key) == upper(UInt8(ch)) && it.enabled
                && it.modifiers == modifiers)
                return result_for(m, MenuItemIndex(i + 1));
            if (MenuData* sub = data_of(submenu_of(it)); sub && sub != d && sub->enabled) {
                for (std::size_t j = 0; j < sub->items.size(); ++j) {
                    const MenuItem& si = sub->items[j];
                    if (si.key && upper(si.key) == upper(UInt8(ch)) && si.enabled && si.modifiers == modifiers)
                        return (long(UInt16(sub->id)) << 16) | long(j + 1);
                }
            }
        }
    }
    return 0;
}
}

// The character comes without its event, so only items with no modifiers beyond Command can match.
long MenuKey(CharParameter ch) { return menu_key_with(ch, kMenuNoModifiers); }

UInt32 MenuEvent(const EventRecord* e)
{
    // Command keys are taken from key presses and repeats while Command is held. An item marked as
    // needing no Command key is therefore not reached through here.
    if (!e || (e->what != keyDown && e->what != autoKey) || !(e->modifiers & cmdKey))
        return 0;
    UInt8 modifiers = kMenuNoModifiers;
    if (e->modifiers & shiftKey)
        modifiers |= kMenuShiftModifier;
    if (e->modifiers & optionKey)
        modifiers |= kMenuOptionModifier;
    if (e->modifiers & controlKey)
        modifiers |= kMenuControlModifier;
    return UInt32(menu_key_with(CharParameter(e->message & charCodeMask), modifiers));
}

namespace {

// The size the content view asks for: its optimal bounds, else its scrollable image.
HISize content_size(HIViewRef view)
{
    HIRect optimal {};
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlGetOptimalBounds, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof view, &view);
    // Sent without propagation, so that an enclosing view does not answer with its own size. A
    // handler's success counts only when it also left the bounds in the event.
    const bool answered = SendEventToEventTargetWithOptions(e, GetControlEventTarget(view), kEventTargetDontPropagate)
            == noErr
        && GetEventParameter(e, kEventParamControlOptimalBounds, typeHIRect, nullptr, sizeof optimal, nullptr, &optimal)
            == noErr;
    ReleaseEvent(e);
    if (answered)
        return optimal.size;
    HISize image {};
    CreateEvent(nullptr, kEventClassScrollable, kEventScrollableGetInfo, GetCurrentEventTime(), 0, &e);
    if (SendEventToEventTargetWithOptions(e, GetControlEventTarget(view), kEventTargetDontPropagate) == noErr)
        GetEventParameter(e, kEventParamImageSize, typeHISize, nullptr, sizeof image, nullptr, &image);
    ReleaseEvent(e);
    // Zero by zero when the view answered neither question; track_content_view still makes a
    // window of at least one pixel.
    return image;
}

// The frame's margins around the content: the menu frame's own (4 above and below), as
// the content view's handlers leave them.
HIViewFrameMetrics frame_metrics(HIViewRef frameContent)
{
    HIViewFrameMetrics metrics { 4, 0, 4, 0 };
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlGetFrameMetrics, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof frameContent, &frameContent);
    // The defaults travel in the event for a handler to adjust, and the result is read back from
    // the same parameter. If no handler takes the event, the defaults stand.
    SetEventParameter(e, kEventParamControlFrameMetrics, typeControlFrameMetrics, sizeof metrics, &metrics);
    if (SendEventToEventTargetWithOptions(e, GetControlEventTarget(frameContent), kEventTargetDontPropagate) == noErr)
        GetEventParameter(e, kEventParamControlFrameMetrics, typeControlFrameMetrics, nullptr, sizeof metrics, nullptr,
            &metrics);
    ReleaseEvent(e);
    // A negative margin would make the frame smaller than its content.
    metrics.top = std::max(0.0f, metrics.top);
    metrics.bottom = std::max(0.0f, metrics.bottom);
    metrics.left = std::max(0.0f, metrics.left);
    metrics.right = std::max(0.0f, metrics.right);
    return metrics;
}

// The part of the content view at a point of its own, 0 outside it.
ControlPartCode content_part_at(HIViewRef view, HIPoint where)
{
    HIRect bounds {};
    HIViewGetBounds(view, &bounds);
    // The right and bottom edges are outside: in a view 100 wide from 0, x = 99 is in and x = 100
    // is out. Outside points are not sent to the view, so leaving the menu clears the highlight
    // whatever its hit test would say.
    if (where.x < bounds.origin.x || where.y < bounds.origin.y || where.x >= bounds.origin.x + bounds.size.width
        || where.y >= bounds.origin.y + bounds.size.height)
        return 0;
    ControlPartCode part = 0;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlHitTest, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof view, &view);
    SetEventParameter(e, kEventParamMouseLocation, typeHIPoint, sizeof where, &where);
    if (SendEventToEventTargetWithOptions(e, GetControlEventTarget(view), kEventTargetDontPropagate) == noErr)
        GetEventParameter(e, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
    ReleaseEvent(e);
    return part;
}

// Shows the custom menu's content view in a frame window with its top left at the
// point and follows the mouse over it until a release (or Escape, or a cancel): the item
// is the part the view's hit test gives at the release.
MenuItemIndex track_content_view(MenuRef m, MenuData& d, Point global)
{
    HIViewRef view = d.contentView;
    const HISize size = content_size(view);
    // Starts at one pixel because the margins are known only after the content view has been shown
    // the frame. The window gets its real size before it is made visible.
    Rect bounds { global.v, global.h, SInt16(global.v + 1), SInt16(global.h + 1) };
    WindowRef frame = nullptr;
    if (CreateNewWindow(kHelpWindowClass, kWindowCompositingAttribute | kWindowStandardHandlerAttribute, &bounds,
            &frame)
        != noErr)
        return 0;
    HIViewRef frameRoot = HIViewGetRoot(frame), frameContent = nullptr;
    HIViewFindByID(frameRoot, kHIViewWindowContentID, &frameContent);
    // The class may adjust the frame it is shown in (its margins).
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassMenu, kEventMenuCreateFrameView, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamMenuRef, typeMenuRef, sizeof m, &m);
    SetEventParameter(e, kEventParamMenuFrameView, typeControlRef, sizeof frameRoot, &frameRoot);
    SendEventToEventTargetWithOptions(e, GetControlEventTarget(view), kEventTargetDontPropagate);
    ReleaseEvent(e);
    const HIViewFrameMetrics metrics = frame_metrics(frameContent);
    // Content of 100 by 60 with the default margins gives a window of 100 by 68.
    const auto width = SInt16(std::max(1.0f, size.width + metrics.left + metrics.right));
    const auto height = SInt16(std::max(1.0f, size.height + metrics.top + metrics.bottom));
    SizeWindow(frame, width, height, false);
    // A menu that would run off its screen opens inside it.
    ConstrainWindowToScreen(frame, kWindowStructureRgn, kWindowConstrainMoveRegardlessOfFit, nullptr, nullptr);
    HIViewAddSubview(frameContent, view);
    const HIRect placed = HIRectMake(metrics.left, metrics.top, size.width, size.height);
    HIViewSetFrame(view, &placed);
    HIViewSetVisible(view, true);
    ShowWindow(frame);

    // The menu tracked before is kept and put back at the end, so a handler may open another
    // custom menu during tracking. A cancel left over from earlier is dropped before the loop
    // starts.
    const MenuRef outer = std::exchange(g_trackedMenu, m);
    g_cancelTracking = false;
    ControlPartCode part = 0;
    auto follow = [&](Point local) {
        HIPoint at { float(local.h), float(local.v) };
        HIViewConvertPoint(&at, frameContent, view);
        const ControlPartCode now = content_part_at(view, at);
        // The view is redrawn only when the part under the pointer changes, not on each mouse
        // movement.
        if (now != part || view->focusPart != now) {
            part = now;
            view->focusPart = now;
            HIViewSetNeedsDisplay(view, true);
        }
    };
    Point mouse {};
    GetGlobalMouse(&mouse);
    // Sets the highlight for where the pointer already is, before any movement is reported.
    follow(lv::window_global_to_local(frame, mouse));
    for (bool released = false; !released && !g_cancelTracking;) {
        MouseTrackingResult result = 0;
        Point local {};
        // The short timeout wakes the loop about 20 times a second even when the mouse is still,
        // so a CancelMenuTracking from a handler is noticed.
        if (TrackMouseLocationWithOptions(GetWindowPort(frame), 0, 0.05, &local, nullptr, &result) != noErr)
            break;
        switch (result) {
        case kMouseTrackingTimedOut: break;
        case kMouseTrackingUserCancelled: part = 0; released = true; break;
        // The release point is followed too, so the item is the one under the pointer at that
        // moment and not at the last movement.
        case kMouseTrackingMouseUp: follow(local); released = true; break;
        default: follow(local); break;
        }
    }
    // A cancel wins even when the button was released in the same round.
    if (g_cancelTracking)
        part = 0;
    g_cancelTracking = false;
    g_trackedMenu = outer;
    // Cleared so that the menu does not open next time with the old item highlighted.
    view->focusPart = 0;
    // The view belongs to the menu: it leaves the frame before the frame goes.
    HIViewRemoveFromSuperview(view);
    DisposeWindow(frame);
    const MenuItemIndex item = part > 0 ? MenuItemIndex(part) : 0;
    // The view's part numbers are read as item numbers, so a part beyond the menu's items, or a
    // disabled item, gives no choice.
    return item <= d.items.size() && IsMenuItemEnabled(m, item) ? item : 0;
}

}

long PopUpMenuSelect(MenuRef m, short top, short left, short popUpItem)
{
    MenuData* d = data_of(m);
    if (!d)
        return 0;
    // Noted before anything is sent, so that handlers and a test can read the item this popup was
    // asked to show.
    g_lastPopUpItem = MenuItemIndex(popUpItem);
    // As a menu of the bar: its owner brings the items up to date before they are read
    // for showing or for a choice.
    send_menu_event(kEventMenuBeginTracking, m, kPopUpContext);
    send_menu_event(kEventMenuEnableItems, m, kPopUpContext);
    send_menu_event(kEventMenuOpening, m, kPopUpContext);
    long result = 0;
    // A script that names the choice makes it; otherwise a custom menu follows the mouse.
    if (d->contentView && !(lv::input::scripted() && !g_scriptedChoices.empty())) {
        const MenuItemIndex item = track_content_view(m, *d, Point { top, left });
        result = item ? result_for(m, item) : 0;
    } else {
        result = choose(m, Point { top, left }, MenuItemIndex(popUpItem), kPopUpContext);
    }
    // Sent also when nothing was chosen, so that each begin and opening event has its counterpart.
    send_menu_event(kEventMenuClosed, m, kPopUpContext);
    send_menu_event(kEventMenuEndTracking, m, kPopUpContext);
    return result;
}

// Makes a menu that is drawn by a view of the given class. The menu is created first because the
// view's initialization event carries its handle; when the view cannot be made, the menu is taken
// out of the table again.
OSStatus CreateCustomMenu(const MenuDefSpec* defSpec, MenuID id, MenuAttributes, MenuRef* out)
{
    if (!defSpec || !out || defSpec->defType != kMenuDefClassID || !defSpec->u.view.classID)
        return paramErr;
    MenuRef m = make_menu(id, "");
    // The caller's event is retained, so the single release below is right both for it and for an
    // event made here.
    EventRef init = defSpec->u.view.initEvent ? RetainEvent(defSpec->u.view.initEvent) : nullptr;
    if (!init)
        CreateEvent(nullptr, kEventClassHIObject, kEventHIObjectInitialize, GetCurrentEventTime(), 0, &init);
    SetEventParameter(init, kEventParamMenuRef, typeMenuRef, sizeof m, &m);
    HIObjectRef view = nullptr;
    const OSStatus err = HIObjectCreate(defSpec->u.view.classID, init, &view);
    ReleaseEvent(init);
    if (err != noErr || !view) {
        g_menus.erase(m.ref());
        // A creation that reports success but gives no view is still an error to the caller.
        return err ? err : OSStatus(paramErr);
    }
    data_of(m)->contentView = view;
    *out = m;
    return noErr;
}

// Only custom menus have a content view; a standard menu gives null and menuInvalidErr, the same
// as an unknown one. The menu keeps ownership of the view.
OSStatus HIMenuGetContentView(MenuRef m, ThemeMenuType, HIViewRef* out)
{
    if (!out)
        return paramErr;
    MenuData* d = data_of(m);
    *out = d ? d->contentView : nullptr;
    return *out ? OSStatus(noErr) : OSStatus(menuInvalidErr);
}

// Only raises a flag, which track_content_view acts on at its next wake-up. g_trackedMenu is set
// only there, so menus shown through the host's popup give menuNotFoundErr. A null menu means
// whichever is being tracked.
OSStatus CancelMenuTracking(MenuRef m, Boolean, UInt32)
{
    if (!g_trackedMenu || (m && m != g_trackedMenu))
        return menuNotFoundErr;
    g_cancelTracking = true;
    return noErr;
}

// ---- Menu command status -----------------------------------------------------------

namespace {
// Remembers the state of commands that no searched item carries. Enabling and disabling a command
// updates it in either case, but it is read only when no item is found.
std::set<MenuCommand> g_enabledCommands;
}

void EnableMenuCommand(MenuRef m, MenuCommand cmd)
{
    MenuRef found = nullptr;
    MenuItemIndex i = 0;
    if (GetIndMenuItemWithCommandID(m, cmd, 1, &found, &i) == noErr)
        EnableMenuItem(found, i);
    g_enabledCommands.insert(cmd);
}

void DisableMenuCommand(MenuRef m, MenuCommand cmd)
{
    MenuRef found = nullptr;
    MenuItemIndex i = 0;
    if (GetIndMenuItemWithCommandID(m, cmd, 1, &found, &i) == noErr)
        DisableMenuItem(found, i);
    g_enabledCommands.erase(cmd);
}

Boolean IsMenuCommandEnabled(MenuRef m, MenuCommand cmd)
{
    MenuRef found = nullptr;
    MenuItemIndex i = 0;
    if (GetIndMenuItemWithCommandID(m, cmd, 1, &found, &i) == noErr)
        return IsMenuItemEnabled(found, i);
    // A command with no item that was never enabled counts as disabled.
    return g_enabledCommands.count(cmd) != 0;
}
