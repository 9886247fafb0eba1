/*
 * Tests reading, querying, copying, deleting and walking files and folders on a real directory
 * tree. Each test builds its own tree in a TempTree, names items in it by FSSpec or FSRef, calls
 * the function under test and then looks at the disk through std::filesystem, so results don't
 * rest on the code being tested alone. Resource forks and Finder info are kept in sidecar files
 * next to the data file. Symbolic links, locks and missing write permission are set up on purpose,
 * since deletion and walks must treat them differently from plain items. The walk and copy
 * callbacks record what they receive in a struct passed as user data.
 */
#include "foundation/files/FileCopying.h"
#include "foundation/files/FileHelpers.h"
#include "foundation/files/FolderDeletion.h"
#include "foundation/files/FolderWalk.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/Memory.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/Files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A temporary folder that lives as long as the object. Names given to its methods are relative to
// that folder, and write() makes the parent folders as needed.
class TempTree {
public:
    TempTree()
    {
        std::string tmpl = (fs::temp_directory_path() / "lv-foundation-XXXXXX").string();
        m_path = ::mkdtemp(tmpl.data());
    }
    ~TempTree()
    {
        std::error_code ec;
        // A test may leave folders without write permission, which would stop remove_all, so the
        // owner's rights are restored first. Links are skipped because changing permissions
        // through a link would alter its target. Errors go to ec, as a destructor must not throw.
        for (auto& e : fs::recursive_directory_iterator(m_path, ec))
            if (!e.is_symlink())
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }
    FSSpec fileSpec(const std::string& name) const
    {
        FSSpec s {};
        const OSErr err = lv::spec_from_path(*this / name, &s);
        // fnfErr is accepted because a spec may name an item that does not exist yet; tests for
        // missing sources and targets depend on this. An FSRef, by contrast, needs an existing
        // item.
        EXPECT_TRUE(err == noErr || err == fnfErr) << name << ": " << err;
        return s;
    }
    FSRef ref(const std::string& name) const
    {
        FSRef r {};
        EXPECT_EQ(lv::ref_from_path(*this / name, &r), noErr) << name;
        return r;
    }
    void write(const std::string& name, const std::string& text) const
    {
        fs::create_directories(fs::path(*this / name).parent_path());
        std::ofstream(*this / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(*this / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_path;
};

// Turns a C string into a Pascal string in one of four static buffers used in turn. A result stays
// valid for three further calls; the next one overwrites it, so one call may take several of these
// but none should be stored.
const unsigned char* p(const char* s)
{
    static Str255 buffers[4];
    static int next = 0;
    auto* b = buffers[next++ % 4];
    lv::set_pstring(b, s);
    return b;
}

// Opens the file for reading and returns the block by value. The caller owns the open reference in
// ioRefNum and ends it with CloseFileAndFlush.
ParamBlockRec open_block(const FSSpec& fileSpec)
{
    ParamBlockRec pb;
    FileReplyRec reply {};
    reply.sfFile = fileSpec;
    SetupParamBlockFromReply(&pb, &reply);
    pb.ioPermssn = fsRdPerm;
    EXPECT_EQ(PBHOpenSync(&pb), noErr);
    return pb;
}

}

TEST(FileHelpers, ShortReadIsReportedWithItsCount)
{
    TempTree t;
    t.write("f", "0123456789");
    ParamBlockRec pb = open_block(t.fileSpec("f"));
    char buffer[16];
    SInt32 got = -1;
    EXPECT_EQ(ReadFileBytes(&pb, buffer, 4, &got), noErr);
    EXPECT_EQ(got, 4);
    // Six bytes remain after the first four, so asking for 10 delivers 6 together with eofErr. The
    // caller has to look at the count as well as the error.
    EXPECT_EQ(ReadFileBytes(&pb, buffer, 10, &got), eofErr) << "not plain success";
    EXPECT_EQ(got, 6);
    EXPECT_EQ(pb.ioActCount, 6);

    SInt16 status;
    // The return value tells whether the request was accepted, and status how the read went: 1 for
    // a complete read, otherwise an error code. A true result alone therefore doesn't mean that
    // the buffer is full.
    EXPECT_TRUE(ReadFileBytesAt(&pb, 2, buffer, 3, &status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::string(buffer, 3), "234");
    // Only two bytes lie beyond offset 8 in the ten-byte file, so the request is accepted but ends
    // early.
    EXPECT_TRUE(ReadFileBytesAt(&pb, 8, buffer, 4, &status));
    EXPECT_EQ(status, eofErr) << "a short read is no completed read";
    EXPECT_TRUE(ReadFileBytesAt(&pb, 0, buffer, kMaxReadAtCount, &status));
    // The limit itself is still allowed, one byte more is refused. Status is 0 for a count out of
    // range and -2 for a missing buffer, so the two refusals can be told apart.
    EXPECT_FALSE(ReadFileBytesAt(&pb, 0, buffer, kMaxReadAtCount + 1, &status));
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(ReadFileBytesAt(&pb, 0, nullptr, 4, &status));
    EXPECT_EQ(status, -2);

    EXPECT_EQ(GetOpenFileLength(&pb), 10);
    SInt16 ref = pb.ioRefNum;
    EXPECT_EQ(CloseFileAndFlush(&pb), noErr);
    EXPECT_EQ(pb.ioRefNum, 0);
    // Closing cleared the reference in the block. The old number is put back to show that a stale
    // reference gives length 0 and an error on closing, and that a failed close clears the field
    // too.
    pb.ioRefNum = ref;
    EXPECT_EQ(GetOpenFileLength(&pb), 0) << "closed reference";
    EXPECT_NE(CloseFileAndFlush(&pb), noErr);
    EXPECT_EQ(pb.ioRefNum, 0);
}

TEST(FileHelpers, QueriesAndMarkers)
{
    TempTree t;
    t.write("sub/f", "x");
    SInt32 root = lv::directory_id_of_path(t.path());
    EXPECT_NE(GetFolderModDate(0, root), kFileHelperFailed);
    // A directory ID that belongs to no folder here, for the failure result.
    EXPECT_EQ(GetFolderModDate(0, 0x7FFF0000), kFileHelperFailed);
    UInt32 sub = GetFolderIDByName(0, root, p("sub"));
    EXPECT_EQ(lv::path_of_directory_id(SInt32(sub)), t / "sub");
    EXPECT_EQ(GetFolderIDByName(0, root, p("none")), kFileHelperFailed);

    FSSpec volume {};
    // An item whose parent is fsRtParID is the root of a volume, which counts as a folder without
    // a name.
    volume.parID = fsRtParID;
    EXPECT_TRUE(IsFolderSpec(&volume));
    FSSpec subSpec = t.fileSpec("sub"), file = t.fileSpec("sub/f");
    EXPECT_TRUE(IsFolderSpec(&subSpec));
    EXPECT_FALSE(IsFolderSpec(&file));
    SInt32 id;
    Boolean isFolder;
    ASSERT_EQ(GetSpecDirectoryID(&file, &id, &isFolder), noErr);
    EXPECT_FALSE(isFolder);
    // For a file the ID is that of the folder containing it, so it equals the ID found for "sub"
    // above.
    EXPECT_EQ(id, SInt32(sub));
    SInt32 data, rsrc;
    ASSERT_EQ(GetForkLengths(&file, &data, &rsrc), noErr);
    EXPECT_EQ(data, 1);
    EXPECT_EQ(rsrc, 0);

    Handle h = NewHandle(0);
    AppendFSSpecToHandle(h, &file);
    AppendFSSpecToHandle(h, &subSpec);
    // Each append adds one FSSpec of 70 bytes: 2 for the volume, 4 for the parent ID and 64 for
    // the name.
    EXPECT_EQ(GetHandleSize(h), 140);
    DisposeHandle(h);
}

TEST(FileHelpers, TouchContentModDateAlwaysChangesTheDate)
{
    TempTree t;
    t.write("f", "x");
    FSRef ref = t.ref("f");
    FSCatalogInfo before, after;
    FSGetCatalogInfo(&ref, kFSCatInfoContentMod, &before, nullptr, nullptr, nullptr);
    // Two touches follow each other at once, probably within the same second. The date still has
    // to differ each time, so the fraction is compared along with the seconds.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(TouchContentModDate(&ref), noErr);
        FSGetCatalogInfo(&ref, kFSCatInfoContentMod, &after, nullptr, nullptr, nullptr);
        EXPECT_TRUE(after.contentModDate.lowSeconds != before.contentModDate.lowSeconds
            || after.contentModDate.fraction != before.contentModDate.fraction);
        before = after;
    }
}

TEST(FileHelpers, NameConversions)
{
    HFSUniStr255 name;
    ASSERT_EQ(PStringToUnicodeName(p("Caf\x8E"), 0xFFFF, &name), noErr);
    EXPECT_EQ(name.length, 4);
    EXPECT_EQ(name.unicode[3], u'\u00E9');
    Str255 back;
    ASSERT_EQ(UnicodeNameToPString(&name, 0xFFFF, back), noErr);
    EXPECT_EQ(lv::pstring_to_std(back), "Caf\x8E");
    // A false length is planted so that the next check shows the output being emptied on a
    // parameter error.
    back[0] = 5;
    EXPECT_EQ(UnicodeNameToPString(nullptr, 0xFFFF, back), paramErr);
    EXPECT_EQ(back[0], 0);
    EXPECT_EQ(PStringToUnicodeName(p("x"), 0, nullptr), paramErr);
    name.length = 0;
    EXPECT_EQ(UnicodeNameToPString(&name, 0, back), noErr);
    EXPECT_EQ(back[0], 0);
}

// The buffer of 1000 bytes is smaller than either fork, 40000 and 3000 bytes, so both have to be
// copied in several rounds.
TEST(FileCopying, CopiesBothForksFinderInfoAndLock)
{
    TempTree t;
    t.write("src/doc", std::string(40000, 'd'));
    lv::AppleDoubleContents sidecar;
    sidecar.resourceFork = std::string(3000, 'r');
    // The Finder info is stored big-endian, with the file type at offset 0 and the flags at offset
    // 8.
    lv::store_be32(sidecar.finderInfo.data(), FOUR_CHAR_CODE("ZQDX"));
    lv::store_be16(sidecar.finderInfo.data() + 8, kHasBeenInited);
    ASSERT_EQ(lv::write_sidecar(t / "src/doc", sidecar), noErr);
    FSSpec src = t.fileSpec("src/doc");
    ASSERT_EQ(FSpSetFLock(&src), noErr);
    fs::create_directory(t / "dst");
    FSSpec dst = t.fileSpec("dst");

    char buffer[1000];
    ASSERT_EQ(CopyFileToFolder(&src, &dst, nullptr, buffer, sizeof buffer, true), noErr);
    EXPECT_EQ(t.read("dst/doc"), std::string(40000, 'd'));
    lv::AppleDoubleContents copied;
    ASSERT_EQ(lv::read_sidecar(t / "dst/doc", &copied), noErr);
    EXPECT_EQ(copied.resourceFork, sidecar.resourceFork);
    FSSpec copy = t.fileSpec("dst/doc");
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&copy, &info), noErr);
    EXPECT_EQ(info.fdType, FOUR_CHAR_CODE("ZQDX"));
    EXPECT_EQ(info.fdFlags & kHasBeenInited, 0) << "the copy is placed anew";
    // The copy must be locked only after its forks and Finder info are written; the refused
    // deletion shows that the lock arrived.
    EXPECT_EQ(FSpDelete(&copy), fLckdErr) << "the lock is carried over";

