// The program's file operations by path: what they answer for missing items, links,
// folders and special files, and that nothing they do follows a link it should not.
#include "TempFolder.h"

#include "platform/files/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace {

using lv::test::TempFolder;
using lv::test::write_text;

// Each row of the table puts one path to four calls, so lookup_item, path_exists, path_is_file and
// path_is_folder must agree about it. The checks after the loop cover sizes, free names and
// whether two paths name one item.
TEST(FileSystem, LooksUpItemsWithAndWithoutFollowingLinks)
{
    TempFolder dir;
    write_text(dir / "file", "12345");
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
    ASSERT_EQ(::symlink((dir / "folder").c_str(), (dir / "to-folder").c_str()), 0);
    // Nothing is made at "gone", so this link can be seen only when it is not followed.
    ASSERT_EQ(::symlink((dir / "gone").c_str(), (dir / "dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);

    struct Case {
        const char* name;
        bool follow;
        bool found;
        lv::ItemKind kind;
    };
    // "to-folder" and "dangling" stand here twice because the answer turns on follow: the first is
    // a Folder or a Link, the second missing or a Link. Below a plain file the system reports
    // ENOTDIR rather than ENOENT, and that too must count as not found.
    const Case cases[] = {
        { "file", true, true, lv::ItemKind::File },
        { "folder", true, true, lv::ItemKind::Folder },
        { "to-folder", true, true, lv::ItemKind::Folder },
        { "to-folder", false, true, lv::ItemKind::Link },
        { "dangling", true, false, lv::ItemKind::None },
        { "dangling", false, true, lv::ItemKind::Link },
        { "pipe", true, true, lv::ItemKind::Other },
        { "missing", true, false, lv::ItemKind::None },
        { "file/below-a-file", true, false, lv::ItemKind::None },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.follow ? " followed" : " not followed"));
        lv::ItemInfo info;
        EXPECT_EQ(lv::lookup_item(dir / c.name, &info, c.follow), c.found);
        EXPECT_EQ(lv::path_exists(dir / c.name, c.follow), c.found);
        if (c.found) {
            EXPECT_EQ(info.kind, c.kind);
        }
        // For "to-folder" not followed, found is true but the kind is Link, so both this and the
        // next call must answer false.
        EXPECT_EQ(lv::path_is_file(dir / c.name, c.follow), c.found && c.kind == lv::ItemKind::File);
        EXPECT_EQ(lv::path_is_folder(dir / c.name, c.follow), c.found && c.kind == lv::ItemKind::Folder);
    }
    lv::ItemInfo info;
    ASSERT_TRUE(lv::lookup_item(dir / "file", &info));
    EXPECT_EQ(info.size, 5u);
    // The time is in nanoseconds since 1970: 1000000000 seconds times 1000000000 is 10^18, which
    // fits a signed 64-bit integer. The cast comes first so that the product is computed in 64
    // bits. A time given in seconds or microseconds would fall far below the bound.
    EXPECT_GT(info.modified, std::int64_t(1000000000) * 1000000000); // after 2001
    std::uint64_t size = 0;
    EXPECT_TRUE(lv::regular_file_size(dir / "file", &size));
    EXPECT_EQ(size, 5u);
    EXPECT_FALSE(lv::regular_file_size(dir / "folder", &size));
    EXPECT_FALSE(lv::regular_file_size(dir / "pipe", &size));
    EXPECT_FALSE(lv::path_exists(""));

    // A free name is one a new item can take; a dangling link's own name is taken.
    EXPECT_TRUE(lv::path_is_free(dir / "missing"));
    EXPECT_TRUE(lv::path_is_free(dir / "dangling"));
    EXPECT_FALSE(lv::path_is_free(dir / "dangling", false));
    EXPECT_FALSE(lv::path_is_free(dir / "file"));
    // The empty path neither exists nor is free, so path_is_free is not simply the opposite of
    // path_exists.
    EXPECT_FALSE(lv::path_is_free(""));

    // Items are compared by what the paths reach, not by spelling. Two equal spellings of a
    // missing item are therefore not the same item, as the last check here shows.
    EXPECT_TRUE(lv::paths_name_same_item(dir / "folder", dir / "to-folder"));
    EXPECT_TRUE(lv::paths_name_same_item(dir / "file", dir.path() + "/./file"));
    EXPECT_FALSE(lv::paths_name_same_item(dir / "file", dir / "folder"));
    EXPECT_FALSE(lv::paths_name_same_item(dir / "missing", dir / "missing"));
}

// create_folder, rename_path and remove_path return 0 or the errno value, while create_folders,
// restrict_to_owner and remove_path_tree answer only true or false.
TEST(FileSystem, MakesRenamesAndRemovesItemsWithTheSystemsErrors)
{
    TempFolder dir;
    EXPECT_EQ(lv::create_folder(dir / "made", 0700), 0);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "made").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(lv::create_folder(dir / "made"), EEXIST);
    // create_folder makes only the last part of a path; create_folders below makes the missing
    // parents as well.
    EXPECT_EQ(lv::create_folder(dir / "no/such/parent"), ENOENT);

    EXPECT_TRUE(lv::create_folders(dir / "a/b/c"));
    EXPECT_TRUE(lv::create_folders(dir / "a/b/c")); // already there
    write_text(dir / "plain", "x");
    EXPECT_FALSE(lv::create_folders(dir / "plain/below"));
    // Being already there counts as success for a folder only, not for a plain file under that
    // name.
    EXPECT_FALSE(lv::create_folders(dir / "plain"));

    // The folder was made with 0700, so it is opened up first; otherwise the check below would
    // pass even if restrict_to_owner changed nothing.
    ASSERT_EQ(::chmod((dir / "made").c_str(), 0755), 0);
    EXPECT_TRUE(lv::restrict_to_owner(dir / "made"));
    ASSERT_EQ(::stat((dir / "made").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(lv::restrict_to_owner(dir / "missing"));

    write_text(dir / "old", "old");
    write_text(dir / "new", "new");
    // Renaming onto an existing file replaces it. The second rename then fails because the first
    // one took "new" away.
    EXPECT_EQ(lv::rename_path(dir / "new", dir / "old"), 0);
    EXPECT_EQ(lv::test::read_text(dir / "old"), "new");
    EXPECT_EQ(lv::rename_path(dir / "new", dir / "old"), ENOENT);

    EXPECT_EQ(lv::remove_path(dir / "old"), 0);
    EXPECT_EQ(lv::remove_path(dir / "old"), ENOENT);
    // POSIX lets the system answer either ENOTEMPTY or EEXIST here, so only failure is asked for.
    EXPECT_NE(lv::remove_path(dir / "a"), 0); // not empty: kept
    EXPECT_TRUE(lv::path_is_folder(dir / "a"));

    // A tree goes whole, a link in it without its target.
    write_text(dir / "a/b/c/deep", "d");
    write_text(dir / "kept", "k");
    ASSERT_EQ(::symlink((dir / "kept").c_str(), (dir / "a/b/link").c_str()), 0);
    std::uint64_t removed = 0;
    EXPECT_TRUE(lv::remove_path_tree(dir / "a", &removed));
    EXPECT_EQ(removed, 5u); // a, b, c, deep, link
    EXPECT_FALSE(lv::path_exists(dir / "a", false));
    EXPECT_EQ(lv::test::read_text(dir / "kept"), "k");
    // Removing a tree that is not there succeeds, and the count is set afresh: 0 replaces the 5
    // from before.
    EXPECT_TRUE(lv::remove_path_tree(dir / "a", &removed));
    EXPECT_EQ(removed, 0u);
}

TEST(FileSystem, ListsAFolderAndSaysWhyItCouldNot)
{
    TempFolder dir;
    write_text(dir / "file", "");
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
    ASSERT_EQ(::symlink((dir / "folder").c_str(), (dir / "link").c_str()), 0);
    // Starts at a value that is not success, so the 0 expected below must have been written by the
    // call.
    int error = -1;
    // The slash at the end must not show up doubled in the items' paths, which are compared with
    // dir / "file" below.
    std::vector<lv::FolderItem> items = lv::folder_items(dir.path() + "/", &error);
    EXPECT_EQ(error, 0);
    // A folder is read in no promised order; sorted by path, the items come as file, folder, link.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].path, dir / "file");
    EXPECT_EQ(items[0].kind, lv::ItemKind::File);
    EXPECT_EQ(items[1].kind, lv::ItemKind::Folder);
    EXPECT_EQ(items[2].path, dir / "link");
    EXPECT_EQ(items[2].kind, lv::ItemKind::Link);

    // An empty folder and a failed listing both give an empty list; only the error tells them
    // apart.
    EXPECT_TRUE(lv::folder_items(dir / "folder", &error).empty());
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(lv::folder_items(dir / "missing", &error).empty());
    EXPECT_EQ(error, ENOENT);
    EXPECT_TRUE(lv::folder_items(dir / "file", &error).empty());
    EXPECT_EQ(error, ENOTDIR);
}

TEST(FileSystem, MakesUniqueTemporaryItemsPrivately)
{
    TempFolder dir;
    // The string is both pattern and result: the six X's are replaced in place by the name that
    // was made.
    std::string folder = dir / "f-XXXXXX";
    std::string file = dir / "g-XXXXXX";
    ASSERT_EQ(lv::make_unique_folder(&folder), 0);
    ASSERT_EQ(lv::make_unique_file(&file), 0);
    EXPECT_EQ(folder.find("XXXXXX"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);

    std::string bad = dir / "no-pattern";
    EXPECT_EQ(lv::make_unique_folder(&bad), EINVAL);
    std::string nowhere = dir / "missing/f-XXXXXX";
    EXPECT_EQ(lv::make_unique_file(&nowhere), ENOENT);
    EXPECT_FALSE(lv::temporary_directory().empty());
}

TEST(FileSystem, ReadsAFilesStartWithoutWaitingOnAPipe)
{
    TempFolder dir;
    write_text(dir / "short", "abc");
    // Opening a pipe to read normally blocks until a writer opens it, so a plain open would hang
    // the test rather than fail it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // The second argument is an upper limit: 12 gives the 3 bytes there are, 2 cuts the text to
    // "ab".
    EXPECT_EQ(lv::read_file_start(dir / "short", 12), "abc");
    EXPECT_EQ(lv::read_file_start(dir / "short", 2), "ab");
    EXPECT_EQ(lv::read_file_start(dir / "pipe", 12), ""); // no writer: answered at once
    EXPECT_EQ(lv::read_file_start(dir / "missing", 12), "");
    EXPECT_EQ(lv::read_file_start("", 12), "");
}

TEST(FileSystem, ResolvesPathsAndKnowsItsOwnProgram)
{
    TempFolder dir;
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
    ASSERT_EQ(::symlink((dir / "folder").c_str(), (dir / "link").c_str()), 0);
    // The temporary folder may itself be reached through a link, so the expected path is built on
    // its resolved form.
    const std::string real = lv::resolved_path(dir.path());
    EXPECT_EQ(lv::resolved_path(dir / "link/../link/."), real + "/folder");
    EXPECT_EQ(lv::resolved_path(dir / "missing"), "");
    EXPECT_FALSE(lv::current_folder().empty());
    const std::string self = lv::running_program_path();
    EXPECT_TRUE(lv::path_is_file(self)) << self;
}

TEST(FileSystem, TellsAVolumesSpace)
{
    TempFolder dir;
    lv::VolumeSpace space;
    ASSERT_TRUE(lv::volume_space_of(dir.path(), &space));
    EXPECT_GT(space.total, 0u);
    EXPECT_LE(space.free, space.total);
    EXPECT_GT(space.block, 0u);
    EXPECT_FALSE(space.read_only);
    EXPECT_FALSE(lv::volume_space_of(dir / "missing", &space));
}

TEST(FileSystem, KeepsExtendedAttributesWhereTheVolumeDoes)
{
    TempFolder dir;
    write_text(dir / "file", "");
    const std::string path = dir / "file";
    const int first = lv::write_extended_attribute(path, "user.lv.test", "short");
    // Only a volume without attributes skips the test; any other error fails at the assertion
    // below.
    if (first == ENOTSUP || first == EOPNOTSUPP)
        GTEST_SKIP() << "the temporary folder's volume keeps no extended attributes";
    ASSERT_EQ(first, 0);
    std::string value;
    EXPECT_EQ(lv::read_extended_attribute(path, "user.lv.test", &value), 0);
    EXPECT_EQ(value, "short");
    // Longer than any buffer a caller might have guessed: read whole.
    const std::string longer(1000, 'x');
    ASSERT_EQ(lv::write_extended_attribute(path, "user.lv.test", longer), 0);
    EXPECT_EQ(lv::read_extended_attribute(path, "user.lv.test", &value), 0);
    EXPECT_EQ(value, longer);
    EXPECT_EQ(lv::remove_extended_attribute(path, "user.lv.test"), 0);
    // A missing attribute gives ENODATA, a missing file ENOENT, so a caller can tell the two
    // apart.
    EXPECT_EQ(lv::read_extended_attribute(path, "user.lv.test", &value), ENODATA);
    EXPECT_EQ(lv::remove_extended_attribute(path, "user.lv.test"), ENODATA);
    EXPECT_EQ(lv::read_extended_attribute(dir / "missing", "user.lv.test", &value), ENOENT);
}

TEST(FileSystem, AFileLockIsHeldByOneOwnerAtATime)
{
    TempFolder dir;
    const std::string path = dir / ".lock";
    // Both owners live in one process and must still exclude each other. POSIX record locks taken
    // with fcntl belong to the whole process and would let the second one in.
    lv::ExclusiveFileLock first, second;
    ASSERT_TRUE(first.acquire(path));
    EXPECT_TRUE(first.held());
    EXPECT_FALSE(second.acquire(path));
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_TRUE(second.acquire(path));
    {
        lv::ExclusiveFileLock scoped;
        EXPECT_FALSE(scoped.acquire(path));
    }
    second.release();
    // A link where the lock file goes is refused: the lock never lands on another file.
    write_text(dir / "target", "");
    ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "linked.lock").c_str()), 0);
    // first was released above, so this refusal comes from the link and not from a lock it still
    // holds.
    EXPECT_FALSE(first.acquire(dir / "linked.lock"));
    EXPECT_FALSE(first.acquire(dir / "missing/.lock"));
}

