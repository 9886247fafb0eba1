// The style library blocks and their 'STYL' resources: sizing and filling the blocks,
// saving exactly count entries in stored byte order, inserting and deleting a style in
// resources, blocks and both menus, and rebuilding a menu from the library.
#include "palettes/StyleLibraryResources.h"

#include "documents/records/ResourceFlippers.h"
#include "model/CurrentObject.h"
#include "platform/cf/CFString.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "shell/LibraryResourceFiles.h"
#include "shell/menus/MenuBar.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRecordRepair.h"
#include "support/ProgramState.h"
#include "platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Makes a record whose name is a Pascal string: a length byte, then the characters without a
// terminator. The name must fit styleName, as nothing here checks its length. The default version
// is the current one, so that an entry needs no upgrade unless a test asks for an older version.
StyleRecord named_style(const char* name, SInt16 version = kCurrentStyleVersion, SInt16 fill = 3)
{
    StyleRecord s {};
    s.styleVersion = version;
    s.styleName[0] = UInt8(std::strlen(name));
    std::memcpy(s.styleName + 1, name, s.styleName[0]);
    s.mainFill = fill;
    s.mainFillThickness = 7;
    s.mainFillTileInfo.tileScale = 100;
    s.mainFillTileInfo.numHorTiles = 1;
    s.mainFillTileInfo.numVertTiles = 1;
    return s;
}

// A library block or resource with the given entries (and no spare).
Handle library_bytes(const std::vector<StyleRecord>& entries)
{
    // One record takes 812 bytes. NewHandleClear zeroes the block, so the header holds nothing but
    // the three counts written next.
    Handle h = NewHandleClear(kStyleLibraryHeaderBytes + Size(entries.size()) * 812);
    const SInt16 n = SInt16(entries.size());
    // The first three 16-bit words of the header all get the entry count.
    std::memcpy(*h, &n, 2);
    std::memcpy(*h + 2, &n, 2);
    std::memcpy(*h + 4, &n, 2);
    for (std::size_t i = 0; i < entries.size(); ++i)
        std::memcpy(*h + kStyleLibraryHeaderBytes + i * 812, &entries[i], 812);
    // The caller owns the handle: it either passes it to AddResource, which makes it the
    // resource's own data, or disposes of it.
    return h;
}

// Gives an item's text as UTF-8. A missing item and an item without text both give an empty
// string. The copied CFString belongs to this function and is released here.
std::string item_text(MenuRef menu, MenuItemIndex item)
{
    CFStringRef s = nullptr;
    if (CopyMenuItemTextAsCFString(menu, item, &s) != noErr || !s)
        return "";
    char buffer[256] {};
    CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8);
    CFRelease(s);
    return buffer;
}

// Makes a menu of `fixed` leading items, which a rebuild must keep, followed by `old` items that
// stand where the library's entries go. The texts are Pascal strings, so the first byte of each
// array is its length.
MenuRef menu_with(MenuID id, int fixed, int old)
{
    const UInt8 title[] = { 1, 'M' };
    MenuRef m = NewMenu(id, title);
    const UInt8 fixedItem[] = { 5, 'f', 'i', 'x', 'e', 'd' };
    const UInt8 oldItem[] = { 3, 'o', 'l', 'd' };
    for (int i = 0; i < fixed; ++i)
        AppendMenu(m, fixedItem);
    for (int i = 0; i < old; ++i)
        AppendMenu(m, oldItem);
    return m;
}

