/*
 * Exercises the classic File Manager calls and the lv helpers beneath them on real files in a
 * temporary folder. A call goes in through the Mac interface, and much of what it did is then
 * checked from the other side, with std::filesystem, stat or the sidecar reader, so that two calls
 * sharing one mistake do not agree unnoticed. Names enter as Mac Roman Pascal strings or as UTF-16
 * and stand on disk as UTF-8, with a slash stored as a colon. A file's type, creator and resource
 * fork live in a "._" sidecar beside it, which has to follow the file through renames, exchanges
 * and deletion. ASSERT guards the steps that later ones depend on.
 */
#include "TempFolder.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/Files.h"
#include "platform/files/FlushPolicy.h"
#include "platform/files/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using lv::test::pstr;
using lv::test::TempFolder;

TEST(FileManager, MakeFSSpecReportsWhatExists)
{
    TempFolder dir;
    lv::test::write_text(dir / "file", "x");
    FSSpec fileSpec;
    EXPECT_EQ(FSMakeFSSpec(0, dir.id(), pstr("file"), &fileSpec), noErr);
    // The unary plus gives EXPECT_EQ a temporary value; the macro binds its arguments by
    // reference, and this way no reference to the field itself is taken.
    EXPECT_EQ(+fileSpec.parID, dir.id());
    EXPECT_EQ(lv::pstring_to_std(fileSpec.name), "file");
    // fnfErr still fills in the spec: the folder exists and only the last name is missing, so the
    // spec can be turned into a path or handed to FSpCreate. A missing folder on the way is a
    // different answer, dirNFErr.
    EXPECT_EQ(FSMakeFSSpec(0, dir.id(), pstr("new"), &fileSpec), fnfErr) << "a file about to be made";
    EXPECT_EQ(lv::path_from_spec(fileSpec), dir / "new");
    EXPECT_EQ(FSMakeFSSpec(0, dir.id(), pstr(":nofolder:file"), &fileSpec), dirNFErr);
    EXPECT_EQ(FSMakeFSSpec(0, dir.id(), pstr(".."), &fileSpec), bdNamErr) << "no way out of the folder by name";
    // In a Mac path a doubled colon steps up to the parent. The answer is bdNamErr although "a"
    // does not exist either, so the form of the name decides before a missing folder does.
    EXPECT_EQ(FSMakeFSSpec(0, dir.id(), pstr(":a::b"), &fileSpec), bdNamErr);
    // The length byte counts three characters, 'a', NUL and 'b'. Treated as a C string the name
    // would shrink to "a" and mean another file.
    unsigned char withNul[] = { 3, 'a', 0, 'b' };
    EXPECT_EQ(FSMakeFSSpec(0, dir.id(), withNul, &fileSpec), bdNamErr) << "a name cannot end early";

    // An empty name names the folder itself.
    EXPECT_EQ(FSMakeFSSpec(0, dir.id(), pstr(""), &fileSpec), noErr);
    EXPECT_EQ(lv::path_from_spec(fileSpec), dir.path());
}

TEST(FileManager, MacNamesAreMacRomanAndSlashesBecomeColonsOnDisk)
{
    TempFolder dir;
    FSSpec fileSpec;
    // "Caf\x8E 1/2": Mac Roman e-acute and a slash.
    EXPECT_EQ(FSMakeFSSpec(0, dir.id(), pstr("Caf\x8E 1/2"), &fileSpec), fnfErr);
    // The spec comes from the call that has just answered fnfErr, the usual way to make a new
    // file.
    ASSERT_EQ(FSpCreate(&fileSpec, 0, 0, 0), noErr);
    EXPECT_TRUE(std::filesystem::exists(dir / "Caf\xC3\xA9 1:2"));
    CInfoPBRec pb;
    Str255 name;
    pb.ioNamePtr = name;
    pb.ioDirID = dir.id();
    // Index 1 asks for the first item of the folder, and its name is written into the buffer at
    // ioNamePtr. The name therefore comes from the disk and proves the way back: C3 A9 to 8E,
    // colon to slash.
    pb.ioFDirIndex = 1;
    ASSERT_EQ(PBGetCatInfoSync(&pb), noErr);
    EXPECT_EQ(lv::pstring_to_std(name), "Caf\x8E 1/2");
}

