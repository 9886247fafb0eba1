// What killed runs leave behind is cleared by the next run: a save's staged copy by the
// next save of the same item, a run's private temporary folder by the next start (with
// whatever the background deletion had not finished in it).
#include "TempFolder.h"

#include "platform/files/PackageSwap.h"
#include "platform/files/SafeWrite.h"
#include "platform/core/MacErrors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using lv::test::TempFolder;
namespace fs = std::filesystem;

std::vector<std::string> names_in(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void make_package(const std::string& path, const std::string& text)
{
    fs::create_directories(path + "/contents");
    lv::test::write_text(path + "/contents/ZQDoc.zqx", text);
}

}

TEST(Leftovers, TheNextSaveClearsTheStagedCopiesOfAKilledSave)
{
    TempFolder dir;
    make_package(dir / "work/Doc.zqdx", "new");
    fs::create_directories(dir / "saved");
    make_package(dir / "saved/Doc.zqdx", "old");
    // Two saves of Doc killed after staging, and one of another document.
    make_package(dir / "saved/.Doc.zqdx.lv-save-a1b2c3", "stale");
    make_package(dir / "saved/.Doc.zqdx.lv-save-d4e5f6", "stale");
    make_package(dir / "saved/.Other.zqdx.lv-save-a1b2c3", "someone else's");
    ASSERT_EQ(lv::save_folder_atomically(dir / "work/Doc.zqdx", dir / "saved/Doc.zqdx"), noErr);
    EXPECT_EQ(lv::test::read_text(dir / "saved/Doc.zqdx/contents/ZQDoc.zqx"), "new");
    EXPECT_EQ(names_in(dir / "saved"), (std::vector<std::string> { ".Other.zqdx.lv-save-a1b2c3", "Doc.zqdx" }));
}