// A library file holding 'STYL' 27000 and 28000 with the given entries, open as the
// style library file, with the two blocks loaded from it as start-up loads them.
class StyleLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // The flippers convert 'STYL' data between memory and stored byte order, so they are
        // installed before a library resource is written or read.
        InstallResourceTypeFlippers();
        // Whatever is looked up in the preferences folder during a test is found in the temporary
        // folder instead of the user's own.
        lv::set_folder_override(kPreferencesFolderType, m_folder.path());
        m_savedRef = gStyleLibraryRefNum;
    }
    void TearDown() override
    {
        // The file is closed here, while m_folder still exists; the folder member is destroyed
        // only after TearDown.
        close_library();
        gStyleLibraryRefNum = m_savedRef;
        // The std::ref wrappers make m refer to the global slots themselves. A plain list would
        // hold copies, and setting m to null would leave the globals pointing at disposed menus.
        for (MenuRef& m : { std::ref(gMenuHandles[kStyleLibraryMenuSlot]), std::ref(gPopupMenus[kStylePopupMenuSlot]) })
            if (m) {
                DisposeMenu(m);
                m = nullptr;
            }
        lv::set_folder_override(kPreferencesFolderType, "");
        lv::test::reset_program_state();
    }
    void make_library(const std::vector<StyleRecord>& entries)
    {
        FSSpec fsSpec = m_folder.fileSpec("Styles.rsrc");
        FSpCreateResFile(&fsSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("rsrc"), 0);
        open_library();
        // Each resource gets its own block from library_bytes, because a handle that has become a
        // resource cannot be added a second time.
        for (ResID id : { kStyleLibraryResID, kParallelStyleLibraryResID }) {
            AddResource(library_bytes(entries), kStyleLibraryResType, id, (const UInt8*)"\0");
            ASSERT_EQ(ResError(), noErr);
        }
        // The added resources are written to disk before load_blocks fetches and releases them.
        UpdateResFile(m_file);
        load_blocks();
    }
    void open_library()
    {
        FSSpec fsSpec = m_folder.fileSpec("Styles.rsrc");
        m_file = FSpOpenResFile(&fsSpec, fsRdWrPerm);
        ASSERT_GE(m_file, 0);
        // Get1Resource and AddResource work on the current resource file only, so the library is
        // made current here. gStyleLibraryRefNum then tells the library code which file is open.
        UseResFile(m_file);
        gStyleLibraryRefNum = m_file;
    }
    void close_library()
    {
        if (m_file > 0)
            CloseResFile(m_file);
        // Resetting the number makes a second call harmless. gStyleLibraryRefNum keeps the closed
        // file's number until open_library or TearDown replaces it.
        m_file = -1;
    }
    // As start-up: both blocks from the two resources, ten spare entries.
    void load_blocks()
    {
        // The old blocks go first, so that what a test reads after a restart can only have come
        // from the file and not from memory.
        lv::reset_style_library_blocks();
        Handle main = Get1Resource(kStyleLibraryResType, kStyleLibraryResID);
        Handle parallel = Get1Resource(kStyleLibraryResType, kParallelStyleLibraryResID);
        ASSERT_TRUE(main && parallel);
        // The entries are copied into the two blocks, which is why both resources can be released
        // right afterwards.
        ASSERT_EQ(EnsureStyleLibraryCapacity(StyleLibraryCount(main), 10, main, parallel), noErr);
        ReleaseResource(main);
        ReleaseResource(parallel);
    }
    // Quits and starts again: the file closed and reopened, the blocks read anew.
    void restart()
    {
        // Changes made only in the blocks are lost here; a test that wants to find them again must
        // call SaveStyleLibraryResources first.
        close_library();
        open_library();
        load_blocks();
    }
    // The size of the resource as the Resource Manager hands it out, or -1 if there is none with
    // this ID.
    Size resource_size(ResID id)
    {
        Handle h = Get1Resource(kStyleLibraryResType, id);
        const Size size = h ? GetHandleSize(h) : -1;
        if (h)
            ReleaseResource(h);
        return size;
    }
    lv::test::TempFolder m_folder;
    SInt16 m_savedRef = -1;
    ResFileRefNum m_file = -1;
};