TEST(FileManager, ShortReadReportsEndOfFileWithTheCount)
{
    TempFolder dir;
    lv::test::write_text(dir / "f", "0123456789");
    FSSpec fileSpec = dir.fileSpec("f");
    SInt16 ref;
    ASSERT_EQ(FSpOpenDF(&fileSpec, fsRdPerm, &ref), noErr);
    char buffer[32] = {};
    ParamBlockRec pb;
    pb.ioRefNum = ref;
    pb.ioBuffer = buffer;
    // Four bytes are asked for at offset 8 of a ten-byte file, so two remain. The read reports
    // eofErr, yet ioActCount is 2 and those two bytes, "89", are valid; a caller must look at the
    // count as well as the error.
    pb.ioReqCount = 4;
    pb.ioPosMode = fsFromStart;
    pb.ioPosOffset = 8;
    EXPECT_EQ(PBReadSync(&pb), eofErr);
    EXPECT_EQ(pb.ioActCount, 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    PBGetEOFSync(&pb);
    EXPECT_EQ(pb.ioMisc, 10);
    // With a null buffer and a count of 1, the refusal has to come from the permission the file
    // was opened with, before a byte is fetched.
    pb.ioBuffer = nullptr;
    pb.ioReqCount = 1;
    EXPECT_EQ(PBWriteSync(&pb), wrPermErr) << "opened read-only";
    EXPECT_EQ(FSClose(ref), noErr);
    // Closing ends the life of the reference number, so a second close is an error and not a
    // silent success.
    EXPECT_EQ(FSClose(ref), rfNumErr);
}

TEST(FileManager, ResourceForkIOGoesToTheSidecar)
{
    TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("f");
    ASSERT_EQ(FSpCreate(&fileSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("TEXT"), 0), noErr);
    SInt16 ref;
    ASSERT_EQ(FSpOpenRF(&fileSpec, fsRdWrPerm, &ref), noErr);
    // FSWrite takes the count by address: the bytes wanted go in and the bytes written come out,
    // so it needs a variable and not a constant.
    SInt32 count = 5;
    ASSERT_EQ(FSWrite(ref, &count, "hello"), noErr);
    ASSERT_EQ(FSClose(ref), noErr);
    lv::AppleDoubleContents sidecar;
    ASSERT_EQ(lv::read_sidecar(dir / "f", &sidecar), noErr);
    EXPECT_EQ(sidecar.resourceFork, "hello");
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&fileSpec, &info), noErr);
    EXPECT_EQ(info.fdType, FOUR_CHAR_CODE("TEXT")) << "the Finder information is kept";

    // The two forks are measured apart: the only write went to the resource fork, so the data fork
    // stays at 0 and the resource fork has the 5 bytes of "hello".
    HParamBlockRec pb;
    pb.ioDirID = dir.id();
    pb.ioNamePtr = fileSpec.name;
    ASSERT_EQ(PBHGetFInfoSync(&pb), noErr);
    EXPECT_EQ(pb.ioFlLgLen, 0);
    EXPECT_EQ(pb.ioFlRLgLen, 5);
}

