/*
 * Checks how fill series, swatch colours and distortion records get from a library resource file
 * into a text object's style and the globals behind the controls. The fixture makes an empty
 * library in a temporary folder, points gLibraryRefNum6 at it and supplies one zeroed
 * TextObjectData. Tests add records first, then call the code under test, then read the results
 * from that content record or from globals such as gCurrentFillSeries, gFillSeriesMenuItem and
 * gDistortionSettings. Because these globals are shared by the whole process, program state is
 * reset before and after each fixture test. The last test does without the fixture and reads the
 * installed fill library instead.
 */
#include "cocoa/text/DistortionSettings.h"
#include "documents/records/DistortionLibrary.h"
#include "styles/FillSeriesStyles.h"

#include "model/ObjectRecords.h"
#include "shell/LibraryResourceFiles.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/DocumentColorList.h"
#include "styles/FillSeriesSettings.h"
#include "support/ProgramState.h"
#include "platform/files/TempFolder.h"
#include "documents/records/RecordServices.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A fill and distortion library file open as the program's, and one text content record.
class FillSeries : public ::testing::Test {
protected:
    // The reset comes before the two saves, so TearDown puts back values of the reset state and
    // not leftovers of an earlier test. The resource file has to be created before it can be
    // opened, and only a valid reference number reaches gLibraryRefNum6.
    void SetUp() override
    {
        lv::test::reset_program_state();
        m_savedRef = gLibraryRefNum6;
        m_savedResFile = CurResFile();
        FSSpec fsSpec = m_folder.fileSpec("Effects.rsrc");
        FSpCreateResFile(&fsSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("rsrc"), 0);
        m_file = FSpOpenResFile(&fsSpec, fsRdWrPerm);
        ASSERT_GE(m_file, 0);
        gLibraryRefNum6 = m_file;
        m_content = NewHandleClear(Size(sizeof(TextObjectData)));
    }
    // Closes the library before gLibraryRefNum6 and the current resource file are put back, so
    // that neither is left naming a closed file.
    void TearDown() override
    {
        DisposeHandle(m_content);
        CloseResFile(m_file);
        UseResFile(m_savedResFile);
        gLibraryRefNum6 = m_savedRef;
        lv::test::reset_program_state();
    }
    // Stores the record as a 'filS' resource whose ID is the series type, which is how
    // ApplyFillSeriesToStyle finds it by type. The previous resource file is current again
    // afterwards.
    void add_series(SInt16 type, const FillSeriesRecord& record)
    {
        UseResFile(m_file);
        Handle h = NewHandle(Size(sizeof record));
        std::memcpy(*h, &record, sizeof record);
        // An empty Pascal string: the length byte alone.
        const unsigned char noName[1] = {0};
        AddResource(h, FOUR_CHAR_CODE("filS"), type, noName);
        ASSERT_EQ(ResError(), noErr);
        WriteResource(h);
        // After AddResource the handle belongs to the resource file, so it is released and not
        // disposed of. WriteResource has to come first, or the release would drop the data before
        // it reached the file.
        ReleaseResource(h);
        UseResFile(m_savedResFile);
    }
    // Writes a two-byte frame count followed by 16 zeroed bytes a frame, so 3 frames take 50
    // bytes. A negative count is stored as given but adds no frame data. The library stays the
    // current resource file until TearDown.
    void add_wacky(SInt16 id, SInt16 frames)
    {
        UseResFile(m_file);
        Handle h = NewHandleClear(2 + 16 * std::max<SInt16>(frames, 0));
        std::memcpy(*h, &frames, 2);
        const unsigned char noName[1] = {0};
        AddResource(h, FOUR_CHAR_CODE("WaCk"), id, noName);
        WriteResource(h);
        ReleaseResource(h);
    }
    // Dereferences the handle anew on each call, because a handle's block may move when memory is
    // allocated. Don't keep the reference across calls that may allocate.
    TextObjectData& text() { return *reinterpret_cast<TextObjectData*>(*m_content); }

    // Outlives the open library file, which TearDown closes before the fixture's members are
    // destroyed.
    lv::test::TempFolder m_folder;
    ResFileRefNum m_file = -1;
    SInt16 m_savedRef = -1;
    ResFileRefNum m_savedResFile = -1;
    Handle m_content = nullptr;
};

