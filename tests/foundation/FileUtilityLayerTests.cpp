/*
 * Runs the file utility calls against real files in a scratch directory and checks both the result
 * codes and what is left on disk. The fixture makes that directory before a test and removes it
 * afterwards; its helpers turn a relative name into a path, an FSRef or an FSSpec. A test writes
 * its files first, because references are taken from existing items, then makes the call and reads
 * the contents back. Refused calls are followed in several places by checks that the files did not
 * change.
 */
#include "foundation/files/FileHelpers.h"
#include "foundation/files/FileUtilityLayer.h"

#include "platform/core/PascalStrings.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FileUtilityLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // mkdtemp overwrites the trailing XXXXXX in place, so the template has to be a writable
        // string and not a literal or a temporary path.
        std::string tmpl = (fs::temp_directory_path() / "lv-utility-XXXXXX").string();
        m_dir = ::mkdtemp(tmpl.data());
    }
    void TearDown() override
    {
        // With an error_code, remove_all reports a failure through ec instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string at(const std::string& name) const { return m_dir + "/" + name; }
    void write(const std::string& name, const std::string& text) const
    {
        fs::create_directories(fs::path(at(name)).parent_path());
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test hands it to the calls being checked.
        std::ofstream(at(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const
    {
        // A file that cannot be opened reads as an empty string, so comparing with non-empty text
        // also proves that the file exists.
        std::ifstream in(at(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    FSRef ref(const std::string& name) const
    {
        FSRef r {};
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning FSRef cannot do.
        EXPECT_EQ(lv::ref_from_path(at(name), &r), noErr) << name;
        return r;
    }
    FSSpec fs_spec(const std::string& name) const
    {
        FSSpec s {};
        EXPECT_EQ(lv::spec_from_path(at(name), &s), noErr) << name;
        return s;
    }
    // The text passes through a Pascal string, whose length byte limits a name to 255 bytes.
    static HFSUniStr255 uni(const char* text)
    {
        HFSUniStr255 u {};
        Str255 p;
        lv::set_pstring(p, text);
        EXPECT_EQ(PStringToUnicodeName(p, 0, &u), noErr);
        return u;
    }
    std::string m_dir;
};

TEST_F(FileUtilityLayerTest, MoveWithRenameLandsUnderTheNewNameOrNotAtAll)
{
    write("from/item", "data");
    write("to/taken", "other");
    fs::create_directories(at("to"));
    const FSRef source = ref("from/item");
    const FSRef folder = ref("to");
    FSRef moved {};
    HFSUniStr255 name = uni("renamed");
    ASSERT_EQ(MoveRenameObjectByRef(&source, &folder, name.length, name.unicode, 0, &moved), noErr);
    EXPECT_EQ(read("to/renamed"), "data");
    EXPECT_FALSE(fs::exists(at("from/item")));
    EXPECT_EQ(lv::path_from_ref(moved), at("to/renamed"));

    // A name taken in the destination: nothing moves, nothing is overwritten.
    write("from/second", "2");
    const FSRef second = ref("from/second");
    name = uni("taken");
    EXPECT_EQ(MoveRenameObjectByRef(&second, &folder, name.length, name.unicode, 0, &moved), dupFNErr);
    EXPECT_EQ(read("from/second"), "2");
    EXPECT_EQ(read("to/taken"), "other");
    // Only temporary names would be left behind by a half-done move: none are.
    EXPECT_EQ(std::distance(fs::directory_iterator(at("from")), {}), 1);

    // The FSSpec form, within one folder.
    const FSSpec s = fs_spec("from/second");
    // The destination spec names the folder itself, not an item in it; the source's own parent is
    // given, so this amounts to a plain rename.
    FSSpec here = fs_spec("from");
    Str255 newName;
    lv::set_pstring(newName, "third");
    ASSERT_EQ(MoveAndRenameSpecs(&s, &here, newName), noErr);
    EXPECT_EQ(read("from/third"), "2");
}

TEST_F(FileUtilityLayerTest, ExchangeSwapsContentsAndRefusesFolders)
{
    write("a", "first");
    write("b", "second");
    fs::create_directories(at("dir"));
    const FSRef a = ref("a");
    const FSRef b = ref("b");
    FSRef newA {};
    FSRef newB {};
    ASSERT_EQ(ExchangeObjectsByRef(&a, &b, &newA, &newB), noErr);
    EXPECT_EQ(read("a"), "second");
    EXPECT_EQ(read("b"), "first");
    // The new reference for the first object follows its old contents: "first" now lies under the
    // name b, so newA resolves there.
    EXPECT_EQ(lv::path_from_ref(newA), at("b"));
    const FSRef dir = ref("dir");
    EXPECT_EQ(ExchangeObjectsByRef(&a, &dir, &newA, &newB), notAFileErr);
    EXPECT_EQ(ExchangeObjectsByRef(&a, &b, nullptr, &newB), paramErr);
}

TEST_F(FileUtilityLayerTest, CopyObjectCopiesTreesButNeverIntoThemselves)
{
    write("tree/one", "1");
    write("tree/sub/two", "22");
    fs::create_directories(at("dest"));
    const FSRef tree = ref("tree");
    const FSRef dest = ref("dest");
    FSRef copy {};
    FSSpec copySpec {};
    // Length 0 with a null name keeps the source's own name, giving dest/tree.
    ASSERT_EQ(CopyObjectByRef(&tree, &dest, 0, nullptr, &copy, &copySpec), noErr);
    EXPECT_EQ(read("dest/tree/sub/two"), "22");
    EXPECT_EQ(lv::path_from_ref(copy), at("dest/tree"));

    const FSRef inside = ref("tree/sub");
    // Copying a tree into its own subfolder would keep finding the files it had just made, so it
    // is refused before anything is created, as is the tree itself as destination.
    EXPECT_EQ(CopyObjectByRef(&tree, &inside, 0, nullptr, &copy, nullptr), badMovErr);
    EXPECT_EQ(CopyObjectByRef(&tree, &tree, 0, nullptr, &copy, nullptr), badMovErr);
    EXPECT_FALSE(fs::exists(at("tree/sub/tree")));

    const FSRef file = ref("tree/one");
    const HFSUniStr255 name = uni("uno");
    ASSERT_EQ(CopyObjectByRef(&file, &dest, name.length, name.unicode, &copy, nullptr), noErr);
    EXPECT_EQ(read("dest/uno"), "1");
    // A taken name is left as it was.
    EXPECT_EQ(CopyObjectByRef(&file, &dest, name.length, name.unicode, &copy, nullptr), dupFNErr);
}

TEST_F(FileUtilityLayerTest, FinderFlagsTypesAndChecks)
{
    write("doc", "x");
    fs::create_directories(at("folder"));
    const FSSpec doc = fs_spec("doc");
    ASSERT_EQ(SetTypeAndCreator(&doc, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("ZQDX")), noErr);
    ASSERT_EQ(SetTypeAndCreator(&doc, 0, FOUR_CHAR_CODE("TEXT")), noErr); // 0 keeps the creator
    FInfo info {};
    Boolean isFolder = true;
    const FSRef docRef = ref("doc");
    ASSERT_EQ(GetFinderInfoOfRef(&docRef, &info, &isFolder), noErr);
    EXPECT_EQ(info.fdType, OSType(FOUR_CHAR_CODE("TEXT")));
    EXPECT_EQ(info.fdCreator, OSType(FOUR_CHAR_CODE("ZQLX")));
    EXPECT_FALSE(isFolder);
    const FSSpec folder = fs_spec("folder");
    EXPECT_EQ(SetTypeAndCreator(&folder, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("ZQDX")), notAFileErr);

    ASSERT_EQ(SetIsStationery(&doc), noErr);
    ASSERT_EQ(SetHasCustomIcon(&doc), noErr);
    ASSERT_EQ(ClearIsStationery(&doc), noErr);
    ASSERT_EQ(FSpGetFInfo(&doc, &info), noErr);
    // Masking with both flags shows that clearing the stationery bit left the custom icon bit set.
    EXPECT_EQ(info.fdFlags & (kFinderFlagStationery | kFinderFlagCustomIcon), kFinderFlagCustomIcon);

    EXPECT_EQ(CheckItemUnlocked(&doc), noErr);
    ASSERT_EQ(FSpSetFLock(&doc), noErr);
    EXPECT_EQ(CheckItemUnlocked(&doc), fLckdErr);
    EXPECT_EQ(CheckRefWritable(&docRef), fLckdErr);
    ASSERT_EQ(FSpRstFLock(&doc), noErr);

    // Starting at 99 proves that the size is really written: "doc" holds one byte, and the other
    // fork's pointer may be null.
    UInt64 size = 99;
    EXPECT_EQ(GetForkSizesOfRef(&docRef, &size, nullptr), noErr);
    EXPECT_EQ(size, 1u);
    const FSRef folderRef = ref("folder");
    EXPECT_EQ(GetForkSizesOfRef(&folderRef, &size, nullptr), notAFileErr);

    FSSpec items[4] {};
    SInt16 count = 0;
    SInt16 index = 1;
    // folder.parID is the scratch directory, which holds "doc" and "folder". With these switches
    // just the file is listed, so one of the four requested entries is filled. fnfErr here means
    // the listing ran out, and count must still be read. The index counts from 1, hence paramErr
    // for 0 below.
    ASSERT_EQ(GetFolderItems(0, folder.parID, nullptr, items, 4, &count, &index, true, false), fnfErr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(lv::pstring_to_std(items[0].name), "doc");
    index = 0;
    EXPECT_EQ(GetFolderItems(0, folder.parID, nullptr, items, 4, &count, &index, true, true), paramErr);

    const char a[] = "abc";
    const char b[] = "abd";
    EXPECT_TRUE(EqualMemory(a, b, 2));
    EXPECT_FALSE(EqualMemory(a, b, 3));
    EXPECT_TRUE(EqualMemory(a, b, 0));
}

} // namespace
