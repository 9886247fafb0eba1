/*
 * Checks Finder comments and the search for applications against real files in a temporary folder.
 * The fixture points the catalog search at that folder, so matches come from files the test made
 * itself, and probes whether the file system stores extended attributes, which the comments need.
 * Tests create typed files through file(), call the functions under test and compare paths,
 * comment lengths or error codes. The search root has to be reset before the folder is removed.
 */
#include "foundation/files/CatalogSearch.h"
#include "foundation/files/DesktopDatabase.h"
#include "foundation/files/FileCopying.h"

#include "platform/core/PascalStrings.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/xattr.h>

namespace fs = std::filesystem;

namespace {

class DesktopDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        std::string tmpl = (fs::temp_directory_path() / "lv-desktop-XXXXXX").string();
        m_dir = ::mkdtemp(tmpl.data());
        lv::set_catalog_search_root(m_dir);
        std::ofstream(m_dir + "/probe") << "x";
        // File systems without user attributes make setxattr fail. The result is kept so that the
        // comment test can be skipped instead of failing there.
        m_hasAttributes = ::setxattr((m_dir + "/probe").c_str(), "user.lv-probe", "1", 1, 0) == 0;
    }
    void TearDown() override
    {
        lv::reset_catalog_search();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // Makes the file with its parent folders if it is missing, keeps the content of an existing
    // one, and sets type and creator in either case. The Finder info is read first so that its
    // other fields survive the write.
    FSSpec file(const std::string& name, OSType type = FOUR_CHAR_CODE("TEXT"), OSType creator = FOUR_CHAR_CODE("ZQLX"))
    {
        const std::string path = m_dir + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        if (!fs::exists(path))
            std::ofstream(path) << name;
        FSSpec s {};
        EXPECT_EQ(lv::spec_from_path(path, &s), noErr);
        FInfo info {};
        EXPECT_EQ(FSpGetFInfo(&s, &info), noErr);
        info.fdType = type;
        info.fdCreator = creator;
        EXPECT_EQ(FSpSetFInfo(&s, &info), noErr);
        return s;
    }
    std::string m_dir;
    bool m_hasAttributes = false;
};

TEST_F(DesktopDatabaseTest, CommentsAreWrittenCutAndCopied)
{
    if (!m_hasAttributes)
        GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes";
    const FSSpec a = file("a");
    const FSSpec b = file("b");
    Str255 comment;
    // No comment yet: empty and 0.
    ASSERT_EQ(GetFinderComment(&a, comment), noErr);
    EXPECT_EQ(comment[0], 0);
    // Copying from an item without one writes nothing.
    EXPECT_EQ(CopyFinderCommentBySpec(&a, &b), noErr);
    char value[8];
    // A negative result means the attribute is absent. Reading through GetFinderComment could not
    // show this, since it gives an empty text both for no comment and for an empty one.
    EXPECT_LT(::getxattr(lv::path_from_spec(b).c_str(), "user.xdg.comment", value, sizeof value), 0);

    Str255 longComment;
    lv::set_pstring(longComment, std::string(250, 'c'));
    ASSERT_EQ(SetFinderComment(&a, longComment), noErr);
    ASSERT_EQ(GetFinderComment(&a, comment), noErr);
    // Comments are cut to 200 bytes on writing: 250 go in and 200 come back.
    EXPECT_EQ(lv::pstring_to_std(comment), std::string(200, 'c'));
    ASSERT_EQ(CopyFinderComment(a.vRefNum, a.parID, a.name, b.vRefNum, b.parID, b.name), noErr);
    ASSERT_EQ(GetFinderCommentByName(b.vRefNum, b.parID, b.name, comment), noErr);
    EXPECT_EQ(comment[0], 200);

    // The file copy carries the comment along.
    FSSpec folder {};
    fs::create_directories(m_dir + "/into");
    ASSERT_EQ(lv::spec_from_path(m_dir + "/into", &folder), noErr);
    ASSERT_EQ(CopyFileToFolder(&a, &folder, nullptr, nullptr, 0, false), noErr);
    FSSpec copy {};
    ASSERT_EQ(lv::spec_from_path(m_dir + "/into/a", &copy), noErr);
    ASSERT_EQ(GetFinderComment(&copy, comment), noErr);
    EXPECT_EQ(comment[0], 200);

    EXPECT_EQ(GetFinderComment(&a, nullptr), paramErr);
}

TEST_F(DesktopDatabaseTest, ApplicationsAreFoundByCreatorAndByName)
{
    file("docs/Letter", FOUR_CHAR_CODE("ZQDX"), FOUR_CHAR_CODE("ZQLX"));
    // This file shares the creator but has type TEXT, and its name merely begins with the
    // application's name. Both searches must pass over it and return the APPL file in the
    // subfolder.
    file("apps/Lettrovane Helper", FOUR_CHAR_CODE("TEXT"), FOUR_CHAR_CODE("ZQLX"));
    const FSSpec app = file("apps/sub/Lettrovane", FOUR_CHAR_CODE("APPL"), FOUR_CHAR_CODE("ZQLX"));
    FSSpec found {};
    ASSERT_TRUE(FindApplicationOnAllVolumes(FOUR_CHAR_CODE("ZQLX"), &found));
    EXPECT_EQ(lv::path_from_spec(found), lv::path_from_spec(app));
    // No file carries this creator, so the search has to report failure rather than the earlier
    // match.
    EXPECT_FALSE(FindApplicationOnAllVolumes(FOUR_CHAR_CODE("NONE"), &found));

    FSSpec letter {};
    ASSERT_EQ(lv::spec_from_path(m_dir + "/docs/Letter", &letter), noErr);
    ASSERT_EQ(FindApplicationForDocument(&letter, &found), noErr);
    EXPECT_TRUE(IsApplicationSpec(&found));

    Str255 name;
    lv::set_pstring(name, "Lettrovane");
    ASSERT_TRUE(FindApplicationByNameOnAllVolumes(name, &found, true));
    EXPECT_EQ(lv::path_from_spec(found), lv::path_from_spec(app));
    EXPECT_EQ(CountMountedVolumes(), 1);
}

} // namespace
