/*
 * Checks the fitting of preview rectangles and the program's side of the file dialogs: save
 * questions, opening files, importer types, typed names and previews. No user is needed, because a
 * test queues the answer with answer_next before the dialog runs and then looks at the result, the
 * globals or the queued Apple event. The preview test calls the preview procedure directly with a
 * hand-made callback record and reads pixels back from an offscreen world.
 */
#include "documents/ui/NavigationDialogs.h"

#include "documents/ui/SaveQuestions.h"
#include "foundation/QDStateSavers.h"
#include "platform/cf/CFString.h"
#include "platform/files/Resources.h"
#include "platform/files/SafeWrite.h"
#include "platform/files/TempFolder.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/AppleEvents.h"
#include "support/PreviewPictureFiles.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(FitRectProportionally, ScalesDownOnlyAndCentres)
{
    // Rect fields run top, left, bottom, right. For the 400 high, 100 wide case the scale is
    // 100/400, giving a width of 25; the spare 175 halves to 87, so left is 20 + 87 = 107.
    const Rect bounds = { 10, 20, 110, 220 }; // 200 wide, 100 high
    struct Case {
        Rect source, expected;
    } cases[] = {
        { { 0, 0, 50, 100 }, { 35, 70, 85, 170 } },     // smaller: centred, not scaled
        { { 0, 0, 100, 400 }, { 35, 20, 85, 220 } },    // too wide: width fits
        { { 0, 0, 400, 100 }, { 10, 107, 110, 132 } },  // too tall: height fits
        { { 0, 0, 300, 800 }, { 22, 20, 97, 220 } },    // both too large: the width decides
        { { 0, 0, 51, 101 }, { 34, 69, 85, 170 } },     // odd spare halved downwards
        { { 0, 0, 0, 0 }, { 60, 120, 60, 120 } },       // empty stays empty
    };
    for (const Case& c : cases) {
        Rect r;
        FitRectProportionally(&c.source, &bounds, &r);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.source.right << "x" << c.source.bottom << " gives " << r.left << ","
                                                << r.top << "," << r.right << "," << r.bottom;
    }
}

}

namespace {

// Resetting on both sides keeps queued answers and changed globals from passing between tests.
class NavigationDialogTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(NavigationDialogTest, QuestionsAnswerWhatTheUserChose)
{
    struct Case {
        bool discard;
        NavUserAction action;
        SInt16 answer;
    } cases[] = {
        {false, kNavUserActionSaveChanges, kAskAnswerSave},
        {false, kNavUserActionDontSaveChanges, kAskAnswerDontSave},
        {false, kNavUserActionCancel, kAskAnswerCancel},
        {true, kNavUserActionDiscardChanges, kAskAnswerDontSave},
        {true, kNavUserActionCancel, kAskAnswerCancel},
    };
    for (const Case& c : cases) {
        // The answer has to be queued before the question is asked. Discarding and not saving give
        // the same answer code, so callers need not know which form of the question was shown.
        lv::nav::answer_next({c.action, {}});
        SInt16 answer = 0;
        ASSERT_EQ(AskSaveOrDiscardChanges(kNavSaveChangesClosingDocument, nullptr, &answer, c.discard), noErr);
        EXPECT_EQ(answer, c.answer) << c.action;
        EXPECT_EQ(gLastNavAnswer, c.answer);
    }
    // Without a place to store the answer the call returns paramErr.
    EXPECT_EQ(AskSaveOrDiscardChanges(kNavSaveChangesOther, nullptr, nullptr, false), paramErr);
}

TEST_F(NavigationDialogTest, FilesChosenToOpenGoToTheProgramAsAnOpenEvent)
{
    NavDialogContext context {};
    NavDialogCreationOptions options;
    ASSERT_EQ(NavGetDefaultDialogCreationOptions(&options), noErr);
    NavDialogRef dialog = nullptr;
    // The context is handed over by address for the event handler to use, so it must outlive the
    // dialog.
    ASSERT_EQ(NavCreateGetFileDialog(&options, nullptr, HandleNavDialogEvent, nullptr, nullptr, &context, &dialog), noErr);
    lv::nav::answer_next({kNavUserActionOpen, {"/tmp/a.zqdx", "/tmp/b.png"}});
    ASSERT_EQ(NavDialogRun(dialog), noErr);
    NavDialogDispose(dialog);
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    // Choosing files opens nothing by itself here: the handler posts an open-documents event,
    // which is found at the front of the queue once the dialog has run.
    ASSERT_TRUE(lv::front_apple_event(&eventClass, &eventID));
    EXPECT_EQ(eventClass, kCoreEventClass);
    EXPECT_EQ(eventID, kAEOpenDocuments);
}

TEST_F(NavigationDialogTest, ImporterTypesAndTypedNames)
{
    const OSType fixed[] = {FOUR_CHAR_CODE("ZQDC"), FOUR_CHAR_CODE("ZQDX"), FOUR_CHAR_CODE("EPSF")};
    ASSERT_EQ(CollectGraphicsImporterTypes(3, fixed), noErr);
    // The three given types come first in their order, and 'PICT' from the importers follows as
    // the fourth. With no given types it is the only one.
    ASSERT_EQ(gImporterTypeCount, 4);
    EXPECT_EQ(gImporterTypes[0], FOUR_CHAR_CODE("ZQDC"));
    EXPECT_EQ(gImporterTypes[3], FOUR_CHAR_CODE("PICT"));
    ASSERT_EQ(CollectGraphicsImporterTypes(0, nullptr), noErr); // replaces the list
    EXPECT_EQ(gImporterTypeCount, 1);

    NavReplyRecord reply;
    // The name is 5 + 80 = 85 characters, more than the 63 that are kept. The é is two bytes in
    // UTF-8 but one in Mac Roman, so it is character 4, at name[4] after the length byte.
    reply.saveFileName = lv::cfstring_create_utf8("Caf\xC3\xA9 " + std::string(80, 'x'));
    NavDialogContext context {};
    Str255 name;
    ASSERT_EQ(GetNavSaveFileName(nullptr, &context, &reply, name), noErr);
    EXPECT_EQ(name[0], 63);
    EXPECT_EQ(name[4], 0x8E); // é in Mac Roman
    CFRelease(reply.saveFileName);
    // A reply without a name gives paramErr, and the field is cleared because the string was just
    // released.
    reply.saveFileName = nullptr;
    EXPECT_EQ(GetNavSaveFileName(nullptr, &context, &reply, name), paramErr);
}

} // namespace

