// The preferences file: made from the defaults on a first start, read and written part by
// part, replaced when its record is of an older format, and set aside (never lost, never
// a crash) when it cannot be read.
#include "ShellTestSupport.h"

#include "platform/files/Resources.h"
#include "shell/prefs/PreferencesFile.h"
#include "documents/records/ResourceFlippers.h"
#include "foundation/PreferencesRecord.h"
#include "shell/pageview/Rulers.h"
#include "shell/startup/StartupSequence.h"
#include "styles/PatternTables.h"
#include "platform/core/PascalStrings.h"
#include "render/RectUtilities.h"
#include "styles/DocumentColorList.h"
#include "tools/OptionsDialog.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Looks at the preferences from both sides: gPreferencesRecord is what the program holds in
// memory, while file_has and read_all show what is on disk. Tests clear or change the memory side
// before a read, so that a value found afterwards must have come from the file or the defaults.
struct PreferencesFileTest : lv::test::ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        // As start-up does first: the program's resource types are stored big-endian.
        InstallResourceTypeFlippers();
    }
    std::string file_path() const { return preferences_folder() + "/Lettrovane Preferences"; }
    // The resources are kept in a sidecar beside the file, so this is the path a test writes to
    // when it damages them.
    std::string fork_path() const { return lv::sidecar_path(file_path()); }
    // Takes two bytes in the host's order. The record is a plain byte array, so memcpy is used in
    // place of a cast that would need an aligned offset.
    static UInt16 word(std::size_t at)
    {
        UInt16 w;
        std::memcpy(&w, gPreferencesRecord + at, 2);
        return w;
    }
    // The format tag fills bytes 12 to 15 of the record; a tag other than kPreferencesTag marks an
    // older format.
    static OSType tag()
    {
        OSType t;
        std::memcpy(&t, gPreferencesRecord + 12, 4);
        return t;
    }
    // Whether the file holds the resource (opened read-only, closed again).
    bool file_has(ResType type, ResID id) const
    {
        FSSpec fileSpec;
        EXPECT_EQ(lv::preferences_file_spec(&fileSpec), noErr);
        ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdPerm);
        if (ref == kResFileNotOpened)
            return false;
        const SInt16 saved = CurResFile();
        UseResFile(ref);
        // Get1Resource searches the current resource file alone. Get1Resource is used because a
        // plain GetResource would also find a resource of the same type and ID in another open
        // file, such as the program's own.
        Handle h = Get1Resource(type, id);
        const bool found = h != nullptr;
        if (h)
            ReleaseResource(h);
        UseResFile(saved);
        CloseResFile(ref);
        return found;
    }
    // Binary mode keeps the bytes as stored. A path that cannot be opened gives an empty string.
    static std::string read_all(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(PreferencesFileTest, FirstStartMakesTheFileFromTheDefaultsOnce)
{
    // The test means something only if no file exists yet, as the defaults are written when the
    // file is made.
    ASSERT_FALSE(std::filesystem::exists(file_path()));
    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::reading(true, true, true, true)), noErr);
    ASSERT_TRUE(std::filesystem::exists(file_path()));
    EXPECT_EQ(gPreferencesFileCreated, 0) << "only the call that made the file writes the defaults";
    EXPECT_EQ(tag(), kPreferencesTag);
    EXPECT_EQ(gPreferencesRecord[1], 36) << "the program's own record";
    EXPECT_EQ(word(42), 1500) << "the halftone defaults were applied (the cyan angle)";
    // All these resources must come from the one call above, so a start that asked for every part
    // leaves a complete file.
    for (auto [type, id] : { std::pair { FOUR_CHAR_CODE("PRFS"), ResID(257) }, { FOUR_CHAR_CODE("docX"), ResID(257) },
             { FOUR_CHAR_CODE("CUCL"), kPreferencesColorListID }, { FOUR_CHAR_CODE("STR "), ResID(1000) },
             { FOUR_CHAR_CODE("PAT#"), ResID(100) }, { FOUR_CHAR_CODE("PAT#"), ResID(103) } })
        EXPECT_TRUE(file_has(type, id)) << type << " " << id;
    EXPECT_EQ(lv::pstring_to_std(gDefaultWebLink), "https://www.example.com/");
    // The program's own colour list: named colours, the process inks among them.
    ASSERT_GE(ColorListCount(gColorList), 20);
    EXPECT_EQ(lv::pstring_to_std((*gColorList)->entries[0].colorName), "Black");
    FSSpec fileSpec;
    ASSERT_EQ(lv::preferences_file_spec(&fileSpec), noErr);
    FInfo info {};
    ASSERT_EQ(FSpGetFInfo(&fileSpec, &info), noErr);
    EXPECT_EQ(info.fdType, kPreferencesFileType);
    EXPECT_EQ(info.fdCreator, kPreferencesCreator);

    // Settings saved and read back are kept: a later call never applies the defaults again.
    gPreferencesRecord[2] = 2;
    // These bytes read as 7 or 1792 depending on the host's byte order. The expected value is
    // therefore taken back through word(), and either number differs from the default 1500.
    std::memcpy(gPreferencesRecord + 42, "\x07\x00", 2);
    const UInt16 changed = word(42);
    // The first flag selects the settings record. It is saved alone and the memory zeroed, so the
    // values checked after the next read can only come from the file. Had that call applied the
    // defaults, word(42) would be 1500 again.
    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::writing(true, false, false, false)), noErr);
    std::memset(gPreferencesRecord, 0, sizeof gPreferencesRecord);
    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::reading(true, true, false, false)), noErr);
    EXPECT_EQ(gPreferencesRecord[2], 2);
    EXPECT_EQ(word(42), changed);
    // The unit is taken from byte 2 of the record in memory, so no file access is needed between
    // changing the byte and loading it.
    LoadMeasurementUnit();
    EXPECT_EQ(gMeasurementUnit, 2);
    gPreferencesRecord[2] = 9;
    LoadMeasurementUnit();
    EXPECT_EQ(gMeasurementUnit, 0) << "an unknown unit reads as inches";
}