TEST_F(StyleLibraryTest, SavingWritesExactlyTheEntriesAndOneSpareAndReadsBackTheSameBytes)
{
    make_library({ named_style("Red"), named_style("Green"), named_style("Blue") });
    ASSERT_EQ(StyleLibraryCount(gStyleLibrary), 3);
    // The blocks have room for ten more entries; the resource must not take them.
    ASSERT_GE(GetHandleSize(gStyleLibrary), kStyleLibraryHeaderBytes + 13 * 812);
    // StyleLibraryEntry gives a read-only pointer into the block. The cast changes the entry in
    // memory alone, so the 42 can reach the file only through the save.
    const_cast<StyleRecord*>(StyleLibraryEntry(gStyleLibrary, 1))->mainFillThickness = 42;
    ASSERT_EQ(SaveStyleLibraryResources(), noErr);
    // Three entries and one spare make 4 * 812 = 3248 bytes after the header, although the block
    // has room for thirteen entries.
    EXPECT_EQ(resource_size(kStyleLibraryResID), kStyleLibraryHeaderBytes + 4 * 812);
    EXPECT_EQ(resource_size(kParallelStyleLibraryResID), kStyleLibraryHeaderBytes + 4 * 812);

    // This is a copy and not a pointer, because restart replaces the block the entry lies in.
    const StyleRecord saved = *StyleLibraryEntry(gStyleLibrary, 1);
    restart();
    ASSERT_EQ(StyleLibraryCount(gStyleLibrary), 3);
    EXPECT_EQ(std::memcmp(StyleLibraryEntry(gStyleLibrary, 1), &saved, 812), 0) << "the 812 bytes of an entry";
    EXPECT_EQ(StyleLibraryEntry(gStyleLibrary, 1)->mainFillThickness, 42);
    Handle stored = Get1Resource(kStyleLibraryResType, kStyleLibraryResID);
    ASSERT_TRUE(stored);
    SInt32 mark;
    // The mark sits at offset 18, which is not a multiple of four, so it is copied out bytewise.
    // library_bytes never writes it: finding it here shows that the save did.
    std::memcpy(&mark, *stored + 18, 4);
    EXPECT_EQ(mark, kStyleLibraryMark);
    ReleaseResource(stored);
}

TEST_F(StyleLibraryTest, OlderEntriesAreUpgradedWhenLoadedNotRelabelled)
{
    // A 516-byte-form entry: its extension bytes hold no tiling; upgrading gives the
    // extension its defaults (scale 100, one tile each way) before 2013 is stamped.
    StyleRecord old = named_style("Old", 2000);
    // This also wipes the tiling that named_style filled in, so the scale of 100 and the tile
    // count of 1 found later must come from the upgrade.
    std::memset(reinterpret_cast<UInt8*>(&old) + kOldStyleRecordSize, 0, 812 - kOldStyleRecordSize);
    make_library({ named_style("New"), old });
    const StyleRecord* loaded = StyleLibraryEntry(gStyleLibrary, 1);
    EXPECT_EQ(loaded->styleVersion, kCurrentStyleVersion);
    // The unary plus passes a plain value; the test macro would otherwise bind a reference to the
    // record's field.
    EXPECT_EQ(+loaded->mainFillTileInfo.tileScale, 100);
    EXPECT_EQ(+loaded->mainFillTileInfo.numHorTiles, 1);
    EXPECT_EQ(loaded->mainFill, 3);
}

