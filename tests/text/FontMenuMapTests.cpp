// Font menu map look-ups and the selection summary's lists.
#include "text/ui/FontMenuMap.h"

#include "platform/cf/CFString.h"

#include <gtest/gtest.h>

#include <string>

TEST(FontMenuMap, LookUpFindsEntriesAndNeverReadsPastAShortMap)
{
    // The five spare bytes are cleared, so a count rounded up would find an entry with menu 0 and
    // item 0. The number of entries has to be the size divided and rounded down, here 2.
    Handle map = NewHandleClear(2 * sizeof(FontMenuMapEntry) + 5); // a torn third entry
    auto* e = reinterpret_cast<FontMenuMapEntry*>(*map);
    e[0] = { 130, 1, 0x1234, kPlainFontInstance, 0 };
    e[1] = { 131, 2, 0x5678, 3, 0 };
    // A value no entry holds, to show whether the look-up wrote to it.
    SInt16 index = -9;
    EXPECT_EQ(LookUpFontMenuItem(131, 2, map, &index), 0x5678u);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(LookUpFontMenuItem(130, 1, map, &index), 0x1234u);
    EXPECT_EQ(index, kPlainFontInstance);
    // Put back so that the miss below can be seen to leave the index alone.
    index = -9;
    EXPECT_EQ(LookUpFontMenuItem(130, 2, map, &index), 0u);
    EXPECT_EQ(index, -9);
    EXPECT_EQ(LookUpFontMenuItem(0, 0, map, &index), 0u); // the torn entry's zeros are not read
    // Without a map the answer is the same 0 as for an item not found.
    EXPECT_EQ(LookUpFontMenuItem(130, 1, nullptr, &index), 0u);
    EXPECT_EQ(DisposeMenuMap(map), noErr);
}

TEST(FontMenuMap, SummaryListsAnswerIndexOrCount)
{
    TESelectionStyleSummary s {};
    s.fontCount = 3;
    s.fonts[0] = 21;
    s.fonts[1] = 20;
    s.fonts[2] = 1024;
    s.sizeCount = 1;
    s.sizes[0] = 12;
    // The index has two meanings: the position when the value is found, the list's count when it
    // is not. Font 20 is at position 1 of 21, 20, 1024; font 22 is missing and gives 3.
    struct Case {
        SInt16 value;
        bool font;
        Boolean found;
        SInt16 index;
    };
    const Case cases[] = {
        { 20, true, true, 1 },
        { 22, true, false, 3 },
        { 12, false, true, 0 },
        { 14, false, false, 1 },
    };
    for (const Case& c : cases) {
        SInt16 index = -1;
        Boolean found = c.font ? FindFontInSummary(c.value, &s, &index) : FindSizeInSummary(c.value, &s, &index);
        EXPECT_EQ(found, c.found) << c.value;
        EXPECT_EQ(index, c.index) << c.value;
    }
    // A count past the list's room answers true without reading the list.
    s.fontCount = 31;
    // Still -1 after the call, so a true answer does not by itself mean that the index is a usable
    // position.
    SInt16 index = -1;
    EXPECT_TRUE(FindFontInSummary(99, &s, &index));
    EXPECT_EQ(index, -1);
}

TEST(FontMenuMap, AppendedItemsKeepMetacharactersAndWholeCharacters)
{
    Str255 title = { 4, 'F', 'o', 'n', 't' };
    MenuRef menu = NewMenu(500, title);
    // In AppendMenu's syntax the semicolon would start a second item, and the other signs would
    // disable it, give it a key or mark it.
    std::string meta = "Bold;(Italic/X!";
    MenuItemIndex item = AppendMenuItemWithText(menu, UInt32(meta.size()),
        reinterpret_cast<const UInt8*>(meta.data()), kCFStringEncodingMacRoman);
    EXPECT_EQ(item, 1);
    EXPECT_EQ(CountMenuItems(menu), 1);
    Str255 got;
    GetMenuItemText(menu, item, got);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got + 1), got[0]), meta);

    // 254 ASCII bytes then a two-byte character: the character would straddle byte 255.
    std::string longName(254, 'a');
    longName += "\xC3\xA9tail";
    item = AppendMenuItemWithText(menu, UInt32(longName.size()), reinterpret_cast<const UInt8*>(longName.data()),
        kCFStringEncodingUTF8);
    EXPECT_EQ(item, 2);
    CFStringRef text = nullptr;
    ASSERT_EQ(CopyMenuItemTextAsCFString(menu, item, &text), noErr);
    // A cut at 255 bytes would keep 0xC3 without its second half, so the text ends one byte
    // earlier, and what follows the character is dropped too.
    EXPECT_EQ(CFStringGetLength(text), 254);
    CFRelease(text);
    TextEncoding encoding = 0;
    ASSERT_EQ(GetMenuItemTextEncoding(menu, item, &encoding), noErr);
    EXPECT_EQ(encoding, kCFStringEncodingUTF8);

    // Bytes that are not UTF-8 still show, as Mac Roman.
    const UInt8 broken[] = { 'A', 0xFF, 'B' };
    item = AppendMenuItemWithText(menu, 3, broken, kCFStringEncodingUTF8);
    ASSERT_EQ(CopyMenuItemTextAsCFString(menu, item, &text), noErr);
    // 0xFF is the caron in Mac Roman, U+02C7, or CB 87 in UTF-8. The literal is split because a B
    // straight after \x87 would be read as another hex digit.
    EXPECT_EQ(lv::cfstring_utf8(text), "A\xCB\x87" "B");
    CFRelease(text);
    DisposeMenu(menu);
}