// Each case plants an empty file with an unreadable sidecar and opens the preferences as usual.
// The call has to succeed, leave the defaults in memory, move file and sidecar aside together, and
// make a new file under the old name.
TEST_F(PreferencesFileTest, DamagedFileIsSetAsideAndTheDefaultsAreUsed)
{
    struct Case {
        const char* name;
        std::string fork;
    };
    // The length 16 is given because the text begins with a zero byte: built from a plain C
    // string, it would come out empty and repeat the last case.
    const Case cases[] = {
        { "garbage", std::string(300, '\x5A') },
        { "truncated map", std::string("\x00\x00\x01\x00\x00\x00\x01\x20\x00\x00\x00\x00\x00\x00\x00\x1E", 16) },
        { "empty", std::string() },
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // The name of the set-aside file is the same in every case, so the folder is emptied
        // first; otherwise a file kept by an earlier case would satisfy the check.
        std::filesystem::remove_all(preferences_folder(), ec);
        std::filesystem::create_directories(preferences_folder());
        { std::ofstream(file_path(), std::ios::binary); }
        { std::ofstream(fork_path(), std::ios::binary) << c.fork; }
        // With the record zeroed, the right tag afterwards proves that this call filled it.
        std::memset(gPreferencesRecord, 0, sizeof gPreferencesRecord);
        EXPECT_EQ(OpenPreferencesFile(PreferenceParts::reading(true, true, false, false)), noErr) << c.name;
        EXPECT_EQ(tag(), kPreferencesTag) << c.name << ": the defaults are in effect";
        const std::string aside = preferences_folder() + "/Lettrovane Preferences (damaged)";
        EXPECT_TRUE(std::filesystem::exists(aside)) << c.name << ": the damaged file is kept";
        EXPECT_EQ(read_all(lv::sidecar_path(aside)), c.fork) << c.name << ": with its bytes";
        EXPECT_TRUE(file_has(FOUR_CHAR_CODE("PRFS"), 257)) << c.name << ": a new file in its place";
    }
}

// Plants a record with a foreign tag by writing the resource directly, past OpenPreferencesFile,
// and then opens the file twice: once without the record part and once with it. Only the second
// may look at the tag and replace the record.
TEST_F(PreferencesFileTest, OlderRecordIsReplacedOnlyWhenTheRecordIsRead)
{
    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::reading(true, false, false, false)), noErr);
    // An older program's record: another tag and a setting of its own.
    const OSType old = FOUR_CHAR_CODE("ZQX1");
    std::memcpy(gPreferencesRecord + 12, &old, 4);
    // 99 marks the old record: the program's own has 36 in this byte, so the two cannot be
    // confused.
    gPreferencesRecord[1] = 99;
    FSSpec fileSpec;
    ASSERT_EQ(lv::preferences_file_spec(&fileSpec), noErr);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    ASSERT_NE(ref, kResFileNotOpened);
    const SInt16 saved = CurResFile();
    UseResFile(ref);
    Handle h = Get1Resource(FOUR_CHAR_CODE("PRFS"), 257);
    ASSERT_TRUE(h);
    std::memcpy(*h, gPreferencesRecord, kPreferencesRecordBytes);
    // WriteResource writes only a resource that has been marked as changed, so without this call
    // the old record would never reach the file.
    ChangedResource(h);
    WriteResource(h);
    UseResFile(saved);
    CloseResFile(ref);

    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::reading(false, true, false, false)), noErr);
    EXPECT_EQ(gPreferencesRecord[1], 99) << "without the record part the file is left as it is";
    // The planted record is still in the file, as the call before left it alone. This one reads
    // it, finds the old tag and makes the record again.
    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::reading(true, false, false, false)), noErr);
    EXPECT_EQ(tag(), kPreferencesTag);
    EXPECT_EQ(gPreferencesRecord[1], 36) << "made again from the defaults";
}