TEST_F(FillSeries, ColourSeriesIsCachedInTheTextAndRebuiltFromIt)
{
    FillSeriesRecord record {};
    record.seriesType = 2;
    // Packs two values into one word: 5 above bit 10 and 300 in the low ten bits, 5420 in all.
    // They come back below as offset 5 and start position 300.
    record.placement = UInt16((5 << 10) | 300);
    record.flags6 = 0;
    record.swatchCount = 17; // only the low 4 bits count
    for (int i = 0; i < kFillSeriesSwatches; ++i) {
        record.entries[i].index = UInt8(10 + i);
        record.entries[i].flags = i == 3 ? kFillSeriesColorListFlag : 0;
    }
    add_series(2, record);

    ASSERT_TRUE(ApplyFillSeriesToStyle(m_content, 2));
    const StyleRecord& style = text().style;
    EXPECT_TRUE(style.useFillSeriesSpec());
    EXPECT_EQ(style.mainFillTextureType.fillKind(), 1u);
    EXPECT_EQ(style.fillSeriesType, 2);
    EXPECT_EQ(style.fillSeriesOffset(), 5u);
    EXPECT_EQ(style.fillSeriesStartPos(), 300u);
    EXPECT_EQ(style.fillSeriesRepeat(), 0u);
    EXPECT_EQ(text().fillSeriesCount(), 1u);
    // Entry 14 was given index 10 + 14.
    EXPECT_EQ(text().fillSeriesEntry(14), 24);
    // The colour list flags are packed one bit per swatch, from bit 14 downwards. Only swatch 3
    // has its flag set, which gives 0x4000 >> 3 = 0x0800. The mask leaves the top bit out of the
    // comparison.
    EXPECT_EQ(text().textFlags & 0x7FFF, 0x4000 >> 3);
    ASSERT_TRUE(gCurrentFillSeries);

    RebuildFillSeriesFromText(m_content);
    ASSERT_TRUE(gCurrentFillSeries);
    const auto& rebuilt = *reinterpret_cast<const FillSeriesRecord*>(*gCurrentFillSeries);
    EXPECT_EQ(rebuilt.seriesType, 2);
    EXPECT_EQ(rebuilt.placement, record.placement);
    // The text kept only the low 4 bits of the count, 17 & 15 = 1, so the rebuilt record can't
    // return the 17.
    EXPECT_EQ(rebuilt.swatchCount, 1);
    EXPECT_EQ(rebuilt.entries[3].flags, kFillSeriesColorListFlag);
    EXPECT_EQ(rebuilt.entries[4].index, 14);

    SyncFillSeriesControls();
    EXPECT_EQ(gFillSeriesMenuItem, 3);
    EXPECT_EQ(gFillSeriesSwatchCount, 1);
    EXPECT_EQ(gCurrentStyleSettings.fillSeriesOffset, 5);
}

TEST_F(FillSeries, ImageSeriesKeepsTheLowByteOfItsIds)
{
    FillSeriesRecord record {};
    record.seriesType = 5;
    record.swatchCount = 2;
    record.entries[0].imageID = 300;
    record.entries[0].flags = kFillSeriesAppImageFlag;
    add_series(5, record);
    ASSERT_TRUE(ApplyFillSeriesToStyle(m_content, 5));
    // The text holds one byte per entry: 300 - 256 = 44. The rebuilt record therefore has 44 too,
    // not 300.
    EXPECT_EQ(text().fillSeriesEntry(0), 44);
    EXPECT_EQ(text().textFlags & 0x4000, 0x4000);
    RebuildFillSeriesFromText(m_content);
    EXPECT_EQ(reinterpret_cast<const FillSeriesRecord*>(*gCurrentFillSeries)->entries[0].imageID, 44);
}

TEST_F(FillSeries, MissingOrShortSeriesLeavesTheCacheAlone)
{
    text().fillSeriesEntry(0) = 99;
    text().setFillSeriesCount(3);
    // The library is still empty here, yet the call succeeds: a missing record isn't an error, and
    // the entry and count set above must survive it.
    ASSERT_TRUE(ApplyFillSeriesToStyle(m_content, 2));
    EXPECT_EQ(gCurrentFillSeries, nullptr);
    EXPECT_EQ(text().fillSeriesEntry(0), 99);
    EXPECT_EQ(text().fillSeriesCount(), 3u);
    EXPECT_EQ(text().style.fillSeriesRepeat(), 1u);

    // A damaged library record shorter than its swatches is no series.
    UseResFile(m_file);
    Handle h = NewHandleClear(40);
    const unsigned char noName[1] = {0};
    AddResource(h, FOUR_CHAR_CODE("filS"), 3, noName);
    WriteResource(h);
    ReleaseResource(h);
    ASSERT_TRUE(ApplyFillSeriesToStyle(m_content, 3));
    EXPECT_EQ(gCurrentFillSeries, nullptr);
    EXPECT_EQ(text().fillSeriesEntry(0), 99);

    // 100 bytes can't hold a TextObjectData, so the content is refused, unlike a missing series.
    Handle tooSmall = NewHandleClear(100);
    EXPECT_FALSE(ApplyFillSeriesToStyle(tooSmall, 2));
    DisposeHandle(tooSmall);
}

// Types 1 to 6 map to the item one higher. Zero and negative types fall back to item 1, and type
// 7, past the end, to item 2.
TEST_F(FillSeries, MenuItemsOfSeriesTypes)
{
    const struct {
        SInt16 type;
        SInt16 item;
    } cases[] = {{0, 1}, {-4, 1}, {1, 2}, {2, 3}, {6, 7}, {7, 2}};
    for (auto c : cases) {
        gCurrentStyleSettings.fillSeriesType = c.type;
        SyncFillSeriesControls();
        EXPECT_EQ(gFillSeriesMenuItem, c.item) << c.type;
    }
}