    // The same name again: dupFNErr and the existing file untouched.
    FSpRstFLock(&copy);
    t.write("dst/doc", "user's file");
    EXPECT_EQ(CopyFileToFolder(&src, &dst, nullptr, nullptr, 0, false), dupFNErr);
    EXPECT_EQ(t.read("dst/doc"), "user's file");

    // Into a file instead of a folder.
    FSSpec notFolder = t.fileSpec("dst/doc");
    EXPECT_EQ(CopyFileToFolder(&src, &notFolder, nullptr, nullptr, 0, false), dirNFErr);
}

TEST(FileCopying, EmptyForksMakeAnEmptyCopyUnderANewName)
{
    TempTree t;
    t.write("empty", "");
    fs::create_directory(t / "dst");
    FSSpec src = t.fileSpec("empty"), dst = t.fileSpec("dst");
    ASSERT_EQ(CopyFileToFolder(&src, &dst, p("renamed"), nullptr, 0, false), noErr);
    EXPECT_TRUE(fs::exists(t / "dst/renamed"));
    EXPECT_EQ(fs::file_size(t / "dst/renamed"), 0u);
}

// Allocation fails inside the inner block and works again once the scope object is destroyed.
// Neither target may exist afterwards, so the buffer must be obtained before anything is created
// on disk.
TEST(FileCopying, NoBufferToBeHadStopsTheCopyBeforeItStarts)
{
    TempTree t;
    t.write("src/doc", "data");
    fs::create_directory(t / "dst");
    FSSpec src = t.fileSpec("src/doc"), srcFolder = t.fileSpec("src"), dst = t.fileSpec("dst");
    {
        lv::FailAllocationsScope noMemory;
        EXPECT_EQ(CopyFileToFolder(&src, &dst, nullptr, nullptr, 0, false), memFullErr);
        EXPECT_EQ(CopyFolderTreeBySpec(&srcFolder, &dst, p("tree"), nullptr, 0, false), memFullErr);
    }
    EXPECT_FALSE(fs::exists(t / "dst/doc"));
    EXPECT_FALSE(fs::exists(t / "dst/tree"));
    // With a buffer of the caller's own, nothing needs to be allocated for the copy itself.
    char buffer[512];
    EXPECT_EQ(CopyFileToFolder(&src, &dst, nullptr, buffer, sizeof buffer, false), noErr);
    EXPECT_EQ(t.read("dst/doc"), "data");
}

