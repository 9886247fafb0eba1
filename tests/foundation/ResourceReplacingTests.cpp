/*
 * Exercises replacing and updating resources in a resource file, opening a data file from a reply
 * record, and spooling a picture into such a file while it is being drawn. The fixture gives each
 * test its own temporary directory and makes reply records and handles for it. The resource tests
 * write, close the file and open it again read only, so what they check comes from the stored
 * file. The spooling tests work through globals: gDocFileParamBlock must name the target file
 * before anything is drawn, and write errors are collected in gSpoolWriteFailed and
 * gSpoolWriteError.
 */
#include "foundation/PictureSpooling.h"
#include "foundation/files/ResourceReplacing.h"

#include "platform/core/Memory.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class DocumentFileUtilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests in one process share the program's globals, so each test starts from a reset.
        lv::test::reset_program_state();
        std::string tmpl = (fs::temp_directory_path() / "lv-replace-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer. The path is
        // copied into m_dir and outlives tmpl.
        m_dir = ::mkdtemp(tmpl.data());
    }
    void TearDown() override
    {
        lv::reset_picture_spooling();
        std::error_code ec;
        // With an error code passed in, a file system failure during cleanup is ignored instead of
        // thrown out of the teardown.
        fs::remove_all(m_dir, ec);
    }
    FileReplyRec reply(const std::string& name) const
    {
        FileReplyRec r {};
        const OSErr err = lv::spec_from_path(m_dir + "/" + name, &r.sfFile);
        // fnfErr is accepted because a reply may name a file that a test has yet to create, or
        // wants to be absent.
        EXPECT_TRUE(err == noErr || err == fnfErr);
        r.sfGood = true;
        return r;
    }
    static Handle bytes(const std::string& text)
    {
        // The block holds exactly the text's bytes, with no length byte and no terminator. Reading
        // it back therefore needs GetHandleSize.
        Handle h = NewHandle(Size(text.size()));
        std::memcpy(*h, text.data(), text.size());
        return h;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string m_dir;
};

TEST_F(DocumentFileUtilityTest, ReplaceResourceLeavesOneCopyOfTheNewData)
{
    const FileReplyRec r = reply("res");
    FSpCreateResFile(&r.sfFile, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("ZQDX"), 0);
    ASSERT_EQ(ResError(), noErr);
    const ResFileRefNum saved = CurResFile();
    ResFileRefNum file = FSpOpenResFile(&r.sfFile, fsRdWrPerm);
    ASSERT_GT(file, 0);
    // The current resource file is global state: AddResource writes to it and the Get1 and Count1
    // calls look only there. That is why it is selected after each open and the saved one is put
    // back after each close.
    UseResFile(file);
    // Two old copies of FOUR_CHAR_CODE("strL") 2121, as a damaged file may hold.
    AddResource(bytes("old one"), FOUR_CHAR_CODE("strL"), 2121, nullptr);
    AddResource(bytes("old two"), FOUR_CHAR_CODE("strL"), 2121, nullptr);
    ASSERT_EQ(ResError(), noErr);

    Handle fresh = bytes("new data");
    ASSERT_EQ(ReplaceResource(fresh, 2121, FOUR_CHAR_CODE("strL"), true, nullptr), noErr);
    // Detached: the caller still owns the handle.
    EXPECT_EQ(HomeResFile(fresh), -1);
    // Disposing is correct only because the handle is detached; a handle still in the resource map
    // would leave the map pointing at freed memory.
    DisposeHandle(fresh);
    CloseResFile(file);
    UseResFile(saved);

    file = FSpOpenResFile(&r.sfFile, fsRdPerm);
    ASSERT_GT(file, 0);
    UseResFile(file);
    // A count of 1 shows that both old copies are gone, not just the first one found.
    EXPECT_EQ(Count1Resources(FOUR_CHAR_CODE("strL")), 1);
    Handle h = Get1Resource(FOUR_CHAR_CODE("strL"), 2121);
    ASSERT_TRUE(h);
    EXPECT_EQ(std::string(*h, GetHandleSize(h)), "new data");
    CloseResFile(file);
    UseResFile(saved);
}

TEST_F(DocumentFileUtilityTest, UpdateOrAddResourceResizesTheExistingResource)
{
    const FileReplyRec r = reply("res");
    FSpCreateResFile(&r.sfFile, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("ZQDX"), 0);
    const ResFileRefNum saved = CurResFile();
    ResFileRefNum file = FSpOpenResFile(&r.sfFile, fsRdWrPerm);
    ASSERT_GT(file, 0);
    UseResFile(file);
    Handle first = bytes("short");
    // No TEXT 300 exists yet, so this call adds it with 5 bytes. The next call finds it and must
    // grow it to 18 bytes; keeping the old size would cut the text off.
    ASSERT_EQ(UpdateOrAddResource(first, 300, FOUR_CHAR_CODE("TEXT"), true), noErr);
    Handle second = bytes("a much longer text");
    ASSERT_EQ(UpdateOrAddResource(second, 300, FOUR_CHAR_CODE("TEXT"), false), noErr);
    // The test frees both handles while the file is still open, so it counts on neither of them
    // being left in the resource map.
    DisposeHandle(second);
    DisposeHandle(first);
    CloseResFile(file);
    UseResFile(saved);

    file = FSpOpenResFile(&r.sfFile, fsRdPerm);
    UseResFile(file);
    EXPECT_EQ(Count1Resources(FOUR_CHAR_CODE("TEXT")), 1);
    Handle h = Get1Resource(FOUR_CHAR_CODE("TEXT"), 300);
    ASSERT_TRUE(h);
    EXPECT_EQ(std::string(*h, GetHandleSize(h)), "a much longer text");
    CloseResFile(file);
    UseResFile(saved);
}