TEST(FileManager, LockedFilesCannotBeWrittenRenamedOrDeleted)
{
    TempFolder dir;
    lv::test::write_text(dir / "f", "x");
    FSSpec fileSpec = dir.fileSpec("f");
    ASSERT_EQ(FSpSetFLock(&fileSpec), noErr);
    SInt16 ref;
    // The lock shows up under two codes: opening for writing answers permErr, while deleting and
    // renaming answer fLckdErr.
    EXPECT_EQ(FSpOpenDF(&fileSpec, fsRdWrPerm, &ref), permErr);
    EXPECT_EQ(FSpDelete(&fileSpec), fLckdErr);
    EXPECT_EQ(FSpRename(&fileSpec, pstr("g")), fLckdErr);
    CInfoPBRec pb;
    pb.ioNamePtr = fileSpec.name;
    pb.ioDirID = dir.id();
    ASSERT_EQ(PBGetCatInfoSync(&pb), noErr);
    EXPECT_TRUE(pb.ioFlAttrib & kioFlAttribLockedMask);
    ASSERT_EQ(FSpRstFLock(&fileSpec), noErr);
    EXPECT_EQ(FSpDelete(&fileSpec), noErr);
    EXPECT_FALSE(std::filesystem::exists(dir / "f"));
}

TEST(FileManager, ParameterBlocksLockAndUnlockAndReportInIoResult)
{
    TempFolder dir;
    lv::test::write_text(dir / "f", "x");
    FSSpec fileSpec = dir.fileSpec("f");
    // Builds a zeroed block that names a file by folder and name. The cast is there because
    // ioNamePtr is not const, as calls that look up by index write the name through it.
    auto block = [&](ConstStr255Param name) {
        HParamBlockRec pb {};
        pb.ioNamePtr = const_cast<StringPtr>(name);
        pb.ioDirID = dir.id();
        return pb;
    };
    auto locked = [&] {
        CInfoPBRec pb = block(fileSpec.name);
        return PBGetCatInfoSync(&pb) == noErr && (pb.ioFlAttrib & kioFlAttribLockedMask);
    };
    HParamBlockRec pb = block(fileSpec.name);
    EXPECT_EQ(PBHSetFLockSync(&pb), noErr);
    EXPECT_EQ(pb.ioResult, noErr);
    EXPECT_TRUE(locked());
    // A new block for the next call, so that no result of the last one, ioResult among them, can
    // pass for an answer of this one.
    pb = block(fileSpec.name);
    EXPECT_EQ(PBHRstFLockSync(&pb), noErr);
    EXPECT_FALSE(locked());
    HParamBlockRec missing = block(pstr("none"));
    EXPECT_EQ(PBHSetFLockSync(&missing), fnfErr);
    EXPECT_EQ(missing.ioResult, fnfErr);
    missing = block(pstr("none"));
    EXPECT_EQ(PBHRstFLockSync(&missing), fnfErr);
}

TEST(FileManager, RenameDeleteAndExchangeCarryTheSidecar)
{
    TempFolder dir;
    FSSpec a = dir.fileSpec("a"), b = dir.fileSpec("b");
    ASSERT_EQ(FSpCreate(&a, 0, FOUR_CHAR_CODE("AAAA"), 0), noErr);
    lv::test::write_text(dir / "a", "data a");
    ASSERT_EQ(FSpCreate(&b, 0, FOUR_CHAR_CODE("BBBB"), 0), noErr);
    lv::test::write_text(dir / "b", "data b");

    // The exchange must swap data and Finder information together: afterwards "a" has both "data
    // b" and type BBBB. Swapping the data alone would leave it with type AAAA.
    ASSERT_EQ(FSpExchangeFiles(&a, &b), noErr);
    FInfo info;
    FSpGetFInfo(&a, &info);
    EXPECT_EQ(info.fdType, FOUR_CHAR_CODE("BBBB"));
    EXPECT_EQ(lv::test::read_text(dir / "a"), "data b");

    EXPECT_EQ(FSpRename(&a, pstr("b")), dupFNErr);
    ASSERT_EQ(FSpRename(&a, pstr("c")), noErr);
    // The sidecar is found by its name, "._" before the file's own. If it stayed behind, "c" would
    // lose its type and "._a" would be left without a file.
    EXPECT_TRUE(std::filesystem::exists(dir / "._c"));
    EXPECT_FALSE(std::filesystem::exists(dir / "._a"));
    FSSpec c = dir.fileSpec("c");
    ASSERT_EQ(FSpDelete(&c), noErr);
    EXPECT_FALSE(std::filesystem::exists(dir / "._c"));
}