TEST_F(PreferencesFileTest, StartUpWithAnEmptyFolderMakesThePreferences)
{
    // Nothing here opens the preferences directly; the start-up sequence has to do it by itself.
    RunStartupSequence();
    EXPECT_TRUE(std::filesystem::exists(file_path()));
    EXPECT_EQ(tag(), kPreferencesTag);
}

// Checks the factory patterns first, then changes one pattern and the link, saves them, wipes both
// in memory and reads them back.
TEST_F(PreferencesFileTest, TheWebLinkAndPatternListsAreTheUsersOnceSaved)
{
    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::reading(true, true, false, true)), noErr);
    ASSERT_TRUE(gPatternTable);
    // A pattern is 8 by 8 bits and CountClearPatternBits counts the zeros, so 64 is white and 0 is
    // solid. On the grey ramp the count falls as the pattern darkens, which is why entry 2 has
    // more than entry 40.
    EXPECT_FALSE(PatternTablesDiffer()) << "a first start has the factory patterns";
    // White, solid, the grey ramp (darkness grows), then the user lists.
    EXPECT_EQ(CountClearPatternBits(&gPatternTable[0]), 64);
    EXPECT_EQ(CountClearPatternBits(&gPatternTable[1]), 0);
    EXPECT_GT(CountClearPatternBits(&gPatternTable[2]), CountClearPatternBits(&gPatternTable[40]));
    for (int i = kUserPatternFirstEntry; i < kPatternTableEntries; ++i)
        EXPECT_LT(CountClearPatternBits(&gPatternTable[i]), 64) << "user pattern " << i << " is not empty";

    // Edited and saved, both the pattern and the link come back from the file.
    std::memset(gPatternTable[kUserPatternFirstEntry + 5].pat, 0x5A, 8);
    EXPECT_TRUE(PatternTablesDiffer());
    lv::set_pstring(gDefaultWebLink, "https://example.org/mine");
    PreferenceParts save = PreferenceParts::writing(true, false, false, true);
    ASSERT_EQ(OpenPreferencesFile(save), noErr);
    // Both are emptied in memory, the link by setting its Pascal length byte to 0, so that what is
    // found after the read comes from the file.
    std::memset(gPatternTable[kUserPatternFirstEntry + 5].pat, 0, 8);
    gDefaultWebLink[0] = 0;
    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::reading(true, false, false, true)), noErr);
    EXPECT_EQ(gPatternTable[kUserPatternFirstEntry + 5].pat[3], 0x5A);
    EXPECT_EQ(lv::pstring_to_std(gDefaultWebLink), "https://example.org/mine");
    Str255 factory;
    // With true the built-in link is returned although the user's own is in effect, so saving a
    // link does not lose the original.
    GetDefaultWebLink(factory, true);
    EXPECT_EQ(lv::pstring_to_std(factory), "https://www.example.com/");
}

// The long arrays differ at index 2, so a count of 2 is equal and 3 is not; the short ones differ
// at index 1. A count of zero or less must return before the pointers are used, as they are null
// here.
TEST(PatternTables, ArrayComparisonsStopAtTheFirstDifferenceAndTakeNothingAsEqual)
{
    const SInt32 a[] = { 1, 2, 3 }, b[] = { 1, 2, 4 };
    const SInt16 c[] = { -1, 5 }, d[] = { -1, 6 };
    EXPECT_TRUE(EqualLongArrays(a, b, 2));
    EXPECT_FALSE(EqualLongArrays(a, b, 3));
    EXPECT_TRUE(EqualLongArrays(nullptr, nullptr, 0));
    EXPECT_TRUE(EqualLongArrays(nullptr, nullptr, -4));
    EXPECT_TRUE(EqualShortArrays(c, d, 1));
    EXPECT_FALSE(EqualShortArrays(c, d, 2));
    EXPECT_TRUE(EqualShortArrays(nullptr, nullptr, -1));
}

}
