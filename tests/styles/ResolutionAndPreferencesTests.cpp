// The resolution popup's items and the preferences record written as 'PRFS' 257.
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "foundation/PreferencesRecord.h"
#include "styles/ResolutionAndPreferences.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ResolutionMenuTest, ItemsAndResolutionsMapBothWays)
{
    const SInt32 dpi[] = { 72, 75, 144, 150, 216, 225, 288, 300, 360, 375, 400, 600, 1200 };
    // Menu items count from 1 and the array from 0, so item 3 pairs with dpi[2], which is 144.
    for (SInt16 item = 1; item <= 13; ++item) {
        EXPECT_EQ(MenuItemToResolution(item), dpi[item - 1]);
        EXPECT_EQ(ResolutionToMenuItem(dpi[item - 1]), item);
    }
    // A resolution that is not in the list selects item 1, and an item outside 1 to 13 reads as
    // 72, so both lookups fall back to the same entry.
    EXPECT_EQ(ResolutionToMenuItem(100), 1);
    EXPECT_EQ(ResolutionToMenuItem(-5), 1);
    EXPECT_EQ(MenuItemToResolution(14), 72);
    EXPECT_EQ(MenuItemToResolution(0), 72);
}

TEST(PreferencesRecordTest, SavingFoldsTheSettingsInAndLeavesOneResource)
{
    lv::test::TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("prefs");
    FSpCreateResFile(&fileSpec, FOUR_CHAR_CODE("ZQXP"), FOUR_CHAR_CODE("pref"), 0);
    const ResFileRefNum file = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    ASSERT_NE(file, kResFileNotOpened);
    // The 0xAB fill makes untouched bytes recognisable, and the junk signature shows that the
    // write puts its own in.
    std::memset(gPreferencesRecord, 0xAB, sizeof gPreferencesRecord);
    std::memcpy(gPreferencesRecord + 12, "junk", 4);
    gSavePanelFormatChoice = 3;
    gSavePanelOptionBox = 1;
    gStartupFlagHigh = 1;
    gStartupFlagLow = 0;
    gDocumentFileOption = 0;

    ASSERT_EQ(WritePreferencesRecordResource(), noErr);
    // The second write must replace the first resource, not add another beside it.
    ASSERT_EQ(WritePreferencesRecordResource(), noErr);
    EXPECT_EQ(Count1Resources(kPreferencesResourceType), 1);
    Handle stored = Get1Resource(kPreferencesResourceType, kPreferencesResourceID);
    ASSERT_TRUE(stored);
    ASSERT_EQ(GetHandleSize(stored), Size(kPreferencesRecordBytes));
    EXPECT_EQ(std::memcmp(*stored, gPreferencesRecord, kPreferencesRecordBytes), 0);
    OSType signature;
    std::memcpy(&signature, gPreferencesRecord + 12, 4);
    EXPECT_EQ(signature, FOUR_CHAR_CODE("ZQX2"));
    SInt32 version;
    std::memcpy(&version, gPreferencesRecord + 90, 4);
    EXPECT_EQ(version, 822);
    UInt16 w;
    std::memcpy(&w, gPreferencesRecord + 32, 2);
    // The format choice takes the top three bits and the option box bit 12, while the low twelve
    // bits keep the fill: 0x6000 + 0x1000 + 0x0BAB = 0x7BAB.
    EXPECT_EQ(w, UInt16(3 << 13 | 1 << 12 | (0xABAB & 0x0FFF)));
    std::memcpy(&w, gPreferencesRecord + 34, 2);
    // The fill had both low bits set, so 2 means the high flag was stored and the low one cleared.
    EXPECT_EQ(w & 3, 2);
    std::memcpy(&w, gPreferencesRecord + 18, 2);
    EXPECT_EQ(w & 1, 0);
    EXPECT_EQ(gPreferencesRecord[0], 0xAB) << "the shell's bytes are carried unchanged";
    CloseResFile(file);
}