TEST(FileCopying, FolderTreeCopyNeedsFoldersAtBothEnds)
{
    TempTree t;
    t.write("src/doc", "data");
    t.write("file", "x");
    fs::create_directory(t / "dst");
    FSSpec folder = t.fileSpec("src"), file = t.fileSpec("file"), dst = t.fileSpec("dst");
    EXPECT_EQ(CopyFolderTreeBySpec(&file, &dst, nullptr, nullptr, 0, false), dirNFErr);
    EXPECT_EQ(CopyFolderTreeBySpec(&folder, &file, nullptr, nullptr, 0, false), dirNFErr);
    FSSpec missing = t.fileSpec("missing");
    // A destination that doesn't exist gives fnfErr, whereas one that exists but is a file gives
    // dirNFErr. None of the three refused copies may leave anything in the destination.
    EXPECT_EQ(CopyFolderTreeBySpec(&folder, &missing, nullptr, nullptr, 0, false), fnfErr);
    EXPECT_TRUE(fs::is_empty(t / "dst"));
}

// One trailing colon marks a folder and is ignored, so "Root:a:folder:" yields "folder". A path
// whose last component is empty even then, such as "a::" or ":", gives notAFileErr.
TEST(FileCopying, PathComponentsAndNameCuts)
{
    Str255 name;
    struct {
        const char* path;
        OSErr err;
        const char* name;
    } cases[] = { { "Root:a:b", noErr, "b" }, { "Root:a:folder:", noErr, "folder" }, { "file", noErr, "file" },
        { ":", notAFileErr, "" }, { "a::", notAFileErr, "" }, { "", notAFileErr, "" } };
    for (auto& c : cases) {
        OSErr err = GetLastPathComponent(c.path, SInt32(std::strlen(c.path)), name);
        EXPECT_EQ(err, c.err) << c.path;
        if (err == noErr) {
            EXPECT_EQ(lv::pstring_to_std(name), c.name);
        }
    }
    EXPECT_EQ(GetLastPathComponent(nullptr, 3, name), notAFileErr);
    TruncateNameAtCharBoundary(name, p("abcdefgh"), 5);
    EXPECT_EQ(lv::pstring_to_std(name), "abcde");
}