TEST_F(StyleLibraryTest, InsertingAtTheEndGrowsResourcesBlocksAndBothMenus)
{
    std::vector<StyleRecord> entries;
    for (int i = 0; i < 20; ++i)
        entries.push_back(named_style(("S" + std::to_string(i)).c_str()));
    make_library(entries);
    // Menu items count from 1 and entries from 0. With three fixed items, entry 0 is item 4 of the
    // main menu; with two, it is item 3 of the popup.
    gMenuHandles[kStyleLibraryMenuSlot] = menu_with(136, 3, 0);
    gPopupMenus[kStylePopupMenuSlot] = menu_with(196, 2, 0);
    BuildStyleLibraryMenu(gMenuHandles[kStyleLibraryMenuSlot], kStyleMenuFirstEntryItem);
    BuildStyleLibraryMenu(gPopupMenus[kStylePopupMenuSlot], kStylePopupMenuFirstEntryItem);

    StyleRecord added = named_style("Gold");
    // Index 20 equals the count, which appends. The new entry becomes the current style and
    // appears as item 20 + 4 = 24 in the main menu and 20 + 3 = 23 in the popup.
    ASSERT_TRUE(InsertStyleResourceMenuItem(&added, 20));
    EXPECT_EQ(StyleLibraryCount(gStyleLibrary), 21);
    EXPECT_EQ(StyleLibraryCount(gParallelStyleLibrary), 21);
    EXPECT_EQ(gCurStyleIndex, 20);
    EXPECT_EQ(item_text(gMenuHandles[kStyleLibraryMenuSlot], 24), "Gold");
    EXPECT_EQ(item_text(gPopupMenus[kStylePopupMenuSlot], 23), "Gold");
    EXPECT_EQ(CountMenuItems(gMenuHandles[kStyleLibraryMenuSlot]), 24);

    // Inserting in the middle puts the name on the entry's own item.
    StyleRecord middle = named_style("Mid");
    // Entries from index 2 on move up by one: "S2" goes to index 3 and "Gold" from 20 to 21, which
    // the checks after the restart rely on.
    ASSERT_TRUE(InsertStyleResourceMenuItem(&middle, 2));
    EXPECT_EQ(item_text(gMenuHandles[kStyleLibraryMenuSlot], 2 + kStyleMenuFirstEntryItem), "Mid");
    EXPECT_EQ(item_text(gMenuHandles[kStyleLibraryMenuSlot], 3 + kStyleMenuFirstEntryItem), "S2");
    EXPECT_EQ(item_text(gPopupMenus[kStylePopupMenuSlot], 2 + kStylePopupMenuFirstEntryItem), "Mid");

    ASSERT_EQ(SaveStyleLibraryResources(), noErr);
    // The 22 entries and one spare make 23 records.
    EXPECT_EQ(resource_size(kStyleLibraryResID), kStyleLibraryHeaderBytes + 23 * 812);
    restart();
    ASSERT_EQ(StyleLibraryCount(gStyleLibrary), 22);
    EXPECT_EQ(StyleLibraryEntry(gStyleLibrary, 2)->styleName[1], 'M');
    EXPECT_EQ(StyleLibraryEntry(gStyleLibrary, 21)->styleName[1], 'G');
}

TEST_F(StyleLibraryTest, ADeletedStyleStaysDeletedAfterSaveAndRestart)
{
    make_library({ named_style("A"), named_style("B"), named_style("C") });
    gMenuHandles[kStyleLibraryMenuSlot] = menu_with(136, 3, 0);
    gPopupMenus[kStylePopupMenuSlot] = menu_with(196, 2, 0);
    BuildStyleLibraryMenu(gMenuHandles[kStyleLibraryMenuSlot], kStyleMenuFirstEntryItem);
    BuildStyleLibraryMenu(gPopupMenus[kStylePopupMenuSlot], kStylePopupMenuFirstEntryItem);

    // Deleting "B" moves "C" down to index 1, so its item becomes 5 in the main menu and 4 in the
    // popup.
    ASSERT_TRUE(DeleteStyleResource(1));
    EXPECT_EQ(StyleLibraryCount(gStyleLibrary), 2);
    EXPECT_EQ(StyleLibraryEntry(gStyleLibrary, 1)->styleName[1], 'C');
    EXPECT_EQ(item_text(gMenuHandles[kStyleLibraryMenuSlot], 4), "A");
    EXPECT_EQ(item_text(gMenuHandles[kStyleLibraryMenuSlot], 5), "C");
    EXPECT_EQ(CountMenuItems(gMenuHandles[kStyleLibraryMenuSlot]), 5);
    EXPECT_EQ(item_text(gPopupMenus[kStylePopupMenuSlot], 4), "C");

    // The next save writes the blocks: the deleted entry must not come back.
    ASSERT_EQ(SaveStyleLibraryResources(), noErr);
    restart();
    ASSERT_EQ(StyleLibraryCount(gStyleLibrary), 2);
    EXPECT_EQ(StyleLibraryEntry(gStyleLibrary, 0)->styleName[1], 'A');
    EXPECT_EQ(StyleLibraryEntry(gStyleLibrary, 1)->styleName[1], 'C');
    EXPECT_FALSE(DeleteStyleResource(5)) << "an index past the library deletes nothing";
    EXPECT_EQ(StyleLibraryCount(gStyleLibrary), 2);
}

