/*
 * Builds a font menu in two passes and answers later which font a chosen item stands for. The
 * first pass collects a name record for each usable font instance into a sorted list. The second
 * walks that list, turns each run of records with one family name into an item or a submenu, and
 * appends an entry to the map handle for each item that picks a font. The lookup scans that
 * handle, so the map has to outlive its use with the menu and is then disposed of separately.
 */
#include "text/ui/FontMenuMap.h"

#include "text/FontInstances.h"
#include "text/FontNameRecords.h"
#include "platform/fonts/TextUtilities.h"
#include "platform/cf/CFString.h"
#include "platform/core/MacErrors.h"

#include <algorithm>
#include <vector>

// Linear search that returns at the first match. The instance index is written only on a match,
// and the caller may pass null for it.
ATSUFontID LookUpFontMenuItem(SInt16 menuID, SInt16 item, Handle map, SInt16* instanceIndex)
{
    if (!map || !*map)
        return 0;
    // Whole entries only: a short handle never reads past its end.
    std::size_t count = std::size_t(GetHandleSize(map)) / sizeof(FontMenuMapEntry);
    const auto* entries = reinterpret_cast<const FontMenuMapEntry*>(*map);
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].menuID == menuID && entries[i].item == item) {
            if (instanceIndex)
                *instanceIndex = entries[i].instanceIndex;
            return entries[i].fontID;
        }
    }
    return 0;
}

OSErr DisposeMenuMap(Handle map)
{
    DisposeHandle(map);
    // MemError reports on the latest Memory Manager call, so nothing may come between the disposal
    // and this line.
    return MemError();
}

MenuItemIndex AppendMenuItemWithText(MenuRef menu, UInt32 textLength, const UInt8* text, TextEncoding encoding)
{
    if (!menu)
        return 0;
    // A null text counts as empty, so the loop below never reads through it.
    UInt32 length = std::min<UInt32>(text ? textLength : 0, 255);
    if (encoding == kCFStringEncodingUTF8) {
        // Back off to the start of a character: continuation bytes are 10xxxxxx.
        while (length > 0 && length < textLength && (text[length] & 0xC0) == 0x80)
            --length;
    }
    // InsertMenuItem interprets metacharacters in its string, so a harmless letter goes in first
    // and the real name replaces it below.
    Str255 placeholder = { 1, 'x' };
    InsertMenuItem(menu, placeholder, CountMenuItems(menu));
    // The item went in after the last one, so the new count is its number.
    MenuItemIndex item = CountMenuItems(menu);
    CFStringRef string = CFStringCreateWithBytes(nullptr, text, CFIndex(length), encoding, false);
    // Bytes the encoding cannot decode (or an encoding not known here) still show as
    // their Mac Roman characters rather than as the placeholder.
    if (!string)
        string = CFStringCreateWithBytes(nullptr, text, CFIndex(length), kCFStringEncodingMacRoman, false);
    if (string) {
        SetMenuItemTextWithCFString(menu, item, string);
        CFRelease(string);
    }
    SetMenuItemTextEncoding(menu, item, encoding);
    return item;
}

namespace {

// The text encoding of a Macintosh-platform name: the Mac text encodings are numbered
// as the scripts.
TextEncoding encoding_of_script(SInt16 script) { return TextEncoding(script < 0 ? 0 : script); }

// Owns the records and the map while the menu is built, so an early return frees both. Only the
// first count slots of the vector hold records; the rest is spare room.
struct FontMenuBuild {
    std::vector<FontNameRecordPtr> records;
    ItemCount count = 0;
    Handle map = nullptr;

    ~FontMenuBuild()
    {
        for (ItemCount i = 0; i < count; ++i)
            DisposePtr(reinterpret_cast<Ptr>(records[i]));
        if (map)
            DisposeHandle(map);
    }

    // Takes ownership of the record: one that the sorted insert does not accept is disposed of
    // here.
    void add(FontNameRecordPtr record)
    {
        if (!record)
            return;
        // The insert works on the raw array and cannot grow it, so a free slot must exist
        // beforehand. Sizes go 16, 32, 64 and so on.
        if (records.size() < count + 1)
            records.resize(std::max<std::size_t>(16, records.size() * 2));
        if (!InsertFontNameRecordSorted(record, records.data(), &count))
            DisposePtr(reinterpret_cast<Ptr>(record));
    }

