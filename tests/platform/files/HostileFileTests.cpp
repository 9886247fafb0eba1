// Files planted to hurt the reader: forks far larger than the format allows, colon paths
// that name other volumes, names that are paths, and links that lead out of a folder.
#include "TempFolder.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/Files.h"
#include "platform/files/PackageSwap.h"
#include "platform/files/ResourceFork.h"
#include "platform/files/Resources.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <unistd.h>

using lv::test::pstr;
using lv::test::TempFolder;

namespace {

std::string small_fork()
{
    lv::ResourceForkImage image;
    image.resources.push_back({ FOUR_CHAR_CODE("TEXT"), 128, false, "", 0, "hello" });
    std::string bytes;
    EXPECT_EQ(lv::build_resource_fork(image, &bytes), noErr);
    return bytes;
}

// Writes bytes, then extends the file (sparsely) to `size`.
void write_sparse(const std::string& path, const std::string& bytes, off_t size)
{
    lv::test::write_text(path, bytes);
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

FSRef ref_of(const std::string& path)
{
    FSRef ref {};
    EXPECT_EQ(lv::ref_from_path(path, &ref), noErr);
    return ref;
}

constexpr off_t kOneGigabyte = off_t(1) << 30;

}

TEST(HostileFiles, ForksLargerThanTheFormatAllowsAreRefusedFromTheirSize)
{
    TempFolder dir;
    lv::AppleDoubleContents contents;
    contents.resourceFork = small_fork();
    std::string sidecar = lv::build_apple_double(contents);

    // The sidecar's entries name a sound fork at its start; the file goes on to 1 GB.
    lv::test::write_text(dir / "doc", "data");
    write_sparse(dir / "._doc", sidecar, kOneGigabyte);
    lv::AppleDoubleContents read;
    EXPECT_EQ(lv::read_sidecar(dir / "doc", &read), ioErr);
    FSSpec fileSpec = dir.fileSpec("doc");
    EXPECT_EQ(FSpOpenResFile(&fileSpec, fsRdPerm), kResFileNotOpened);
    EXPECT_NE(ResError(), noErr);
    SInt16 fork = 0;
    EXPECT_NE(FSpOpenRF(&fileSpec, fsRdPerm, &fork), noErr);
    // Nor is it replaced by a write that would have started from nothing.
    FInfo info { FOUR_CHAR_CODE("TEXT"), FOUR_CHAR_CODE("Ltrv") };
    EXPECT_NE(FSpSetFInfo(&fileSpec, &info), noErr);
    EXPECT_EQ(std::filesystem::file_size(dir / "._doc"), std::uintmax_t(kOneGigabyte));

    // A resource file in a data fork, likewise.
    write_sparse(dir / "data.rsrc", small_fork(), kOneGigabyte);
    FSRef ref = ref_of(dir / "data.rsrc");
    ResFileRefNum refNum = kResFileNotOpened;
    EXPECT_EQ(FSOpenResourceFile(&ref, 0, nullptr, fsRdPerm, &refNum), mapReadErr);

    // The same forks at their true size read.
    lv::test::write_text(dir / "._doc", sidecar);
    EXPECT_EQ(lv::read_sidecar(dir / "doc", &read), noErr);
    EXPECT_EQ(read.resourceFork, contents.resourceFork);
    lv::test::write_text(dir / "data.rsrc", small_fork());
    ASSERT_EQ(FSOpenResourceFile(&ref, 0, nullptr, fsRdPerm, &refNum), noErr);
    CloseResFile(refNum);
}

TEST(HostileFiles, ResourceDataEndsWithinTheFormatsSixteenMegabytes)
{
    lv::ResourceForkImage image;
    image.resources.push_back({ FOUR_CHAR_CODE("DATA"), 1, false, "", 0, std::string(lv::kMaxResourceData - 4, 'x') });
    std::string bytes;
    ASSERT_EQ(lv::build_resource_fork(image, &bytes), noErr);
    lv::ResourceForkImage back;
    EXPECT_EQ(lv::parse_resource_fork({ reinterpret_cast<const UInt8*>(bytes.data()), bytes.size() }, &back), noErr);
    // One byte more and the image cannot be written (nor would it be read back).
    image.resources[0].data += 'x';
    EXPECT_EQ(lv::build_resource_fork(image, &bytes), addResFailed);
}

TEST(HostileFiles, ColonPathsNameOnlyTheOneVolumeAndSpecNamesAreSingleNames)
{
    TempFolder dir;
    FSSpec fileSpec;
    EXPECT_EQ(FSMakeFSSpec(0, 0, pstr("AnyVolume:etc:passwd"), &fileSpec), nsvErr);
    EXPECT_EQ(FSMakeFSSpec(0, dir.id(), pstr("Other:etc:passwd"), &fileSpec), nsvErr);
    // The one volume answers to its name in any case.
    EXPECT_EQ(FSMakeFSSpec(0, 0, pstr("rOOT:etc:passwd"), &fileSpec), noErr);
    EXPECT_EQ(lv::path_from_spec(fileSpec), "/etc/passwd");

    // An FSSpec's name is one item of its folder: a path there is refused, whatever the
    // volume it names.
    for (const char* name : { "AnyVolume:etc:passwd", "Root:etc:passwd", ":sub:file" }) {
        FSSpec planted {};
        planted.vRefNum = fileSpec.vRefNum;
        planted.parID = dir.id();
        lv::set_pstring(planted.name, name, 63);
        SInt16 refNum = 0;
        EXPECT_EQ(FSpOpenDF(&planted, fsRdPerm, &refNum), bdNamErr) << name;
        FInfo info;
        EXPECT_EQ(FSpGetFInfo(&planted, &info), bdNamErr) << name;
    }
}

TEST(HostileFiles, PlantedLinksAreNotFollowedOutOfAFolder)
{
    TempFolder outside, package;
    lv::test::write_text(outside / "target", "outside");
    ASSERT_EQ(::symlink((outside / "target").c_str(), (package / "doc").c_str()), 0);
    ASSERT_EQ(::symlink(outside.path().c_str(), (package / "sub").c_str()), 0);
    lv::test::write_text(package / "other", "inside");
    ASSERT_EQ(::symlink((outside / "target").c_str(), (package / "._other").c_str()), 0);

    // The data fork of a link opens neither for writing nor for reading.
    FSSpec doc = package.fileSpec("doc");
    for (SInt8 permission : { SInt8(fsRdWrPerm), SInt8(fsWrPerm), SInt8(fsRdPerm) }) {
        SInt16 refNum = 0;
        OSErr err = FSpOpenDF(&doc, permission, &refNum);
        EXPECT_NE(err, noErr);
        if (err == noErr) {
            SInt32 count = 6;
            FSWrite(refNum, &count, "inside");
            FSClose(refNum);
        }
    }
    // Nor as a resource file in its data fork.
    FSRef ref = ref_of(package / "doc");
    ResFileRefNum resFile = kResFileNotOpened;
    EXPECT_NE(FSOpenResourceFile(&ref, 0, nullptr, fsRdWrPerm, &resFile), noErr);

    // A sidecar that is a link is neither read nor written through.
    FSSpec other = package.fileSpec("other");
    FInfo info { FOUR_CHAR_CODE("TEXT"), FOUR_CHAR_CODE("Ltrv") };
    EXPECT_NE(FSpSetFInfo(&other, &info), noErr);
    SInt16 fork = 0;
    EXPECT_NE(FSpOpenRF(&other, fsRdWrPerm, &fork), noErr);

    // A folder below the package's folder that is a link is not entered.
    FSSpec through;
    EXPECT_EQ(FSMakeFSSpec(0, package.id(), pstr(":sub:target"), &through), dirNFErr);

    EXPECT_EQ(lv::test::read_text(outside / "target"), "outside");
    EXPECT_TRUE(std::filesystem::is_symlink(package / "doc"));
}

// A package of a few kilobytes can hold a sparse file that claims a gigabyte: opening and
// saving copy only its data, so the copy stays as small as the original and reads the same.
TEST(HostileFiles, SparseFilesInAPackageAreCopiedWithoutTheirHoles)
{
    TempFolder dir;
    std::filesystem::create_directories(dir / "Bomb.zqdx/contents");
    const std::string sparse = dir / "Bomb.zqdx/contents/huge.bin";
    const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const off_t gigabyte = off_t(1) << 30;
    ASSERT_EQ(::ftruncate(fd, gigabyte), 0);
    ASSERT_EQ(::pwrite(fd, "middle", 6, gigabyte / 2), 6);
    ASSERT_EQ(::pwrite(fd, "end", 3, gigabyte - 3), 3);
    ::close(fd);
    lv::test::write_text(dir / "Bomb.zqdx/contents/ZQDoc.zqx", "contents");

    ASSERT_EQ(lv::copy_folder_synced(dir / "Bomb.zqdx", dir / "Copy.zqdx", false), noErr);
    const std::string copy = dir / "Copy.zqdx/contents/huge.bin";
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, gigabyte);
    EXPECT_LT(st.st_blocks * 512, 1 << 20) << "the holes were written out";
    char middle[6] {}, end[3] {};
    const int in = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    EXPECT_EQ(::pread(in, middle, 6, gigabyte / 2), 6);
    EXPECT_EQ(::pread(in, end, 3, gigabyte - 3), 3);
    ::close(in);
    EXPECT_EQ(std::string(middle, 6), "middle");
    EXPECT_EQ(std::string(end, 3), "end");
    EXPECT_EQ(lv::test::read_text(dir / "Copy.zqdx/contents/ZQDoc.zqx"), "contents");
}

