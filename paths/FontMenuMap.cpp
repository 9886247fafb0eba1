/*
 * Looks up fonts and sizes for menus and adds items with encoded text. The menu map is a handle of
 * packed entries searched in order, while the selection summary's font and size lists share one
 * search helper.
 */
#include "paths/FontMenuMap.h"

#include "platform/cf/CFString.h"

#include <algorithm>

namespace {

Boolean find_in(SInt16 value, const SInt16* list, SInt16 count, SInt16* index)
{
    // A count above the limit answers true without reading the list, and the index keeps its old
    // value.
    if (count > kMaxSummaryEntries)
        return true;
    for (SInt16 i = 0; i < count; ++i) {
        if (list[i] == value) {
            if (index)
                *index = i;
            return true;
        }
    }
    // A miss reports the position after the last entry: 3 for three entries, 0 for a negative
    // count.
    if (index)
        *index = count < 0 ? 0 : count;
    return false;
}

}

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
    return MemError();
}

Boolean FindFontInSummary(SInt16 font, const TESelectionStyleSummary* summary, SInt16* index)
{
    return summary && find_in(font, summary->fonts, summary->fontCount, index);
}

Boolean FindSizeInSummary(SInt16 size, const TESelectionStyleSummary* summary, SInt16* index)
{
    return summary && find_in(size, summary->sizes, summary->sizeCount, index);
}

MenuItemIndex AppendMenuItemWithText(MenuRef menu, UInt32 textLength, const UInt8* text, TextEncoding encoding)
{
    if (!menu)
        return 0;
    UInt32 length = std::min<UInt32>(text ? textLength : 0, 255);
    if (encoding == kCFStringEncodingUTF8) {
        // Back off to the start of a character: continuation bytes are 10xxxxxx.
        while (length > 0 && length < textLength && (text[length] & 0xC0) == 0x80)
            --length;
    }
    // InsertMenuItem treats some characters as item commands, so a plain "x" goes in first and the
    // real text is set afterwards. If no string can be made, the "x" stays.
    Str255 placeholder = { 1, 'x' };
    InsertMenuItem(menu, placeholder, CountMenuItems(menu));
    MenuItemIndex item = CountMenuItems(menu);
    CFStringRef string = CFStringCreateWithBytes(nullptr, text, CFIndex(length), encoding, false);
    if (string) {
        SetMenuItemTextWithCFString(menu, item, string);
        CFRelease(string);
    }
    return item;
}