// The tree holds a locked file, a folder without write permission and links to a folder and a file
// outside. Deletion has to overcome the first two, and remove the links without touching what they
// point to.
TEST(FolderDeletion, TreeWithALinkToOutsideLeavesTheOutsideAlone)
{
    TempTree t;
    t.write("outside/keep.txt", "precious");
    t.write("tree/a/b/file", "x");
    t.write("tree/top", "y");
    fs::create_directory_symlink(t / "outside", t / "tree/a/link-to-outside");
    fs::create_symlink(t / "outside/keep.txt", t / "tree/file-link");
    FSSpec locked = t.fileSpec("tree/a/b/file");
    FSpSetFLock(&locked);
    fs::permissions(t / "tree/a/b", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
        fs::perm_options::remove);

    FSRef tree = t.ref("tree");
    ASSERT_EQ(DeleteFolderAndContents(&tree), noErr);
    EXPECT_FALSE(fs::exists(t / "tree"));
    EXPECT_EQ(t.read("outside/keep.txt"), "precious");
    EXPECT_TRUE(fs::exists(t / "outside"));
}

TEST(FolderDeletion, FilesAndLinksAreNotFolders)
{
    TempTree t;
    t.write("file", "x");
    t.write("target/inner", "y");
    fs::create_directory_symlink(t / "target", t / "dirlink");
    FSRef file = t.ref("file"), link = t.ref("dirlink");
    EXPECT_EQ(DeleteFolderAndContents(&file), dirNFErr);
    EXPECT_TRUE(fs::exists(t / "file"));
    // Deleting contents through the link would empty the target folder, so the link is rejected as
    // no folder. DeleteObjectAndContents accepts it, but removes just the link.
    EXPECT_EQ(DeleteFolderContents(&link), dirNFErr) << "a link to a folder is not followed";
    EXPECT_TRUE(fs::exists(t / "target/inner"));
    EXPECT_EQ(DeleteObjectAndContents(&link), noErr) << "the link itself goes";
    EXPECT_FALSE(fs::is_symlink(t / "dirlink"));
    EXPECT_TRUE(fs::exists(t / "target/inner"));
    EXPECT_EQ(DeleteObjectAndContents(nullptr), paramErr);

    // Writing a file and removing it again is a short way to get an empty folder, the smallest
    // case for deletion by name.
    t.write("emptyparent/placeholder", "");
    fs::remove(t / "emptyparent/placeholder");
    EXPECT_EQ(DeleteDirectoryByName(0, lv::directory_id_of_path(t.path()), p("emptyparent")), noErr);
    EXPECT_FALSE(fs::exists(t / "emptyparent"));
    t.write("keepfolder/a/b", "z");
    EXPECT_EQ(DeleteDirectoryContentsByName(0, lv::directory_id_of_path(t.path()), p("keepfolder")), noErr);
    // The contents go, nested folders included, but the named folder itself stays.
    EXPECT_TRUE(fs::is_empty(t / "keepfolder"));
}

