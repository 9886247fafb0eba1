// The PostScript output stream: handle growth in steps, line ends, delivery as picture
// comments in pieces that end at line ends, the temporary file of file mode, and the
// stop when memory runs out.
#include "model/ObjectPictureComments.h"
#include "platform/core/Memory.h"
#include "platform/files/Files.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintingState.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Exercises the PostScript output stream through the global record gPSOutputStream, which opening,
// writing, rewinding, delivering and closing all share. The program state is reset before and
// after each test, since that record, the printing flags and the current print session would
// otherwise carry over into the next one. A stream has to be open before it is written; rewinding
// and delivery empty it but leave it to be closed.
class PostScriptStreamTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(PostScriptStreamTest, HandleModeGrowsInStepsOf256)
{
    ASSERT_EQ(OpenPSOutput(kPSHandleMode), noErr);
    EXPECT_EQ(gPSOutputStream.capacity, 4098);
    EXPECT_EQ(gPSOutputStream.length, 0);
    // Filling the 4098 bytes to the last one must not grow the handle; the single byte after them
    // does, by one step to 4354.
    const std::string exact(4098, 'x');
    ASSERT_EQ(lv::ps_write(exact), noErr);
    EXPECT_EQ(gPSOutputStream.capacity, 4098) << "exactly the room there is";
    ASSERT_EQ(WritePSChar('y'), noErr);
    EXPECT_EQ(gPSOutputStream.capacity, 4098 + 256);
    ASSERT_EQ(RewindPSOutput(), noErr);
    EXPECT_EQ(gPSOutputStream.capacity, 4098);
    EXPECT_EQ(gPSOutputStream.length, 0);
    ASSERT_EQ(WritePSLine(nullptr, 0), noErr);
    EXPECT_EQ(lv::ps_output_text(), "\r") << "an empty line is its line end alone";
    EXPECT_EQ(ClosePSOutput(false), noErr);
    EXPECT_EQ(WritePSChar('z'), -1) << "no handle, no write";
    EXPECT_EQ(RewindPSOutput(), -1);
}

TEST_F(PostScriptStreamTest, GrowthThatCannotBeHadStopsWithMemFull)
{
    // The stream is opened before the hook makes allocations fail, so what is refused is the
    // growth past 4098 bytes that 10000 need.
    ASSERT_EQ(OpenPSOutput(kPSHandleMode), noErr);
    lv::set_allocation_failure_hook([](std::size_t, void*) { return true; }, nullptr);
    const OSErr err = lv::ps_write(std::string(10000, 'x'));
    lv::set_allocation_failure_hook(nullptr, nullptr);
    EXPECT_EQ(err, memFullErr);
    EXPECT_EQ(gPSOutputStream.length, 0) << "nothing half-written";
}

TEST_F(PostScriptStreamTest, DeliveryAsCommentsCutsAtLineEnds)
{
    // Printing to a PostScript printer: the comments reach the printed text.
    gPrintingInProgress = 1;
    gPrinterAcceptsPostScript = 1;
    struct {
        std::string text;
        std::size_t pieces;
    } const cases[] = {
        { std::string(31999, 'a'), 1 },
        { std::string(20000, 'a').append("\r").append(20000, 'b'), 2 },
        { std::string(70000, 'w'), 3 }, // no line end at all: cut at full width
    };
    for (const auto& c : cases) {
        ASSERT_EQ(PMCreateSession(&gPrintSession), noErr);
        ASSERT_EQ(OpenPSOutput(kPSHandleMode), noErr);
        ASSERT_EQ(lv::ps_write(c.text), noErr);
        ASSERT_EQ(DeliverPSOutput(), noErr);
        // A piece of odd length reaches the printer with one zero byte of padding.
        std::string printed = lv::print_session_postscript(gPrintSession);
        // The texts hold no zero bytes of their own, so dropping them all removes nothing but
        // padding.
        std::erase(printed, '\0');
        EXPECT_EQ(printed, c.text) << "each byte once, in order";
        EXPECT_EQ(gPSOutputStream.length, 0) << "emptied after delivery";
        ASSERT_EQ(ClosePSOutput(false), noErr);
        EXPECT_EQ(PMRelease(gPrintSession), noErr);
        EXPECT_EQ(gPrintSession, 0u) << "the current session released";
    }
}

TEST_F(PostScriptStreamTest, FileModeKeepsOrDeletesItsTemporaryFile)
{
    for (const bool remove : { true, false }) {
        ASSERT_EQ(OpenPSOutput(kPSFileMode), noErr);
        // The path is taken while the stream is open, because it is needed after closing to see
        // whether the file is still there.
        const std::string path = lv::path_from_spec(gPSOutputStream.fileSpec);
        EXPECT_NE(path.find("TEMP-tmp-"), std::string::npos) << path;
        ASSERT_EQ(lv::ps_line("%!PS"), noErr);
        ASSERT_EQ(lv::ps_write(std::string(70000, 'q')), noErr);
        // The line is 4 characters and its line end, hence 5.
        EXPECT_EQ(gPSOutputStream.length, 5 + 70000);
        EXPECT_EQ(lv::ps_output_text().size(), 70005u) << "what is buffered is read back too";
        ASSERT_EQ(ClosePSOutput(remove), noErr);
        EXPECT_EQ(std::filesystem::exists(path), !remove) << path;
        if (!remove) {
            // The full 70005 bytes on disk show that closing writes out the buffered rest; the
            // test then deletes the kept file itself.
            EXPECT_EQ(std::filesystem::file_size(path), 70005u);
            std::filesystem::remove(path);
        }
    }
}

TEST_F(PostScriptStreamTest, MissingResourceFailsTheJobInsteadOfEndingTheProgram)
{
    ASSERT_EQ(OpenPSOutput(kPSHandleMode), noErr);
    // The error is both returned and left in gRasterFileError, and the stream stays empty.
    EXPECT_EQ(WritePSTextResource(32001), resNotFound);
    EXPECT_EQ(gRasterFileError, resNotFound);
    EXPECT_EQ(gPSOutputStream.length, 0);
}

}
