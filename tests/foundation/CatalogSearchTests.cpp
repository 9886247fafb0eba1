/*
 * Tests searching a folder tree by name, type and creator, including resumed searches and rejected
 * requests. The fixture builds a real temporary tree and makes it the search root, so matches come
 * from actual files and their Finder information. A search begins with its start flag true and
 * continues with it false, keeping its position between calls; eofErr marks the end and can
 * accompany final matches. The last test covers the sizing of the search buffer separately.
 */
#include "foundation/files/CatalogSearch.h"

#include "platform/core/Memory.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Files.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

class CatalogSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // mkdtemp replaces the six X characters in place, so the template must be a writable
        // string.
        std::string tmpl = (fs::temp_directory_path() / "lv-search-XXXXXX").string();
        m_dir = ::mkdtemp(tmpl.data());
        lv::set_catalog_search_root(m_dir);
        // These are five TEXT files. Four have "report" in the name, in mixed case and at
        // different depths; "two/Other" matches by type alone.
        for (const char* name : {"Alpha Report", "one/Report Two", "one/deep/Report", "two/Other", "two/report.txt"})
            make_file(name, FOUR_CHAR_CODE("TEXT"), FOUR_CHAR_CODE("ZQLX"));
        make_file("one/Tool", FOUR_CHAR_CODE("APPL"), FOUR_CHAR_CODE("TOOL"));
        fs::create_directories(m_dir + "/Report Folder");
    }
    void TearDown() override
    {
        // The search state is dropped before its tree disappears. The error_code overload keeps a
        // failed removal from throwing out of the teardown.
        lv::reset_catalog_search();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    void make_file(const std::string& name, OSType type, OSType creator)
    {
        const std::string path = m_dir + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << name;
        FSSpec s {};
        ASSERT_EQ(lv::spec_from_path(path, &s), noErr);
        FInfo info {};
        // The information is read first so that writing it back changes type and creator but
        // preserves the other Finder fields.
        ASSERT_EQ(FSpGetFInfo(&s, &info), noErr);
        info.fdType = type;
        info.fdCreator = creator;
        ASSERT_EQ(FSpSetFInfo(&s, &info), noErr);
    }
    static std::string path_of(const FSSpec& s) { return lv::path_from_spec(s); }
    // The extra 1 skips the slash after the root, leaving names such as "one/Tool".
    std::string relative(const FSSpec& s) const { return path_of(s).substr(m_dir.size() + 1); }
    std::string m_dir;
};


TEST_F(CatalogSearchTest, NameSearchFindsFilesOneAtATimeAndEnds)
{
    Str255 pattern;
    lv::set_pstring(pattern, "report");
    std::set<std::string> found;
    FSSpec match {};
    SInt32 count = 0;
    OSErr err = SearchFilesByName(nullptr, 0, pattern, &match, 1, &count, true, true);
    int calls = 0;
    // The cap of 20 calls stops the test from hanging if a resumed search kept returning the same
    // match.
    while (err == noErr && ++calls < 20) {
        ASSERT_EQ(count, 1);
        found.insert(relative(match));
        err = SearchFilesByName(nullptr, 0, pattern, &match, 1, &count, false, true);
    }
    EXPECT_EQ(err, eofErr);
    // The call that reports the end may still have filled the single slot, so that match is
    // collected too. A count of 0 means the slot holds an older result.
    if (count == 1)
        found.insert(relative(match));
    // Files only: the folder named "Report Folder" is no match; case does not matter.
    EXPECT_EQ(found, (std::set<std::string> {"Alpha Report", "one/Report Two", "one/deep/Report", "two/report.txt"}));

    // A full name matches the whole name only.
    lv::set_pstring(pattern, "REPORT");
    // Eight slots exceed the possible matches, so one call runs to the end and returns eofErr
    // together with its result.
    FSSpec all[8] {};
    EXPECT_EQ(SearchFilesByName(nullptr, 0, pattern, all, 8, &count, true, false), eofErr);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(relative(all[0]), "one/deep/Report");
}