namespace {
// Collects the visited names for the walk callbacks. A quitAfter of zero or less means the walk is
// never asked to stop.
struct Visit {
    std::vector<std::string> names;
    int quitAfter = -1;
};
// Adds a slash to folder names so that the expected lists show the kind of item as well as the
// order. It stops the walk through the quit flag.
void record(const CInfoPBRec* pb, Boolean* quit, void* data)
{
    auto* v = static_cast<Visit*>(data);
    v->names.push_back(lv::pstring_to_std(pb->ioNamePtr) + ((pb->ioFlAttrib & kioFlAttribDirMask) ? "/" : ""));
    if (v->quitAfter > 0 && int(v->names.size()) == v->quitAfter)
        *quit = true;
}
}

// A folder is reported before its contents, and its contents before its next sibling. Depth 0
// means no limit, 1 the direct children, and 2 one level more: "deep/" is then reported but "x"
// inside it is not. The link to a folder is listed as a plain item and not entered, so "z" never
// appears.
TEST(FolderWalk, PreOrderToADepth)
{
    TempTree t;
    t.write("top/a/deep/x", "");
    t.write("top/a/y", "");
    t.write("top/b", "");
    t.write("elsewhere/z", "");
    fs::create_directory_symlink(t / "elsewhere", t / "top/c-link");
    FSSpec top = t.fileSpec("top");

    Visit all;
    ASSERT_EQ(IterateFolderTree(&top, 0, record, &all), noErr);
    EXPECT_EQ(all.names, (std::vector<std::string> { "a/", "deep/", "x", "y", "b", "c-link" }));
    Visit one;
    ASSERT_EQ(IterateFolderTree(&top, 1, record, &one), noErr);
    EXPECT_EQ(one.names, (std::vector<std::string> { "a/", "b", "c-link" }));
    Visit two;
    ASSERT_EQ(IterateFolderTree(&top, 2, record, &two), noErr);
    EXPECT_EQ(two.names, (std::vector<std::string> { "a/", "deep/", "y", "b", "c-link" }));
    Visit quit;
    quit.quitAfter = 1;
    ASSERT_EQ(IterateFolderTree(&top, 0, record, &quit), noErr);
    // Stopping at the first item must also end the outer levels of the walk, and counts as
    // success.
    EXPECT_EQ(quit.names.size(), 1u);

    fs::create_directory(t / "empty");
    FSSpec empty = t.fileSpec("empty"), file = t.fileSpec("top/b");
    Visit none;
    EXPECT_EQ(IterateFolderTree(&empty, 0, record, &none), noErr);
    EXPECT_TRUE(none.names.empty());
    EXPECT_EQ(IterateFolderTree(&file, 0, record, &none), dirNFErr);
    EXPECT_EQ(IterateFolderTree(&top, 0, nullptr, nullptr), paramErr);
}

