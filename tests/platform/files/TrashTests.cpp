#include "platform/files/Trash.h"

#include "tests/platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using lv::test::TempFolder;

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The trash is the data folder's "Trash" with a record beside each item; names already
// taken get a number before the extension, and nothing moves without its record.
TEST(Trash, ItemsMoveWithARecordOfWhereTheyCameFrom)
{
    TempFolder dir;
    lv::set_folder_override(kApplicationSupportFolderType, dir / "data");
    fs::create_directories(dir / "my docs");
    const std::string first = dir / "my docs/a%b.rtf";
    std::ofstream(first) << "old";

    std::string trashed;
    ASSERT_EQ(lv::move_to_trash(first, &trashed), noErr);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(trashed, dir / "data/Trash/files/a%b.rtf");
    EXPECT_EQ(contents(trashed), "old");
    const std::string info = contents(dir / "data/Trash/info/a%b.rtf.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
    EXPECT_NE(info.find("Path=" + std::string(fs::canonical(dir.path())) + "/my%20docs/a%25b.rtf\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos) << info;

    // A second item of the same name, then a folder of it: numbered names.
    std::ofstream(first) << "newer";
    ASSERT_EQ(lv::move_to_trash(first, &trashed), noErr);
    EXPECT_EQ(trashed, dir / "data/Trash/files/a%b.2.rtf");
    EXPECT_EQ(contents(trashed), "newer");
    fs::create_directories(first);
    ASSERT_EQ(lv::move_to_trash(first, &trashed), noErr);
    EXPECT_TRUE(fs::is_directory(dir / "data/Trash/files/a%b.3.rtf"));

    // A link goes to the trash itself; the file it points to stays.
    const std::string target = dir / "target.rtf", link = dir / "my docs/link.rtf";
    std::ofstream(target) << "pointed at";
    fs::create_symlink(target, link);
    ASSERT_EQ(lv::move_to_trash(link, &trashed), noErr);
    EXPECT_TRUE(fs::is_symlink(trashed));
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_EQ(contents(target), "pointed at");

    EXPECT_EQ(lv::move_to_trash(dir / "missing.rtf"), fnfErr);
    EXPECT_EQ(lv::move_to_trash(""), fnfErr);

    // A trash that cannot be made leaves the item where it is, with no record.
    const std::string kept = dir / "kept.txt";
    std::ofstream(kept) << "stays";
    std::ofstream(dir / "blocked") << "a file where the data folder would be";
    lv::set_folder_override(kApplicationSupportFolderType, dir / "blocked");
    EXPECT_EQ(lv::move_to_trash(kept), ioErr);
    EXPECT_EQ(contents(kept), "stays");
    lv::set_folder_override(kApplicationSupportFolderType, "");
}

// A file on another file system goes to that file system's own trash in its top folder,
// recorded relative to it, rather than being copied across into the user's trash.
TEST(Trash, AFileOnAnotherFileSystemGoesToThatFileSystemsTrash)
{
    TempFolder dir;
    struct stat ours {}, shm {};
    if (::stat(dir.path().c_str(), &ours) != 0 || ::stat("/dev/shm", &shm) != 0 || ours.st_dev == shm.st_dev
        || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no writable second file system at /dev/shm";
    lv::set_folder_override(kApplicationSupportFolderType, dir / "data");
    const std::string name = "lv-trash-test-" + std::to_string(::getpid()) + ".rtf";
    const std::string file = "/dev/shm/" + name;
    std::ofstream(file) << "elsewhere";

    std::string trashed;
    const OSErr err = lv::move_to_trash(file, &trashed);
    lv::set_folder_override(kApplicationSupportFolderType, "");
    ASSERT_EQ(err, noErr);
    const std::string trash = "/dev/shm/.Trash-" + std::to_string(::getuid());
    EXPECT_EQ(trashed, trash + "/files/" + name);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(contents(trashed), "elsewhere");
    const std::string infoPath = trash + "/info/" + name + ".trashinfo";
    EXPECT_NE(contents(infoPath).find("\nPath=" + name + "\n"), std::string::npos) << contents(infoPath);
    EXPECT_FALSE(fs::exists(dir / "data/Trash/files/" + name)) << "nothing copied into the user's trash";
    fs::remove(trashed);
    fs::remove(infoPath);
}

}