// A copy is as long as its original whether the original ends in data or in a hole, is
// all hole or is empty: only a copy whose written bytes fall short of the end is given its
// length apart.
TEST(HostileFiles, CopiedFilesKeepTheirLengthWhateverTheyEndIn)
{
    struct Case {
        const char* name;
        off_t size;
        off_t dataAt; // where "data" is written, or -1 for none
    };
    const off_t megabyte = off_t(1) << 20;
    const Case cases[] = {
        { "data at the end", megabyte, megabyte - 4 },
        { "a hole at the end", megabyte, 4096 },
        { "all hole", megabyte, -1 },
        { "empty", 0, -1 },
    };
    for (const bool flush : { false, true }) {
        TempFolder dir;
        std::filesystem::create_directories(dir / "Doc.zqdx/contents");
        for (const Case& c : cases) {
            const int fd = ::open((dir / "Doc.zqdx/contents/" + c.name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ftruncate(fd, c.size), 0);
            if (c.dataAt >= 0) {
                ASSERT_EQ(::pwrite(fd, "data", 4, c.dataAt), 4);
            }
            ::close(fd);
        }
        ASSERT_EQ(lv::copy_folder_synced(dir / "Doc.zqdx", dir / "Copy.zqdx", flush), noErr);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (flush ? ", flushed" : ", scratch"));
            const std::string copy = dir / "Copy.zqdx/contents/" + c.name;
            struct stat st {};
            ASSERT_EQ(::stat(copy.c_str(), &st), 0);
            EXPECT_EQ(st.st_size, c.size);
            if (c.dataAt >= 0) {
                char data[4] {};
                const int in = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_GE(in, 0);
                EXPECT_EQ(::pread(in, data, 4, c.dataAt), 4);
                ::close(in);
                EXPECT_EQ(std::string(data, 4), "data");
            }
        }
    }
}