TEST(FileManager, CatalogIndexListsItemsInOrderWithoutSidecars)
{
    TempFolder dir;
    // Made out of order to show that the listing sorts. The type and creator of 1 give the files
    // sidecars, which the listing must leave out.
    for (auto* name : { "b", "a", "c" }) {
        FSSpec s = dir.fileSpec(name);
        FSpCreate(&s, 1, 1, 0);
    }
    std::filesystem::create_directory(dir / "folder");
    std::vector<std::string> seen;
    Str255 name;
    CInfoPBRec pb;
    pb.ioNamePtr = name;
    for (SInt16 i = 1;; ++i) {
        // Set anew on each round, because in the classic interface this field is also an output
        // and can come back holding the item's own ID.
        pb.ioDirID = dir.id();
        pb.ioFDirIndex = i;
        if (PBGetCatInfoSync(&pb) != noErr)
            break;
        seen.push_back(lv::pstring_to_std(name) + ((pb.ioFlAttrib & kioFlAttribDirMask) ? "/" : ""));
    }
    // Indexes start at 1, so with four items the fifth call is the one that ends the loop.
    EXPECT_EQ(pb.ioResult, fnfErr);
    EXPECT_EQ(seen, (std::vector<std::string> { "a", "b", "c", "folder/" }));
}

TEST(FileManager, RefsCatalogInfoAndPaths)
{
    TempFolder dir;
    lv::test::write_text(dir / "f", "12345");
    FSSpec fileSpec = dir.fileSpec("f");
    FSRef ref;
    ASSERT_EQ(FSpMakeFSRef(&fileSpec, &ref), noErr);
    FSCatalogInfo info;
    HFSUniStr255 name;
    FSSpec back;
    FSRef parent;
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoGettableInfo, &info, &name, &back, &parent), noErr);
    EXPECT_EQ(info.dataLogicalSize, 5u);
    EXPECT_EQ(info.parentDirID, UInt32(dir.id()));
    EXPECT_EQ(name.length, 1);
    EXPECT_EQ(name.unicode[0], u'f');
    EXPECT_EQ(+back.parID, +fileSpec.parID);
    UInt8 path[1024];
    ASSERT_EQ(FSRefMakePath(&parent, path, sizeof path), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(path)), dir.path());
    FSRef missing;
    // Unlike an FSSpec, an FSRef can stand only for something that exists, so a missing path is an
    // error with nothing to use afterwards.
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>((dir / "nothing").c_str()), &missing, nullptr), fnfErr);
}