TEST_F(FillSeries, SwatchColourFollowsTheColourModel)
{
    ColorListHandle saved = gColorList;
    auto list = ColorListHandle(NewHandleClear(Size(ColorListSize(2))));
    (*list)->count = 2;
    (*list)->entries[1].set_colorModel(kColorModelCMYK);
    (*list)->entries[1].components[3] = 40000;
    gColorList = list;
    RGBColor rgb {};
    // Index 7 is held to entry 1, whose only ink is a black of 40000, so each channel becomes
    // 65535 - 40000 = 25535.
    RefreshFillSeriesSwatchColor(&rgb, 7, true); // beyond the list: its last entry
    EXPECT_EQ(rgb.red, 25535);
    EXPECT_EQ(rgb.green, 25535);
    EXPECT_EQ(rgb.blue, 25535);
    EXPECT_EQ(gCurrentSwatchColor.red, 25535);
    // The global gets its old list back before this one is disposed of, so it never refers to
    // freed memory.
    gColorList = saved;
    DisposeHandle(list);

    // Without a palette table the slot keeps its colour.
    rgb = {1, 2, 3};
    RefreshFillSeriesSwatchColor(&rgb, 4, false);
    EXPECT_EQ(rgb.green, 2);
}

TEST_F(FillSeries, DistortionSettingsOfAnObject)
{
    add_wacky(1003, 3);
    auto object = ObjectRecHandle(NewHandleClear(Size(sizeof(ObjectRec))));
    (*object)->zqExtraInfo.staticWackyResID = 1003;
    (*object)->zqExtraInfo.wackyLevelSetting = 40;
    (*object)->zqExtraInfo.wackyOffsetSetting = 7;
    // The menu item is the record ID less 999, so 1003 gives 4. The phase is the offset wrapped by
    // the frame count: 7 mod 3 = 1. With the single frame assumed for a missing record, it is 7
    // mod 1 = 0.
    LoadWackySettingsFromObject(object);
    EXPECT_EQ(gDistortionSettings.menuItem, 4);
    EXPECT_EQ(gDistortionSettings.frameCount, 3);
    EXPECT_EQ(gDistortionSettings.phase, 1);
    EXPECT_EQ(gDistortionSettings.level, 40);

    // A missing record counts as one frame.
    (*object)->zqExtraInfo.staticWackyResID = 1500;
    LoadWackySettingsFromObject(object);
    EXPECT_EQ(gDistortionSettings.menuItem, 501);
    EXPECT_EQ(gDistortionSettings.frameCount, 1);
    EXPECT_EQ(gDistortionSettings.phase, 0);
    DisposeHandle(object);

    // A null object selects the first menu item.
    LoadWackySettingsFromObject(ObjectRecHandle());
    EXPECT_EQ(gDistortionSettings.menuItem, 1);
}

// The fill library the program installs holds the Text menu's letter shapes, 'WaCk' 1001
// to 1008: each at least one frame, every frame there, and each moving some corner by no
// more than half the point size at level 100, so a chosen shape moves the letters.
TEST(ShippedLetterShapes, EveryLetterShapeOfTheMenuIsInTheInstalledLibrary)
{
    InstallResourceTypeFlippers();
    const std::string path
        = LV_BUILD_DIR "/share/lettrovane/For Library App Support Folder/Lettrovane Library/Fill Library";
    FSRef ref {};
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr) << path;
    const SInt16 saved = CurResFile();
    const ResFileRefNum file = FSOpenResFile(&ref, fsRdPerm);
    ASSERT_GE(file, 0);
    UseResFile(file);
    for (SInt16 id = 1001; id <= 1008; ++id) {
        SCOPED_TRACE(testing::Message() << "'WaCk' " << id);
        // Get1Resource searches the current file only, so a record with the same ID in another
        // open file can't stand in for one missing here.
        Handle record = Get1Resource(FOUR_CHAR_CODE("WaCk"), id);
        ASSERT_TRUE(record);
        SInt16 count = 0;
        std::memcpy(&count, *record, sizeof count);
        EXPECT_GE(count, 1);
        EXPECT_EQ(CountDistortionRecordFrames(record), count) << "every frame announced is there";
        int moved = 0;
        for (SInt32 f = 0; f < CountDistortionRecordFrames(record); ++f) {
            SInt16 values[8];
            // Frames follow the two-byte count, 16 bytes each, so frame 1 starts at byte 18. Each
            // holds eight signed 16-bit values.
            std::memcpy(values, *record + 2 + 16 * f, sizeof values);
            for (SInt16 v : values) {
                EXPECT_LE(std::abs(int(v)), 1000);
                moved += v != 0;
            }
        }
        EXPECT_GT(moved, 0) << "the shape moves the letters";
        ReleaseResource(record);
    }
    CloseResFile(file);
    UseResFile(saved);
}

} // namespace