TEST(Leftovers, ANewRunRemovesTheTemporaryFoldersOfDeadRunsOnly)
{
    TempFolder base;
    const auto folder = [&](const std::string& name, bool ownerFile) {
        fs::create_directories(base / name + "/LettrovaneTemp/doc-123456");
        lv::test::write_text(base / name + "/LettrovaneTemp/doc-123456/ZQDoc.zqx", "working copy");
        if (ownerFile)
            lv::test::write_text(base / name + "/.owner", "");
    };
    folder("lettrovane-dead01", true);
    folder("lettrovane-live01", true);
    folder("lettrovane-oldone", false);
    folder("lettrovane-newone", false);
    folder("unrelated-folder", true);
    // A living run holds its owner file's lock.
    const int held = ::open((base / "lettrovane-live01/.owner").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // A folder without an owner file is taken for dead only when it is old.
    const utimbuf longAgo { 1000000000, 1000000000 };
    ASSERT_EQ(::utime((base / "lettrovane-oldone").c_str(), &longAgo), 0);
    // A link named like a run's folder is never followed.
    fs::create_directories(base / "elsewhere");
    lv::test::write_text(base / "elsewhere/.owner", "");
    fs::create_directory_symlink(base / "elsewhere", base / "lettrovane-link01");

    EXPECT_EQ(lv::remove_dead_temporary_folders(base.path()), 2);
    EXPECT_EQ(names_in(base.path()), (std::vector<std::string> { "elsewhere", "lettrovane-link01",
                                          "lettrovane-live01", "lettrovane-newone", "unrelated-folder" }));
    ::close(held);
    // Once its run has ended, the living one goes too.
    EXPECT_EQ(lv::remove_dead_temporary_folders(base.path()), 1);
    EXPECT_FALSE(fs::exists(base / "lettrovane-live01"));
}

// A saved package is made durable as a whole before it is swapped in: every file and
// every folder holding anything is flushed, and the flushes come after the last byte is
// written (one wait for the disk, not one per file); an empty folder is left to its
// parent, a scratch copy to no one.
TEST(Leftovers, ASavedCopyIsFlushedWholeAfterEveryByteIsWritten)
{
    TempFolder dir;
    make_package(dir / "work/Doc.zqdx", "text");
    lv::test::write_text(dir / "work/Doc.zqdx/contents/PkgInfo", "????????");
    fs::create_directories(dir / "work/Doc.zqdx/QuickLook");
    lv::test::write_text(dir / "work/Doc.zqdx/QuickLook/Thumbnail.png", "png");
    fs::create_directories(dir / "work/Doc.zqdx/templates");
    for (const bool flush : { true, false }) {
        SCOPED_TRACE(flush ? "flushed" : "scratch");
        std::vector<std::pair<lv::FileStep, std::string>> steps;
        lv::set_file_fault_hook([&](lv::FileStep step, const std::string& path) {
            steps.emplace_back(step, path);
            return 0;
        });
        const std::string copy = dir / (flush ? "Flushed.zqdx" : "Scratch.zqdx");
        const OSErr err = lv::copy_folder_synced(dir / "work/Doc.zqdx", copy, flush);
        lv::set_file_fault_hook(nullptr);
        ASSERT_EQ(err, noErr);
        std::vector<std::string> flushed;
        bool writtenAfterFlush = false;
        for (const auto& [step, path] : steps) {
            if (step == lv::FileStep::Flush)
                flushed.push_back(path.substr(copy.size()));
            else if (step == lv::FileStep::Write && !flushed.empty())
                writtenAfterFlush = true;
        }
        EXPECT_FALSE(writtenAfterFlush);
        std::sort(flushed.begin(), flushed.end());
        const std::vector<std::string> expected = flush
            ? std::vector<std::string> { "", "/QuickLook", "/QuickLook/Thumbnail.png", "/contents", "/contents/PkgInfo",
                  "/contents/ZQDoc.zqx" }
            : std::vector<std::string> {};
        EXPECT_EQ(flushed, expected);
        EXPECT_EQ(lv::test::read_text(copy + "/contents/ZQDoc.zqx"), "text");
    }
}

// A flushed copy flushes every file and every folder it made once, all of them after its
// last write and before it returns: deep folders and the files in them alike.
TEST(Leftovers, EveryItemOfADeepCopyIsFlushedOnceAfterItsLastWrite)
{
    TempFolder dir;
    make_package(dir / "work/Doc.zqdx", "text");
    fs::create_directories(dir / "work/Doc.zqdx/contents/images/large");
    lv::test::write_text(dir / "work/Doc.zqdx/contents/images/large/a.png", "a");
    lv::test::write_text(dir / "work/Doc.zqdx/contents/images/b.png", "b");
    fs::create_directories(dir / "work/Doc.zqdx/QuickLook");
    lv::test::write_text(dir / "work/Doc.zqdx/QuickLook/Thumbnail.png", "png");
    std::vector<std::string> flushed;
    bool madeAfterFlush = false;
    lv::set_file_fault_hook([&](lv::FileStep step, const std::string& path) {
        if (step == lv::FileStep::Flush)
            flushed.push_back(path);
        else if ((step == lv::FileStep::Write || step == lv::FileStep::MakeFolder) && !flushed.empty())
            madeAfterFlush = true;
        return 0;
    });
    const std::string copy = dir / "Copy.zqdx";
    const OSErr err = lv::copy_folder_synced(dir / "work/Doc.zqdx", copy);
    lv::set_file_fault_hook(nullptr);
    ASSERT_EQ(err, noErr);
    EXPECT_FALSE(madeAfterFlush);
    for (std::string& path : flushed) {
        ASSERT_EQ(path.compare(0, copy.size(), copy), 0) << path;
        path.erase(0, copy.size());
    }
    std::sort(flushed.begin(), flushed.end());
    const std::vector<std::string> expected { "", "/QuickLook", "/QuickLook/Thumbnail.png", "/contents",
        "/contents/ZQDoc.zqx", "/contents/images", "/contents/images/b.png", "/contents/images/large",
        "/contents/images/large/a.png" };
    EXPECT_EQ(flushed, expected);
    EXPECT_EQ(lv::test::read_text(copy + "/contents/images/large/a.png"), "a");
}

// A flush that fails on any one item, a file or a folder at any depth, fails the copy and
// leaves none of it.
TEST(Leftovers, AFailedFlushOfAnyItemLeavesNoCopy)
{
    TempFolder dir;
    make_package(dir / "work/Doc.zqdx", "text");
    fs::create_directories(dir / "work/Doc.zqdx/QuickLook");
    lv::test::write_text(dir / "work/Doc.zqdx/QuickLook/Thumbnail.png", "png");
    for (const char* failing : { "/contents/ZQDoc.zqx", "/QuickLook/Thumbnail.png", "/contents", "" }) {
        SCOPED_TRACE(failing);
        const std::string copy = dir / "Copy.zqdx";
        lv::set_file_fault_hook([&](lv::FileStep step, const std::string& path) {
            return step == lv::FileStep::Flush && path == copy + failing ? EIO : 0;
        });
        const OSErr err = lv::copy_folder_synced(dir / "work/Doc.zqdx", copy);
        lv::set_file_fault_hook(nullptr);
        EXPECT_EQ(err, ioErr);
        EXPECT_FALSE(fs::exists(copy));
    }
}

// A folder handed to the background deletion is gone from its place on return, and gone
// altogether once the deletions are finished: moved under a hidden name into the
// temporary folder first, or, where it cannot be moved there, deleted at once.
TEST(Leftovers, AFolderDeletedInTheBackgroundIsGoneAtOnceAndLeavesNothing)
{
    struct Case {
        const char* name;
        bool temporaryFolder; // the program's temporary folder can take it
    };
    const Case cases[] = { { "moved and deleted later", true }, { "deleted at once", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        fs::create_directories(dir / "temporary");
        lv::set_folder_override(kTemporaryFolderType, c.temporaryFolder ? dir / "temporary" : "/proc/lettrovane-none");
        for (int i = 0; i < 20; ++i) {
            const std::string old = dir / ("Old" + std::to_string(i) + ".zqdx");
            make_package(old, "old");
            lv::test::write_text(old + "/contents/._ZQDoc.zqx", "fork");
            lv::delete_item_in_background(old);
            EXPECT_FALSE(fs::exists(old));
        }
        lv::finish_background_deletions();
        lv::set_folder_override(kTemporaryFolderType, "");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string> { "temporary" });
        EXPECT_TRUE(names_in(dir / "temporary").empty());
    }
}

// The old package a save swapped out goes without the save waiting for its deletion,
// also where the temporary folder cannot take it (it lies on another file system): it is
// then deleted beside the saved one, under its hidden name, and saves that follow at once
// are not held up by it or disturbed by each other's leftovers.
TEST(Leftovers, TheOldPackageOfASaveGoesAlsoWhereTheTemporaryFolderCannotTakeIt)
{
    for (const bool temporaryFolder : { true, false }) {
        SCOPED_TRACE(temporaryFolder ? "moved into the temporary folder" : "deleted beside the saved package");
        TempFolder dir;
        fs::create_directories(dir / "temporary");
        fs::create_directories(dir / "saved");
        lv::set_folder_override(kTemporaryFolderType, temporaryFolder ? dir / "temporary" : "/proc/lettrovane-none");
        for (int i = 0; i < 5; ++i) {
            const std::string text = "version " + std::to_string(i);
            fs::remove_all(dir / "work");
            make_package(dir / "work/Doc.zqdx", text);
            lv::test::write_text(dir / "work/Doc.zqdx/contents/._ZQDoc.zqx", "fork " + text);
            ASSERT_EQ(lv::save_folder_atomically(dir / "work/Doc.zqdx", dir / "saved/Doc.zqdx"), noErr);
            EXPECT_EQ(lv::test::read_text(dir / "saved/Doc.zqdx/contents/ZQDoc.zqx"), text);
            EXPECT_EQ(lv::test::read_text(dir / "saved/Doc.zqdx/contents/._ZQDoc.zqx"), "fork " + text);
        }
        lv::finish_background_deletions();
        lv::set_folder_override(kTemporaryFolderType, "");
        EXPECT_EQ(names_in(dir / "saved"), std::vector<std::string> { "Doc.zqdx" });
        EXPECT_TRUE(names_in(dir / "temporary").empty());
    }
}

// What a save waited for the disk is counted: one round for the package's items before
// the swap and one for its folder after it, every item once; a scratch copy, which
// flushes nothing, counts nothing.
TEST(Leftovers, TheFlushesASaveWaitsForAreCounted)
{
    struct Case {
        const char* name;
        unsigned long rounds, items;
    };
    const Case cases[] = { { "first save", 2, 6 }, { "replacing save", 2, 6 }, { "flushed copy", 1, 5 },
        { "scratch copy", 0, 0 } };
    TempFolder dir;
    make_package(dir / "work/Doc.zqdx", "text");
    fs::create_directories(dir / "work/Doc.zqdx/QuickLook");
    lv::test::write_text(dir / "work/Doc.zqdx/QuickLook/Thumbnail.png", "png");
    fs::create_directories(dir / "work/Doc.zqdx/Template"); // empty: its parent's flush records it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const lv::FlushWaits before = lv::flush_waits();
        OSErr err = noErr;
        if (name.find("save") != std::string::npos)
            err = lv::save_folder_atomically(dir / "work/Doc.zqdx", dir / "Saved.zqdx");
        else
            err = lv::copy_folder_synced(dir / "work/Doc.zqdx", dir / (name + ".zqdx"), name == "flushed copy");
        ASSERT_EQ(err, noErr);
        const lv::FlushWaits after = lv::flush_waits();
        EXPECT_EQ(after.rounds - before.rounds, c.rounds);
        // The package, "contents" with its file, "QuickLook" with its file; and for a save its folder.
        EXPECT_EQ(after.items - before.items, c.items);
        EXPECT_EQ(after.seconds > before.seconds, c.rounds > 0);
    }
    lv::finish_background_deletions();
}