TEST_F(StyleLibraryTest, BuildingTheMenuAddsOrRemovesItemsToMatchTheLibrary)
{
    struct Case {
        int entries;
        int expectedItems;
    };
    // Each menu starts with 3 fixed and 5 old items, 8 in all. Twelve entries need 15 items, so
    // seven are added; two entries need 5, so three are removed.
    for (const Case c : { Case { 12, 15 }, Case { 2, 5 } }) {
        std::vector<StyleRecord> entries;
        for (int i = 0; i < c.entries; ++i)
            entries.push_back(named_style(i == 1 ? "" : ("E" + std::to_string(i)).c_str()));
        // Without this reset the second round would start with the first round's larger blocks.
        lv::reset_style_library_blocks();
        Handle source = library_bytes(entries);
        ASSERT_EQ(EnsureStyleLibraryCapacity(SInt16(c.entries), 10, source, nullptr), noErr);
        DisposeHandle(source);
        MenuRef menu = menu_with(136, 3, 5);
        BuildStyleLibraryMenu(menu, 4);
        EXPECT_EQ(CountMenuItems(menu), c.expectedItems) << c.entries;
        EXPECT_EQ(item_text(menu, 3), "fixed");
        EXPECT_EQ(item_text(menu, 4), "E0");
        // The number shown counts from 1, so the nameless entry at index 1 reads "2".
        EXPECT_EQ(item_text(menu, 5), "2") << "an empty name shows the entry's number";
        DisposeMenu(menu);
    }
}

TEST_F(StyleLibraryTest, EnsuringCapacityKeepsEntriesAndFailsCleanlyWithoutMemory)
{
    Handle source = library_bytes({ named_style("One"), named_style("Two") });
    // Two entries and one spare give a capacity of three. The same source may fill both blocks.
    ASSERT_EQ(EnsureStyleLibraryCapacity(2, 1, source, source), noErr);
    EXPECT_EQ(StyleLibraryCount(gStyleLibrary), 2);
    // Room for the new count already: the block is kept.
    ASSERT_EQ(EnsureStyleLibraryCapacity(2, 30, nullptr, nullptr), noErr);
    // The spare count matters only when a block has to grow: two entries fit in three places, so
    // the 30 asked for are not added.
    EXPECT_EQ(GetHandleSize(gStyleLibrary), kStyleLibraryHeaderBytes + 3 * 812);
    // Growing past the capacity without a source keeps the old entries.
    ASSERT_EQ(EnsureStyleLibraryCapacity(3, 30, nullptr, nullptr), noErr);
    // Three entries and 30 spare ones make 33 places. The count rises to 3 as well, while "One"
    // and "Two" survive in both blocks.
    EXPECT_GE(GetHandleSize(gStyleLibrary), kStyleLibraryHeaderBytes + 33 * 812);
    EXPECT_EQ(StyleLibraryCount(gStyleLibrary), 3);
    EXPECT_EQ(StyleLibraryEntry(gStyleLibrary, 1)->styleName[1], 'T');
    EXPECT_EQ(StyleLibraryEntry(gParallelStyleLibrary, 0)->styleName[1], 'O');
    // A source holding fewer entries than asked for gives cleared entries, never a read
    // past its end.
    ASSERT_EQ(EnsureStyleLibraryCapacity(5, 0, source, nullptr), noErr);
    // The source holds two entries and five are asked for, so the last one, index 4, has a name of
    // length 0.
    EXPECT_EQ(StyleLibraryEntry(gStyleLibrary, 4)->styleName[0], 0);
    DisposeHandle(source);
}

}