TEST_F(CatalogSearchTest, CreatorAndTypeSearchMasksWhatIsNotGiven)
{
    FSSpec all[8] {};
    SInt32 count = 0;
    // A zero type or creator means that field is not compared. Creator TOOL alone finds one file;
    // type TEXT alone finds all five, whatever their creator.
    EXPECT_EQ(SearchFilesByCreatorAndType(nullptr, 0, FOUR_CHAR_CODE("TOOL"), 0, all, 8, &count, true), eofErr);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(relative(all[0]), "one/Tool");
    EXPECT_EQ(SearchFilesByCreatorAndType(nullptr, 0, 0, FOUR_CHAR_CODE("TEXT"), all, 8, &count, true), eofErr);
    EXPECT_EQ(count, 5);
}

TEST_F(CatalogSearchTest, ChangedFolderOnTheResumedPathIsReported)
{
    Str255 pattern;
    lv::set_pstring(pattern, "Report");
    FSSpec match {};
    SInt32 count = 0;
    ASSERT_EQ(SearchFilesByName(nullptr, 0, pattern, &match, 1, &count, true, true), noErr);
    // The search stopped inside the folder of its match; that folder changes.
    const fs::path folder = fs::path(path_of(match)).parent_path();
    // Adding an entry changes the folder itself, and moving its modification time 30 seconds ahead
    // makes the change visible even where timestamps are coarse. Resuming must then fail instead
    // of continuing from a position that may no longer be valid.
    std::ofstream(folder / "new file") << "x";
    fs::last_write_time(folder, fs::last_write_time(folder) + std::chrono::seconds(30));
    EXPECT_EQ(SearchFilesByName(nullptr, 0, pattern, &match, 1, &count, false, true), catChangedErr);
}

TEST_F(CatalogSearchTest, MalformedRequestsAreRefused)
{
    FSSpec match {};
    CInfoPBRec low {};
    CInfoPBRec high {};
    Str255 longName;
    // One character more than the 63 that a Str63 file name can hold.
    lv::set_pstring(longName, std::string(64, 'a'));
    struct Case {
        const char* what;
        SInt32 bits;
        bool info2;
        StringPtr name;
        SInt8 attribMask;
        SInt8 attribValue;
    } cases[] = {
        {"name of 64 characters", fsSBPartialName, false, longName, 0, 0},
        {"range without second block", fsSBFlLgLen, false, nullptr, 0, 0},
        {"attribute mask beyond lock and folder", fsSBFlAttrib, true, nullptr, 0x02, 0},
        {"fork length with folders possible", fsSBFlLgLen, true, nullptr, 0, 0},
        {"item count of files", fsSBFlAttrib | fsSBDrNmFls, true, nullptr, kioFlAttribDirMask, 0},
        {"lock bit for folders", fsSBFlAttrib, true, nullptr, kioFlAttribLockedMask | kioFlAttribDirMask,
            kioFlAttribDirMask},
    };
    for (const Case& c : cases) {
        // For attributes the second block carries the mask, the bits to test, and the first block
        // the values they must have. Both are rewritten for each case, so nothing carries over
        // from the previous one.
        high.ioFlAttrib = c.attribMask;
        low.ioFlAttrib = c.attribValue;
        CSParam pb;
        pb.ioMatchPtr = &match;
        pb.ioReqMatchCount = 1;
        pb.ioSearchBits = c.bits;
        pb.ioNamePtr = c.name;
        pb.ioSearchInfo1 = &low;
        pb.ioSearchInfo2 = c.info2 ? &high : nullptr;
        // Each request has a valid match buffer and count, so the refusal comes from the
        // combination under test.
        EXPECT_EQ(CatalogSearch(&pb), paramErr) << c.what;
    }
}

TEST_F(CatalogSearchTest, SearchBufferIsWholePages)
{
    SInt32 size = 0;
    Ptr p = GetSearchBuffer(10000, &size);
    ASSERT_TRUE(p);
    // Sizes are rounded down to multiples of 4096, so 10000 gives two pages, but never below one
    // page, so 100 gives 4096. Without a place to return the size, no buffer is allocated.
    EXPECT_EQ(size, 8192);
    DisposePtr(p);
    p = GetSearchBuffer(100, &size);
    EXPECT_EQ(size, 4096);
    DisposePtr(p);
    EXPECT_EQ(GetSearchBuffer(4096, nullptr), nullptr);
}

} // namespace
