// The smaller document commands: zoom steps, the background object, the object-cache
// mode, the tool palette item, page points at the zoom, the start-up buffers, the glyph
// outline samples and printing a file by its MIME type.
#include "ShellTestSupport.h"

#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "render/ObjectRendering.h"
#include "render/page/PageGeometry.h"
#include "platform/quickdraw/Quickdraw.h"
#include "shell/menus/DocumentCommands.h"
#include "support/DocumentFixture.h"
#include "support/PortPixels.h"
#include "../postscript/PrintDialogFixture.h"

#include "foundation/QDStateSavers.h"
#include "paths/PathNodeList.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/Fonts.h"
#include "platform/print/PrintQueues.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "postscript/PrintingState.h"

namespace {

// Runs document commands and start-up routines and checks the globals, pixels and print jobs they
// leave. Page rectangles and the cache mode are globals, so the tests that change them save the
// old values and put them back. The printing test replaces the question to the printer with a
// lambda, clicks through the print dialog by script and reads the captured jobs. The lambda's
// answer and the question it received pass through static members of that fixture.
struct DocumentCommands : lv::test::ShellTest {
    void TearDown() override
    {
        lv::test::dispose_current_list();
        ShellTest::TearDown();
    }
};

TEST_F(DocumentCommands, ZoomStepsBackgroundObjectAndCacheMode)
{
    // Values between two steps go down, never to the nearer one: 99 gives 75 and 499 gives 450.
    // Below the lowest step the result is 25, and above the highest it is 500. The result is both
    // returned and written back through the pointer.
    for (auto [in, out] : { std::pair { 99, 75 }, { 100, 100 }, { 10, 25 }, { 149, 100 }, { 499, 450 }, { 900, 500 } }) {
        SInt32 p = in;
        EXPECT_EQ(SnapToZoomStep(&p), out) << in;
        EXPECT_EQ(p, out);
    }

    ASSERT_TRUE(lv::test::new_document(false));
    ASSERT_EQ(NewObject(Rect { 10, 10, 100, 100 }, kPanelObject, nullptr, true, 0), 1);
    ASSERT_EQ(NewObject(Rect { 50, 50, 150, 150 }, kPanelObject, nullptr, true, 0), 1);
    ObjectRecHandle bottom = GetLastObject();
    // One call locks the object, marks it as a printing background and deselects it. The second
    // call must find the same object again although it is no longer active.
    ToggleBackgroundObject();
    EXPECT_TRUE((*bottom)->locked() && (*bottom)->isBackgroundObject() && (*bottom)->backgroundObjectPrints());
    EXPECT_FALSE((*bottom)->active());
    ToggleBackgroundObject();
    EXPECT_FALSE((*bottom)->locked());

    const SInt32 mode = gObjectCacheMode;
    SetObjectCacheMode(mode);
    EXPECT_EQ(gObjectCacheMode, mode) << "the mode in effect changes nothing";
    // Picks a value that differs from the current mode whatever that is: 0 for a nonzero mode,
    // otherwise 1.
    SetObjectCacheMode(mode ? 0 : 1);
    EXPECT_NE(gObjectCacheMode, mode);
    SetObjectCacheMode(mode);
}

// The page at 100 % maps onto the page at the zoom: a table of points at 200 %, and
// nothing moves while either page is empty.
TEST_F(DocumentCommands, PageSizePointsMapToThePageAtTheZoom)
{
    // These are copies, not references, so they still hold the old rectangles when the test
    // restores them at its end.
    const Rect page = gPageRect, view = gPageViewRect;
    gPageRect = { 0, 0, 792, 612 };
    // Rectangles are written top, left, bottom, right, so the factor is 1584 / 792 = 2 down and
    // 1224 / 612 = 2 across.
    gPageViewRect = { 0, 0, 1584, 1224 };
    struct Case {
        Point in, out;
    };
    // The last row lies outside the page on both axes and is scaled all the same: the mapping does
    // not clamp to the page.
    for (const Case& c : { Case { { 0, 0 }, { 0, 0 } }, Case { { 10, 20 }, { 20, 40 } },
             Case { { 792, 612 }, { 1584, 1224 } }, Case { { -5, 700 }, { -10, 1400 } } }) {
        Point p = c.in;
        MapPageSizePoint(&p);
        EXPECT_EQ(p.v, c.out.v) << c.in.v << "," << c.in.h;
        EXPECT_EQ(p.h, c.out.h) << c.in.v << "," << c.in.h;
    }
    // Scaling onto an empty page would collapse every point to one spot; the point has to come
    // back as it went in.
    gPageViewRect = {};
    Point p { 10, 20 };
    MapPageSizePoint(&p);
    EXPECT_EQ(p.v, 10);
    EXPECT_EQ(p.h, 20);
    gPageRect = page;
    gPageViewRect = view;
}

TEST_F(DocumentCommands, StartUpBuffersHoldTheWorkingPathAndTheWindowSizeLimits)
{
    ReleasePathNodeArrays();
    InitWorkingBuffers();
    EXPECT_EQ(gNodeArraySize, 24800);
    // The limit lies 1000 below the array size, so it is reached while the array still has room.
    EXPECT_EQ(gNodeGrowthLimit, 23800);
    const Rect screen = GetMainDevice()->gdRect;
    // This rectangle is a set of limits, not an area: top and left are the smallest height and
    // width, bottom and right the largest. A screen 1920 wide and 1080 high gives 1916 and 1056.
    EXPECT_EQ(gWindowSizeLimitRect.top, 40);
    EXPECT_EQ(gWindowSizeLimitRect.left, 60);
    EXPECT_EQ(gWindowSizeLimitRect.bottom, screen.bottom - screen.top - 24);
    EXPECT_EQ(gWindowSizeLimitRect.right, screen.right - screen.left - 4);
}

// Every sample character is outlined into the port, and the port is left erased.
TEST_F(DocumentCommands, GlyphOutlineSamplesDrawEachCharacterAndLeaveThePortBlank)
{
    Str255 family;
    CopyCStringToPascal("DejaVu Serif", family);
    short number = 0;
    GetFNum(family, &number);
    // GetFNum answers 0 for a family it does not find; going on would draw the samples in some
    // other font.
    ASSERT_NE(number, 0);
    gCurTextFont = number;
    GWorldPtr world = nullptr;
    const Rect bounds { 0, 0, 120, 160 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    SInt32 drawn = 0;
    {
        // The saver lives only in this block, so it is gone before the pixels are read and the
        // world is disposed of.
        StSaveGWorld saved(world);
        drawn = ShowGlyphOutlineSamples();
    }
    // The codes 0x21 to 0x7E are 94 characters.
    EXPECT_GE(drawn, 94) << "at least every printable ASCII character but the space";
    EXPECT_LE(drawn, 169);
    const lv::test::ImageView pixels = lv::test::port_pixels(world, "after-samples.png");
    int inked = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            inked += lv::test::inked(pixels.at(x, y));
    EXPECT_EQ(inked, 0) << "the port is erased after the last sample";
    DisposeGWorld(world);
}

}

namespace {

// A file goes to the printer chosen in the print dialog only when that printer takes
// its MIME type; otherwise standard output says why nothing was printed.
class PrintFileByMime : public lv::test::ScriptedDialogTest<lv::test::ShellTest> {
protected:
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        ASSERT_TRUE(lv::test::new_document(false));
        lv::test::capture_sends();
    }
    void TearDown() override
    {
        lv::test::dispose_current_list();
        ScriptedDialogTest::TearDown();
    }
    // Static because the lambdas in the test capture nothing and so cannot reach members of an
    // instance.
    static inline bool s_accepts = false;
    static inline std::string s_asked;
};

TEST_F(PrintFileByMime, PrintsOnlyWhatTheChosenPrinterAccepts)
{
    // Records the printer and the type in one string, so that a single comparison checks both,
    // then gives the answer set by the current row.
    lv::g_printer_accepts_mime = [](const std::string& printer, const std::string& mime) {
        s_asked = printer + "|" + mime;
        return s_accepts;
    };
    struct Case {
        bool accepts;
        const char* mime;
        size_t jobs;
        const char* said;
    };
    for (const Case& c : { Case { true, "application/pdf", 1, "" },
             Case { false, "image/x-unknown", 0, "Mime type image/x-unknown isn't supported by the printer\n" },
             Case { false, "", 0, "Mime type wasn't supported by the printer\n" } }) {
        lv::test::sent_jobs().clear();
        s_accepts = c.accepts;
        s_script = [] { click(620, 458); };
        // The capture starts before the call and is ended by GetCapturedStdout; googletest allows
        // only one at a time, so each start needs its matching end.
        testing::internal::CaptureStdout();
        PrintFileIfPrinterAcceptsMime("/tmp/some folder/label.pdf", c.mime);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said) << c.mime;
        EXPECT_EQ(s_asked, std::string("Office|") + c.mime) << "the printer chosen in the dialog is asked";
        // An assertion that stops the test, because the lines below index the first job.
        ASSERT_EQ(lv::test::sent_jobs().size(), c.jobs) << c.mime;
        if (c.jobs) {
            EXPECT_EQ(lv::test::sent_jobs()[0].request.file, "/tmp/some folder/label.pdf");
            EXPECT_EQ(lv::test::sent_jobs()[0].request.printer, "Office");
            // The title is the last part of the path, while the file keeps the whole path, with
            // its space.
            EXPECT_EQ(lv::test::sent_jobs()[0].request.title, "label.pdf");
        }
    }
    // Cancel in the dialog prints nothing and says nothing.
    s_asked.clear();
    // The printer would accept the file, so only the cancelled dialog can account for the silence;
    // the printer is not even asked.
    s_accepts = true;
    s_script = [] { click(520, 458); };
    testing::internal::CaptureStdout();
    PrintFileIfPrinterAcceptsMime("/tmp/label.pdf", "application/pdf");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(s_asked.empty());
    // The count also covers the rows above, those that printed and those that were refused.
    EXPECT_EQ(lv::open_print_sessions(), 0) << "the session is released";
}

}