    OSErr map_item(MenuRef menu, MenuItemIndex item, const FontNameRecord* r)
    {
        FontMenuMapEntry entry { SInt16(GetMenuID(menu)), SInt16(item), r->fontID, r->instanceIndex, 0 };
        // Appends the entry's bytes to the end of the handle, which grows by one entry.
        return PtrAndHand(&entry, map, sizeof entry);
    }
};

// Compares neighbours only, which is enough because the records are sorted. The length test spares
// the text comparison for most pairs.
bool same_family(const FontNameRecord* a, const FontNameRecord* b)
{
    return a->familyLength == b->familyLength
        && TextOrder(FontNameRecordFamily(a), FontNameRecordFamily(b), SInt32(a->familyLength), SInt32(b->familyLength),
               a->familyScript, b->familyScript, 0, 0)
        == 0;
}

}

OSStatus BuildATSUIFontMenu(MenuRef menu, MenuID firstSubmenuID, SInt16* submenuCount, Handle* map)
{
    if (!menu || !submenuCount || !map)
        return paramErr;
    *submenuCount = 0;
    *map = nullptr;
    ItemCount fontCount = 0;
    OSStatus err = ATSUFontCount(&fontCount);
    if (err != noErr)
        return err;
    std::vector<ATSUFontID> fonts(fontCount);
    err = ATSUGetFontIDs(fonts.data(), fontCount, &fontCount);
    if (err != noErr)
        return err;
    // The second call may report a different number of fonts than the first; keeping the smaller
    // drops unfilled slots.
    fonts.resize(std::min<std::size_t>(fonts.size(), fontCount));

    FontMenuBuild build;
    for (ATSUFontID font : fonts) {
        ItemCount instances = 0;
        if (ATSUCountFontInstances(font, &instances) != noErr)
            continue;
        for (ItemCount i = 0; i < instances; ++i) {
            FontNameCode code;
            if (ATSUGetFontInstanceNameCode(font, i, &code) == noErr)
                build.add(NewFontNameRecord(font, SInt16(i), code));
        }
        // The plain design gets a record of its own only when no named instance already stands for
        // it, otherwise the style would be listed twice.
        if (!lv::plain_design_is_named_instance(font))
            build.add(NewFontNameRecord(font, kPlainFontInstance, kFontStyleName));
    }

    build.map = NewHandle(0);
    if (!build.map)
        return MemError();
    SInt16 submenus = 0;
    // Each pass handles one family. For families A, A, B the first pass takes records 0 and 1 and
    // makes a submenu, the second takes record 2 and makes a plain item.
    for (ItemCount i = 0; i < build.count;) {
        ItemCount end = i + 1;
        while (end < build.count && same_family(build.records[i], build.records[end]))
            ++end;
        const FontNameRecord* first = build.records[i];
        MenuItemIndex item = AppendMenuItemWithText(menu, first->familyLength, FontNameRecordFamily(first),
            encoding_of_script(first->familyScript));
        if (end - i == 1) {
            err = build.map_item(menu, item, first);
        } else {
            Str255 title;
            title[0] = UInt8(std::min<UInt32>(first->familyLength, 255));
            std::copy_n(FontNameRecordFamily(first), title[0], title + 1);
            MenuID id = MenuID(firstSubmenuID + submenus);
            MenuRef submenu = NewMenu(id, title);
            ++submenus;
            InsertMenu(submenu, kInsertHierarchicalMenu);
            // The family item only opens the submenu and gets no map entry; its style items get
            // them, under the submenu's ID.
            SetMenuItemHierarchicalID(menu, item, id);
            for (ItemCount k = i; k < end && err == noErr; ++k) {
                const FontNameRecord* r = build.records[k];
                MenuItemIndex styleItem = AppendMenuItemWithText(submenu, r->styleLength, FontNameRecordStyle(r),
                    encoding_of_script(r->styleScript));
                err = build.map_item(submenu, styleItem, r);
            }
        }
        if (err != noErr)
            return err;
        i = end;
    }
    *submenuCount = submenus;
    *map = build.map;
    // Ownership has passed to the caller; without this the destructor would dispose of the map
    // just returned.
    build.map = nullptr;
    return noErr;
}
