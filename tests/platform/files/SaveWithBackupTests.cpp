// Saving an editor document over the user's file: a failure at any step leaves the file
// exactly as it was; a kept backup holds the old contents; the old permissions carry over.
#include "platform/files/SaveWithBackup.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <vector>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using lv::backup_save::SaveStep;

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

mode_t mode_of(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

std::vector<std::string> names_in(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct SaveWithBackup : ::testing::Test {
    std::string folder;
    void SetUp() override
    {
        folder = lv::test::test_output_dir() + "/editor-saving-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    }
    void TearDown() override { lv::backup_save::set_save_fault_hook(nullptr); }
    std::string at(const char* name) const { return folder + "/" + name; }
};

TEST_F(SaveWithBackup, BackupNames)
{
    EXPECT_EQ(lv::backup_save::backup_name("/d/a.txt"), "/d/a~.txt");
    EXPECT_EQ(lv::backup_save::backup_name("/d/a.b.rtf"), "/d/a.b~.rtf");
    EXPECT_EQ(lv::backup_save::backup_name("/d/a"), "/d/a~");
    EXPECT_EQ(lv::backup_save::backup_name("/d/.txt"), "/d/.txt~");
    EXPECT_EQ(lv::backup_save::backup_name("/d.x/a"), "/d.x/a~");
    EXPECT_EQ(lv::backup_save::backup_name("/d/a."), "/d/a.~");
}

// New files and replaced ones, with and without a backup: the file holds the new bytes, a
// kept backup the old ones, and no temporary file is left.
TEST_F(SaveWithBackup, SavesKeepTheBackupWhenAskedAndLeaveNothingElse)
{
    const std::string file = at("a.txt");
    lv::backup_save::SaveOptions options;
    ASSERT_EQ(lv::backup_save::save_with_backup(file, "one", options), lv::backup_save::kSaved);
    EXPECT_EQ(read_file(file), "one");
    EXPECT_EQ(names_in(folder), std::vector<std::string> { "a.txt" });

    ASSERT_EQ(lv::backup_save::save_with_backup(file, "two", options), lv::backup_save::kSaved);
    EXPECT_EQ(read_file(file), "two");
    EXPECT_EQ(names_in(folder), std::vector<std::string> { "a.txt" }) << "no backup without asking";

    options.deleteBackup = false;
    ASSERT_EQ(lv::backup_save::save_with_backup(file, "three", options), lv::backup_save::kSaved);
    EXPECT_EQ(read_file(file), "three");
    EXPECT_EQ(read_file(at("a~.txt")), "two");
    ASSERT_EQ(lv::backup_save::save_with_backup(file, "four", options), lv::backup_save::kSaved);
    EXPECT_EQ(read_file(at("a~.txt")), "three") << "an existing backup takes the newer old contents";
    EXPECT_EQ((names_in(folder)), (std::vector<std::string> { "a.txt", "a~.txt" }));
}

// An injected failure at each step before the file has its new contents leaves it byte for
// byte as it was, without a temporary file; with the exchange refused, the fallback of
// renaming still saves, and puts the old file back when its own steps fail.
TEST_F(SaveWithBackup, AFailureAtEachStepLeavesTheFileAsItWas)
{
    const std::string file = at("doc.txt");
    const std::string old = std::string("old contents\n\0\xFF", 15);
    struct Case {
        const char* what;
        std::vector<SaveStep> failing;
        bool keepBackup;
        int result;
        bool saved;
    };
    const Case cases[] = {
        { "writing the temporary file", { SaveStep::WriteTemporary }, false, lv::backup_save::kSaveFailed, false },
        { "the exchange, then moving the old file aside", { SaveStep::Exchange, SaveStep::MoveToBackup }, false,
            lv::backup_save::kSaveFailed, false },
        { "the exchange, then moving the new file in", { SaveStep::Exchange, SaveStep::MoveTemporaryIn }, true,
            lv::backup_save::kSaveFailed, false },
        { "the exchange alone: the renames save", { SaveStep::Exchange }, false, lv::backup_save::kSaved, true },
        { "the exchange alone, with a backup", { SaveStep::Exchange }, true, lv::backup_save::kSaved, true },
        { "keeping the backup after the exchange", { SaveStep::ExchangeBackup, SaveStep::MoveToBackup }, true,
            lv::backup_save::kSaved, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::system(("rm -f '" + folder + "'/* '" + folder + "'/.[0-9]*").c_str());
        write_file(file, old);
        if (c.keepBackup)
            write_file(at("doc~.txt"), "older");
        lv::backup_save::set_save_fault_hook([&](SaveStep step) {
            for (SaveStep s : c.failing)
                if (s == step)
                    return EIO;
            return 0;
        });
        lv::backup_save::SaveOptions options;
        options.deleteBackup = !c.keepBackup;
        EXPECT_EQ(lv::backup_save::save_with_backup(file, "new", options), c.result);
        EXPECT_EQ(read_file(file), c.saved ? "new" : old);
        for (const std::string& name : names_in(folder))
            EXPECT_NE(name[0], '.') << "a temporary file is left: " << name;
        if (c.saved && c.keepBackup && c.failing.size() == 1) {
            EXPECT_EQ(read_file(at("doc~.txt")), old) << "the backup holds the old contents";
        }
    }
}

// A read-only file is not written over unless the user says so; then it keeps its mode
// (with owner write only when saved files are to be writable). A file changed since it was
// read is not written over unless the user says so. A link stays a link.
TEST_F(SaveWithBackup, PermissionsChangesElsewhereAndLinks)
{
    const std::string file = at("ro.txt");
    write_file(file, "old");
    ::chmod(file.c_str(), 0444);
    lv::backup_save::SaveOptions options;
    if (::geteuid() != 0) { // root may write anything: the question never comes
        EXPECT_EQ(lv::backup_save::save_with_backup(file, "new", options), lv::backup_save::kFileReadOnly);
    }
    options.overwriteOK = true;
    ASSERT_EQ(lv::backup_save::save_with_backup(file, "new", options), lv::backup_save::kSaved);
    EXPECT_EQ(read_file(file), "new");
    EXPECT_EQ(mode_of(file), 0444u);
    options.saveFilesWritable = true;
    ASSERT_EQ(lv::backup_save::save_with_backup(file, "newer", options), lv::backup_save::kSaved);
    EXPECT_EQ(mode_of(file), 0644u);

    const std::string changed = at("changed.txt");
    write_file(changed, "theirs");
    struct stat st {};
    ::stat(changed.c_str(), &st);
    lv::backup_save::SaveOptions known;
    known.knownModification = timespec { st.st_mtim.tv_sec - 10, st.st_mtim.tv_nsec };
    EXPECT_EQ(lv::backup_save::save_with_backup(changed, "ours", known), lv::backup_save::kChangedElsewhere);
    EXPECT_EQ(read_file(changed), "theirs");
    known.knownModification = st.st_mtim;
    EXPECT_EQ(lv::backup_save::save_with_backup(changed, "ours", known), lv::backup_save::kSaved);

    const std::string link = at("link.txt");
    ASSERT_EQ(::symlink("changed.txt", link.c_str()), 0);
    ASSERT_EQ(lv::backup_save::save_with_backup(link, "through the link", {}), lv::backup_save::kSaved);
    struct stat ls {};
    ASSERT_EQ(::lstat(link.c_str(), &ls), 0);
    EXPECT_TRUE(S_ISLNK(ls.st_mode));
    EXPECT_EQ(read_file(changed), "through the link");

    EXPECT_EQ(lv::backup_save::save_with_backup(at("no-such-folder/x.txt"), "x", {}), lv::backup_save::kFolderNotWritable);
}

}