TEST(FileManager, UnicodeNamesInAFolderStayInIt)
{
    TempFolder dir;
    lv::test::write_text(dir / "a:b", "x");
    FSRef parent;
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(dir.path().c_str()), &parent, nullptr), noErr);
    // Gives an empty string when the call fails, so a comparison with the expected path fails too
    // and the test goes on.
    auto path_of = [](const FSRef& r) {
        UInt8 path[1024];
        return FSRefMakePath(&r, path, sizeof path) == noErr ? std::string(reinterpret_cast<char*>(path)) : std::string();
    };

    // A slash in a Mac name is a colon on disk.
    FSRef child;
    const std::u16string slashed = u"a/b";
    ASSERT_EQ(FSMakeFSRefUnicode(&parent, slashed.size(), reinterpret_cast<const UniChar*>(slashed.data()), 0, &child), noErr);
    EXPECT_EQ(path_of(child), dir / "a:b");
    FSRef folder;
    FSSpec folderSpec {};
    UInt32 folderID = 0;
    const std::u16string sub = u"sub";
    ASSERT_EQ(FSCreateDirectoryUnicode(&parent, sub.size(), reinterpret_cast<const UniChar*>(sub.data()), 0, nullptr,
                  &folder, &folderSpec, &folderID),
        noErr);
    EXPECT_EQ(path_of(folder), dir / "sub");
    EXPECT_EQ(lv::path_from_spec(folderSpec), dir / "sub");
    EXPECT_EQ(SInt32(folderID), lv::directory_id_of_path(dir / "sub"));

    // The last name needs its length of 3 spelled out; built from the pointer alone it would stop
    // at the NUL and become a plain "a".
    for (const std::u16string& bad : { std::u16string(), std::u16string(u"."), std::u16string(u".."),
             std::u16string(u"a\0b", 3) }) {
        const auto* name = reinterpret_cast<const UniChar*>(bad.data());
        EXPECT_EQ(FSMakeFSRefUnicode(&parent, bad.size(), name, 0, &child), bdNamErr) << bad.size();
        EXPECT_EQ(FSCreateDirectoryUnicode(&parent, bad.size(), name, 0, nullptr, nullptr, nullptr, nullptr), bdNamErr)
            << bad.size();
    }
    // A null name or parent is a wrong argument, paramErr, and is told apart from a name that was
    // given but is not allowed, bdNamErr.
    EXPECT_EQ(FSCreateDirectoryUnicode(&parent, 1, nullptr, 0, nullptr, nullptr, nullptr, nullptr), paramErr);
    EXPECT_EQ(FSMakeFSRefUnicode(nullptr, sub.size(), reinterpret_cast<const UniChar*>(sub.data()), 0, &child), paramErr);
    // Counted before the resource file is made: the two entries are "a:b" and "sub".
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2) << "refused names create nothing";
    // A new resource file answers its FSRef and FSSpec the same way.
    FSRef resources;
    FSSpec resourcesSpec {};
    const std::u16string rsrc = u"res";
    ASSERT_EQ(FSCreateResourceFile(&parent, rsrc.size(), reinterpret_cast<const UniChar*>(rsrc.data()), 0, nullptr, 0,
                  nullptr, &resources, &resourcesSpec),
        noErr);
    EXPECT_EQ(path_of(resources), dir / "res");
    EXPECT_EQ(lv::path_from_spec(resourcesSpec), dir / "res");
}

