// Writing one file safely: whatever step fails, the old file stays as it was and no
// temporary file is left beside it.
#include "TempFolder.h"

#include "platform/files/FlushPolicy.h"
#include "platform/files/SafeWrite.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using lv::test::TempFolder;

std::size_t entries(const TempFolder& dir)
{
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

mode_t mode_of(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

class SafeWrite : public ::testing::Test {
protected:
    void TearDown() override { lv::set_file_fault_hook(nullptr); }
    TempFolder m_dir;
};

TEST_F(SafeWrite, AFailedStepLeavesTheOldFileAndNoTemporary)
{
    const std::string path = m_dir / "f";
    struct Fault {
        const char* name;
        lv::FileStep step;
        int error;
    } faults[] = {
        { "disk full", lv::FileStep::Write, ENOSPC },
        { "flush fails", lv::FileStep::Flush, EIO },
        { "rename fails", lv::FileStep::Rename, EXDEV },
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        lv::test::write_text(path, "old");
        lv::set_file_fault_hook([&](lv::FileStep step, const std::string&) { return step == f.step ? f.error : 0; });
        {
            lv::SafeFileWrite file(path);
            ASSERT_EQ(file.status(), noErr);
            file.write("new contents");
            file.write(" and more");
            EXPECT_NE(file.commit(), noErr);
        }
        lv::set_file_fault_hook(nullptr);
        EXPECT_EQ(lv::test::read_text(path), "old");
        EXPECT_EQ(entries(m_dir), 1u);
    }
}

// Under a file-size limit (ulimit -f) the kernel sends SIGXFSZ, whose default kills the
// program mid-save; the program ignores it (as main does), and the write's EFBIG is then
// reported as a full disk with the old file intact.
TEST_F(SafeWrite, AFileSizeLimitIsAFullDiskNotTheEnd)
{
    const std::string path = m_dir / "f";
    lv::test::write_text(path, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { 4096, 4096 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        OSErr err = noErr;
        {
            lv::SafeFileWrite file(path);
            file.write(std::string(64 * 1024, 'x'));
            err = file.commit();
        }
        ::_exit(err == dskFulErr ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reports a full disk";
    EXPECT_EQ(lv::test::read_text(path), "old");
    EXPECT_EQ(entries(m_dir), 1u);
}

TEST_F(SafeWrite, AnUncommittedWriteChangesNothing)
{
    const std::string path = m_dir / "f";
    lv::test::write_text(path, "old");
    {
        lv::SafeFileWrite file(path);
        file.write("half of it");
    }
    EXPECT_EQ(lv::test::read_text(path), "old");
    EXPECT_EQ(entries(m_dir), 1u);

    lv::SafeFileWrite missing(m_dir / "no-such-folder/f");
    EXPECT_NE(missing.status(), noErr);
    EXPECT_NE(missing.commit(), noErr);
}

TEST_F(SafeWrite, TheNewFileKeepsTheOldPermissionsOrGetsReadableOnes)
{
    const std::string kept = m_dir / "kept";
    lv::test::write_text(kept, "old");
    ::chmod(kept.c_str(), 0600);
    lv::SafeFileWrite replace(kept);
    replace.write("new");
    ASSERT_EQ(replace.commit(), noErr);
    EXPECT_EQ(lv::test::read_text(kept), "new");
    EXPECT_EQ(mode_of(kept), 0600u);

    // A new file written through its temporary path by an encoder.
    const std::string fresh = m_dir / "fresh";
    lv::SafeFileWrite file(fresh);
    std::ofstream(file.temporary_path()) << "encoded";
    ASSERT_EQ(file.commit(), noErr);
    EXPECT_EQ(lv::test::read_text(fresh), "encoded");
    EXPECT_EQ(mode_of(fresh), 0644u);
    EXPECT_EQ(entries(m_dir), 2u);
}

// A write without the flushes (a working copy's) that replaces a file trades places with
// it rather than renaming over it: the name ends with the new bytes and the old file's
// permissions, the old file is gone with the temporary name, and a failed step still
// leaves the old file, as for a flushed write.
TEST_F(SafeWrite, AnUnflushedReplaceLeavesOnlyTheNewFile)
{
    struct Case {
        const char* name;
        bool flushed;
        bool failRename;
    };
    const Case cases[] = { { "unflushed", false, false }, { "flushed", true, false },
        { "unflushed, failed", false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "ZQDoc.zqx";
        lv::test::write_text(path, "old");
        ::chmod(path.c_str(), 0640);
        lv::set_file_fault_hook([&](lv::FileStep step, const std::string&) {
            return c.failRename && step == lv::FileStep::Rename ? EIO : 0;
        });
        {
            std::optional<lv::UnflushedWritesScope> unflushed;
            if (!c.flushed)
                unflushed.emplace();
            lv::SafeFileWrite file(path);
            file.write("new");
            EXPECT_EQ(file.commit(), c.failRename ? OSErr(ioErr) : OSErr(noErr));
        }
        lv::set_file_fault_hook(nullptr);
        EXPECT_EQ(lv::test::read_text(path), c.failRename ? "old" : "new");
        EXPECT_EQ(mode_of(path), 0640u);
        EXPECT_EQ(entries(dir), 1u);
    }
}

}