namespace {
// The counterpart of record() for walks by FSRef. It puts the level before the name, as in "2x"
// for an item in a subfolder, and stops the walk through its return value. Characters are narrowed
// to one byte, which suits the plain ASCII names used here.
Boolean record_ref(Boolean, ItemCount level, const FSCatalogInfo* info, const FSRef*, const FSSpec*,
    const HFSUniStr255* name, void* data)
{
    auto* v = static_cast<Visit*>(data);
    std::string text;
    for (int i = 0; i < name->length; ++i)
        text += char(name->unicode[i]);
    v->names.push_back(std::to_string(level) + text + ((info->nodeFlags & kFSNodeIsDirectoryMask) ? "/" : ""));
    return v->quitAfter > 0 && int(v->names.size()) == v->quitAfter;
}
}

TEST(FolderWalk, RefWalkAndListing)
{
    TempTree t;
    t.write("top/a/x", "");
    t.write("top/b", "");
    t.write("outside/secret", "");
    fs::create_directory_symlink(t / "outside", t / "top/link");
    FSRef top = t.ref("top");
    Visit all;
    ASSERT_EQ(IterateFolderRefs(&top, 0, kFSCatInfoNodeFlags, false, true, record_ref, &all), noErr);
    EXPECT_EQ(all.names, (std::vector<std::string> { "1a/", "2x", "1b", "1link" }));
    Visit one;
    ASSERT_EQ(IterateFolderRefs(&top, 1, kFSCatInfoNodeFlags, false, true, record_ref, &one), noErr);
    // The level limit of 1 leaves the folder, the file and the link, without "x" inside the
    // folder.
    EXPECT_EQ(one.names.size(), 3u);

    Handle refs;
    ItemCount count;
    Boolean changed;
    ASSERT_EQ(ListFolderRefs(&top, &refs, &count, &changed), noErr);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(GetHandleSize(refs), Size(3 * sizeof(FSRef)));
    DisposeHandle(refs);
    FSRef file = t.ref("top/b");
    EXPECT_NE(ListFolderRefs(&file, &refs, &count, &changed), noErr);
    // The count was 3 from the successful listing, so this shows that a failed call resets it.
    EXPECT_EQ(count, 0u);
}