TEST(FileManager, FoldersFollowTheOverridesAndTheTemporaryFolderIsPrivate)
{
    TempFolder dir;
    lv::set_folder_override(kDocumentsFolderType, dir / "Documents");
    SInt16 vRef;
    SInt32 dirID;
    // The override points at a folder not made yet, so the first call finds nothing and the
    // second, allowed to create, makes it.
    EXPECT_EQ(FindFolder(kUserDomain, kDocumentsFolderType, kDontCreateFolder, &vRef, &dirID), fnfErr);
    ASSERT_EQ(FindFolder(kUserDomain, kDocumentsFolderType, kCreateFolder, &vRef, &dirID), noErr);
    EXPECT_EQ(lv::path_of_directory_id(dirID), dir / "Documents");
    lv::set_folder_override(kDocumentsFolderType, "");

    ASSERT_EQ(FindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &vRef, &dirID), noErr);
    struct stat st;
    ASSERT_EQ(::stat(lv::path_of_directory_id(dirID).c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode and leaves the permissions; 0700 lets the owner
    // alone read, write or enter.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(FileManager, SafeWriteReplacesWholeFilesOnly)
{
    TempFolder dir;
    lv::test::write_text(dir / "f", "old");
    ASSERT_EQ(lv::write_file_atomically(dir / "f", "new contents"), noErr);
    EXPECT_EQ(lv::test::read_text(dir / "f"), "new contents");
    // A folder that does not exist: nothing is written anywhere.
    EXPECT_NE(lv::write_file_atomically(dir / "missing/f", "x"), noErr);
    // One entry means that neither the replacement nor the failed write left a temporary file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    // Without the flushes (a private working copy) the replacement is the same; the
    // policy is back once the last scope ends.
    {
        lv::UnflushedWritesScope outer;
        lv::UnflushedWritesScope inner;
        EXPECT_FALSE(lv::writes_are_flushed());
        ASSERT_EQ(lv::write_file_atomically(dir / "f", "unflushed"), noErr);
    }
    EXPECT_TRUE(lv::writes_are_flushed());
    EXPECT_EQ(lv::test::read_text(dir / "f"), "unflushed");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A working copy's sidecar (unflushed writes) is rewritten only when its bytes change,
// and then it holds the new ones; a flushed write rewrites it whatever it holds, so that
// what it answers for is flushed.
TEST(FileManager, UnflushedWritesKeepASidecarThatIsAlreadyRight)
{
    struct Case {
        const char* name;
        bool flushed;
        OSType type;
        bool rewritten;
    };
    // The order matters, as the cases share one sidecar. The file starts as ZQDX, the second case
    // turns it to TEXT, and only for that reason does the third write the same bytes again.
    const Case cases[] = {
        { "same bytes, unflushed", false, FOUR_CHAR_CODE("ZQDX"), false },
        { "new bytes, unflushed", false, FOUR_CHAR_CODE("TEXT"), true },
        { "same bytes, flushed", true, FOUR_CHAR_CODE("TEXT"), true },
    };
    TempFolder dir;
    lv::test::write_text(dir / "doc", "data");
    FSSpec spec = dir.fileSpec("doc");
    FInfo info {};
    info.fdType = FOUR_CHAR_CODE("ZQDX");
    info.fdCreator = FOUR_CHAR_CODE("ZQLX");
    ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);
    // The inode number tells a rewrite from a file left alone: a replacement is a new file put in
    // the old one's place, so the number changes even when the bytes do not. EXPECT is used
    // because ASSERT cannot return from a lambda that gives a value.
    const auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat((dir / "._doc").c_str(), &st), 0);
        return st.st_ino;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ino_t before = inode();
        {
            // The optional lets the scope be entered for some cases only and still last to the end
            // of the block.
            std::optional<lv::UnflushedWritesScope> unflushed;
            if (!c.flushed)
                unflushed.emplace();
            info.fdType = c.type;
            ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);
        }
        EXPECT_EQ(inode() != before, c.rewritten);
        FInfo read {};
        ASSERT_EQ(FSpGetFInfo(&spec, &read), noErr);
        EXPECT_EQ(read.fdType, c.type);
        EXPECT_EQ(read.fdCreator, FOUR_CHAR_CODE("ZQLX"));
    }
}

// Any small file written without the flushes (a working copy's image catalogue as much as
// its sidecar) is left alone when it already holds the bytes; different bytes of the same
// length, a flushed write and a file past the compared size are written anew.
TEST(FileManager, UnflushedWritesLeaveAFileThatIsAlreadyRight)
{
    struct Case {
        const char* name;
        bool flushed;
        std::string before, after;
        bool rewritten;
    };
    // 1,048,577 bytes, one more than 1 MiB, so this file is written anew although its bytes are
    // the same.
    const std::string large((1 << 20) + 1, 'x');
    const Case cases[] = {
        { "same bytes, unflushed", false, "<catalog/>", "<catalog/>", false },
        { "same length, new bytes", false, "<catalog/>", "<catalog+>", true },
        { "same bytes, flushed", true, "<catalog/>", "<catalog/>", true },
        { "same bytes, too large to compare", false, large, large, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so unlike the sidecar cases these do not depend on their
        // order.
        TempFolder dir;
        lv::test::write_text(dir / "Lettrovane Document.xml", c.before);
        struct stat before {}, after {};
        ASSERT_EQ(::stat((dir / "Lettrovane Document.xml").c_str(), &before), 0);
        {
            std::optional<lv::UnflushedWritesScope> unflushed;
            if (!c.flushed)
                unflushed.emplace();
            ASSERT_EQ(lv::write_file_atomically(dir / "Lettrovane Document.xml", c.after), noErr);
        }
        ASSERT_EQ(::stat((dir / "Lettrovane Document.xml").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.rewritten);
        // Checked for the files left alone too: skipping a write is right only when the file
        // already holds the wanted bytes.
        EXPECT_EQ(lv::test::read_text(dir / "Lettrovane Document.xml"), c.after);
    }
}