TEST_F(DocumentFileUtilityTest, OpenFileFromReplyForWritingKeepsAnExistingFile)
{
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the file is opened again.
    std::ofstream(m_dir + "/doc", std::ios::binary) << "kept";
    FileReplyRec r = reply("doc");
    ParamBlockRec pb {};
    ASSERT_EQ(OpenFileFromReply(&pb, FOUR_CHAR_CODE("PICT"), FOUR_CHAR_CODE("ZQLX"), kOpenFileForWriting, &r), noErr);
    ASSERT_EQ(pb.ioResult, noErr);
    EXPECT_EQ(FSClose(pb.ioRefNum), noErr);
    // Opening for writing does not truncate: the old bytes stay, while the type and creator are
    // set to the ones passed in.
    EXPECT_EQ(read("doc"), "kept");
    FInfo info {};
    ASSERT_EQ(FSpGetFInfo(&r.sfFile, &info), noErr);
    EXPECT_EQ(info.fdType, OSType(FOUR_CHAR_CODE("PICT")));
    EXPECT_EQ(info.fdCreator, OSType(FOUR_CHAR_CODE("ZQLX")));

    // Reading a file that is not there reports it in the block; nothing is made.
    FileReplyRec missing = reply("absent");
    ParamBlockRec rb {};
    // There are two separate results: the return value stays noErr and the failed open appears
    // only in ioResult, so callers have to look at both.
    EXPECT_EQ(OpenFileFromReply(&rb, 0, 0, kOpenFileForReading, &missing), noErr);
    EXPECT_EQ(rb.ioResult, fnfErr);
    EXPECT_FALSE(fs::exists(m_dir + "/absent"));
}

TEST_F(DocumentFileUtilityTest, SpooledPictureGoesIntoTheFileWordAligned)
{
    FileReplyRec r = reply("spool.pict");
    // The spooler writes through this global block, so the file is opened into it and not into a
    // local one.
    ASSERT_EQ(OpenFileFromReply(&gDocFileParamBlock, FOUR_CHAR_CODE("PICT"), FOUR_CHAR_CODE("ZQLX"), kOpenFileForWriting, &r), noErr);
    ASSERT_EQ(gDocFileParamBlock.ioResult, noErr);

    GWorldPtr world = nullptr;
    Rect bounds = {0, 0, 20, 20};
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    CQDProcs procs {};
    lv::install_picture_spooling(&procs);
    // The port keeps a pointer to procs, not a copy. It is cleared again below, before procs goes
    // out of scope.
    SetPortGrafProcs(world, &procs);

    // 72 << 16 is 72.0 as a 16.16 fixed-point number, the resolution in each direction.
    OpenCPicParams params {bounds, 72 << 16, 72 << 16, -2, 0, 0};
    PicHandle pic = OpenCPicture(&params);
    ASSERT_TRUE(pic);
    PaintRect(&bounds);
    // A comment with an odd data length: the spooler pads the file to an even mark.
    Handle data = NewHandle(3);
    std::memcpy(*data, "abc", 3);
    PicComment(19533, 3, data);
    SInt32 mark = 0;
    // The mark is read before ClosePicture, so an even value shows that the padding follows the
    // comment itself and is not left to the end of the picture.
    ASSERT_EQ(GetFPos(gDocFileParamBlock.ioRefNum, &mark), noErr);
    EXPECT_EQ(mark % 2, 0);
    DisposeHandle(data);
    ClosePicture();
    SetPortGrafProcs(world, nullptr);
    SetGWorld(savedPort, savedDevice);
    KillPicture(pic);
    DisposeGWorld(world);
    ASSERT_EQ(FSClose(gDocFileParamBlock.ioRefNum), noErr);

    EXPECT_FALSE(gSpoolWriteFailed);
    EXPECT_EQ(gSpoolWriteError, noErr);
    const std::string file = read("spool.pict");
    ASSERT_GT(file.size(), 40u);
    EXPECT_EQ(file.size() % 2, 0u);
    // The comment's kind and its three bytes made it into the file.
    const char kind[] = {char(0x00), char(0xA1), char(0x4C), char(0x4D), 0, 3, 'a', 'b', 'c'};
    // The pattern is the long comment opcode 0x00A1, the kind 19533 as 0x4C4D, the length 3 and
    // the data, high bytes first. Its size is given explicitly because it starts with a zero byte,
    // which would end a C string at once.
    EXPECT_NE(file.find(std::string(kind, sizeof kind)), std::string::npos);
}

TEST_F(DocumentFileUtilityTest, FailedSpooledWriteSticks)
{
    // A block with no open file: every write fails and the first error is kept.
    gDocFileParamBlock = {};
    gDocFileParamBlock.ioRefNum = 4711;
    const char bytes[4] = {1, 2, 3, 4};
    // The proc is called directly, with no port or picture, because the reference number in the
    // global block is enough to make the write fail.
    SpoolPutPicProc(bytes, 4);
    EXPECT_TRUE(gSpoolWriteFailed);
    EXPECT_NE(gSpoolWriteError, noErr);
    EXPECT_EQ(gLastFileError, gSpoolWriteError);
}

} // namespace