TEST(FileSystem, ReadsThePartsOfAPathAsTheStandardLibraryDoes)
{
    // Edge cases include ".profile", whose leading dot starts no extension, "a/b.", whose
    // extension is ".", "/a/", whose file name is empty, and "a.b/c", where the dot belongs to the
    // folder.
    const char* const paths[] = { "a/b.txt", "/a/b", "/a/", "b", "", "/", ".profile", "a/.b.c", "a/b.", "a/..",
        "//a//b", "a.b/c" };
    for (const char* p : paths) {
        SCOPED_TRACE(p);
        const std::filesystem::path fp(p);
        EXPECT_EQ(lv::file_name_of(p), fp.filename().string());
        EXPECT_EQ(lv::parent_path_of(p), fp.parent_path().string());
        EXPECT_EQ(lv::extension_of(p), fp.extension().string());
    }
    struct Join {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // A slash is added only when the folder is not empty and does not already end in one.
    for (const Join& j : { Join { "a", "b", "a/b" }, Join { "a/", "b", "a/b" }, Join { "", "b", "b" },
             Join { "/", "b", "/b" }, Join { "a", "b c.txt", "a/b c.txt" } })
        EXPECT_EQ(lv::join_path(j.folder, j.name), j.joined) << j.folder << " + " << j.name;
}

}