// The open dialog's preview procedure: an exported file's preview picture (its resource
// fork's first 'PICT') is drawn fitted into the preview area; a file without one draws
// nothing and leaves the area to the dialog; the current resource file stays as it was.
TEST_F(NavigationDialogTest, ThePreviewProcedureDrawsAFilesPreviewPicture)
{
    lv::test::TempFolder folder;
    const FSSpec withPicture = folder.fileSpec("Poster.eps");
    ASSERT_EQ(lv::write_file_atomically(folder / "Poster.eps", "%!PS"), noErr);
    ASSERT_EQ(lv::write_file_atomically(folder / "Plain.eps", "%!PS"), noErr);

    // A 300 by 100 picture, red: fitted into the 180-pixel area it is 180 by 60, centred.
    ASSERT_TRUE(lv::test::add_preview_picture(withPicture, FOUR_CHAR_CODE("EPSF"), { 0, 0, 100, 300 }, { 0xFFFF, 0, 0 }, 18459));
    const ResFileRefNum before = CurResFile();

    const Rect area { 0, 0, 180, 180 };
    GWorldPtr port = nullptr;
    ASSERT_EQ(NewGWorld(&port, 32, &area, nullptr, nullptr, 0), noErr);
    struct Case {
        const char* what;
        std::string path;
        bool drawn;
    };
    const Case cases[] = { { "a preview picture", folder / "Poster.eps", true }, { "none", folder / "Plain.eps", false },
        { "no such file", folder / "Gone.eps", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes the offscreen world current for this pass and restores the previous one at the end
        // of it. The erase to white removes the last case's picture, so a case that draws nothing
        // can be told apart.
        StSaveGWorld saved(port);
        const RGBColor white { 0xFFFF, 0xFFFF, 0xFFFF };
        RGBBackColor(&white);
        EraseRect(&area);
        AEDescList item = lv::make_file_list({ c.path });
        NavCBRec rec;
        rec.previewRect = area;
        // The record holds only a pointer to the file list, so the list is disposed after the
        // preview call.
        rec.eventData.eventDataParms.param = &item;
        EXPECT_EQ(DrawGetFileDialogPreview(&rec, nullptr), c.drawn);
        AEDisposeDesc(&item);
        // Reading the preview means opening the file's resource fork, which would otherwise change
        // the current resource file.
        EXPECT_EQ(CurResFile(), before);
        const auto pixel = [&](int x, int y) {
            PixMapHandle pm = GetGWorldPixMap(port);
            UInt32 p;
            std::memcpy(&p, GetPixBaseAddr(pm) + y * GetPixRowBytes(pm) + x * 4, 4);
            // The top byte of a 32-bit pixel carries no colour, so it is masked off before
            // comparing.
            return p & 0xFFFFFF;
        };
        EXPECT_EQ(pixel(90, 90), c.drawn ? 0xFF0000u : 0xFFFFFFu);
        // The fitted picture is 60 rows high in an area of 180, so (180 - 60) / 2 = 60 rows stay
        // white above it: row 59 is the last white one and row 60 the first red.
        EXPECT_EQ(pixel(90, 59), 0xFFFFFFu) << "above the fitted picture";
        EXPECT_EQ(pixel(90, 60), c.drawn ? 0xFF0000u : 0xFFFFFFu) << "its first row";
    }
    DisposeGWorld(port);
}