namespace {
Boolean skip_tmp(const CInfoPBRec* item, void*)
{
    std::string name = lv::pstring_to_std(item->ioNamePtr);
    // Returns true for items to be copied. The length is tested first because size() - 4 would
    // wrap around for a shorter name and make substr throw.
    return name.size() < 4 || name.substr(name.size() - 4) != ".tmp";
}
struct Failures {
    std::vector<SInt16> operations;
};
// Returning false lets the copy go on after an error, so the failures of a whole tree can be
// gathered in one run.
Boolean keep_going(OSErr, SInt16 operation, SInt16, SInt32, ConstStr255Param, SInt16, SInt32, ConstStr255Param,
    void* data)
{
    static_cast<Failures*>(data)->operations.push_back(operation);
    return false;
}
}

TEST(FileCopying, FolderTreeWithFilterAndErrorCallback)
{
    TempTree t;
    t.write("src/a/deep.txt", "deep");
    t.write("src/top.txt", "top");
    t.write("src/scratch.tmp", "skip me");
    lv::AppleDoubleContents sidecar;
    sidecar.resourceFork = "fork";
    ASSERT_EQ(lv::write_sidecar(t / "src/top.txt", sidecar), noErr);
    ::mkfifo((t / "src/pipe").c_str(), 0600);
    fs::create_directory(t / "dst");
    FSSpec src = t.fileSpec("src"), dst = t.fileSpec("dst");

    Failures failures;
    ASSERT_EQ(CopyFolderTreeBySpecFiltered(&src, &dst, p("copy"), nullptr, 0, true, skip_tmp, keep_going, &failures),
        noErr);
    EXPECT_EQ(t.read("dst/copy/a/deep.txt"), "deep");
    EXPECT_EQ(t.read("dst/copy/top.txt"), "top");
    EXPECT_TRUE(fs::exists(t / "dst/copy/._top.txt"));
    EXPECT_FALSE(fs::exists(t / "dst/copy/scratch.tmp"));
    // The pipe is the one item that fails. The filtered file is not an error, and the other files
    // were copied although the callback had been called.
    EXPECT_EQ(failures.operations, (std::vector<SInt16> { kCopyErrorCopyFile })) << "the pipe is no file to copy";

    // An existing folder of that name is neither merged with nor replaced.
    EXPECT_EQ(CopyFolderTreeBySpec(&src, &dst, p("copy"), nullptr, 0, false), dupFNErr);
    EXPECT_NE(CopyFolderTreeBySpec(&src, &dst, p("again"), nullptr, 0, false), noErr)
        << "without an error callback the first failure stops the copy";
    FSSpec volume {};
    volume.parID = fsRtParID;
    EXPECT_EQ(CopyFolderTreeBySpec(&src, &volume, nullptr, nullptr, 0, false), paramErr);
}
