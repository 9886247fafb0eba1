// Page Setup from its resources under the offscreen platform with printers given by the
// test: the page format it keeps in the document's printing data, what OK and Cancel do
// to it, the rectangles a format reports, and the print command starting from it.
#include "PrintDialogFixture.h"

#include "platform/toolbox/Menus.h"
#include "postscript/ui/PageSetup.h"
#include "model/WindowControlBlock.h"

namespace {

using namespace lv::test;

std::vector<lv::PrinterMedia> papers(const std::string& printer)
{
    if (printer == "Proofer")
        return { { "iso_a3_297x420mm", 841.89, 1190.55 } };
    return letter_and_a4(printer);
}

class PageSetupTest : public ScriptedDialogTest<DocumentTest> {
protected:
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        lv::g_print_dialog_papers = papers;
    }
    static void ok() { click(340, 186); }
    static void cancel() { click(250, 186); }
    static void landscape() { click(240, 115); }
    static void scale(const std::string& text) { type(std::string(6, '\b') + text); }
    PageFormatRec* format()
    {
        return PageFormatOf(GetPrintPageFormat(&m_block->wDocumentWindow.wPrintingData));
    }
};

} // namespace

TEST_F(PageSetupTest, AFirstFormatIsTheDefaultPrintersFirstPaperAndOKKeepsTheChoice)
{
    ZQPrintingData* data = &m_block->wDocumentWindow.wPrintingData;
    UInt32 ref = 0;
    ASSERT_EQ(EnsurePageFormat(data, &ref), noErr);
    ASSERT_TRUE(format());
    EXPECT_EQ(format()->printer, "Office");
    EXPECT_EQ(format()->media, "na_letter_8.5x11in");

    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    s_script = [] {
        lv::grab_window_pixels(FrontWindow(), pixels, width, height);
        choose(kPaperPopupMenuID, 2, 200, 56); // A4
        landscape();
        scale("80");
        ok();
    };
    ASSERT_EQ(RunPageSetup(m_block.get()), noErr);
    EXPECT_EQ(GetPrintPageFormat(data), ref) << "the same format, changed";
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/page-setup.png", { pixels.data(), width, height, width });
    EXPECT_EQ(format()->media, "iso_a4_210x297mm");
    EXPECT_NEAR(format()->paperWidth, 595.28, 0.01);
    EXPECT_EQ(format()->orientation, kLandscapeOrientation);
    EXPECT_EQ(format()->scale, 80);

    // Another printer: its own papers, and Cancel keeps what was there.
    s_script = [] {
        choose(kPrinterPopupMenuID, 1, 200, 26); // Proofer: A3 only
        scale("250");
        cancel();
    };
    ASSERT_EQ(RunPageSetup(m_block.get()), noErr);
    EXPECT_EQ(format()->printer, "Office");
    EXPECT_EQ(format()->scale, 80);
    s_script = [] {
        choose(kPrinterPopupMenuID, 1, 200, 26);
        ok();
    };
    ASSERT_EQ(RunPageSetup(m_block.get()), noErr);
    EXPECT_EQ(format()->printer, "Proofer");
    EXPECT_EQ(format()->media, "iso_a3_297x420mm") << "the paper the printer has";
}

// Printers list their papers smallest first, envelopes before sheets: a new page format
// takes the paper the printer names as its default, under its readable name.
TEST_F(PageSetupTest, AFirstFormatTakesThePrintersDefaultPaperNotItsFirst)
{
    lv::g_print_dialog_papers = [](const std::string&) {
        return std::vector<lv::PrinterMedia> { { "na_monarch_3.875x7.5in", 279, 540, "Envelope Monarch" },
            { "iso_a4_210x297mm", 595.28, 841.89, "A4", true }, { "na_letter_8.5x11in", 612, 792, "US Letter" } };
    };
    UInt32 ref = 0;
    ASSERT_EQ(EnsurePageFormat(&m_block->wDocumentWindow.wPrintingData, &ref), noErr);
    ASSERT_TRUE(format());
    EXPECT_EQ(format()->media, "iso_a4_210x297mm");
    EXPECT_EQ(format()->paperName, "A4");
    EXPECT_NEAR(format()->paperHeight, 841.89, 0.01);
}

// Without any printer the page can still be set up, on the standard papers; a scale that
// is no whole percent is not taken.
TEST_F(PageSetupTest, NoPrinterStillSetsUpThePage)
{
    lv::g_print_dialog_printers = [] { return std::vector<lv::PrinterDestination> {}; };
    s_script = [] {
        choose(kPaperPopupMenuID, 3, 200, 56); // A4 of the standard list
        scale("abc");
        ok();      // refused: the dialog stays
        scale("100");
        ok();
    };
    ASSERT_EQ(RunPageSetup(m_block.get()), noErr);
    ASSERT_TRUE(format());
    EXPECT_EQ(format()->media, "iso_a4_210x297mm");
    EXPECT_EQ(format()->scale, 100);
    EXPECT_EQ(lv::input::pending(), 0u);
}

// The rectangles the print layout reads: the adjusted page starts at the imageable
// area's corner and the adjusted paper lies around it; landscape turns both.
TEST(PageFormatRects, AdjustedRectanglesFollowTheMarginsAndOrientation)
{
    PageFormatRec f;
    f.paperWidth = 600;
    f.paperHeight = 800;
    f.marginTop = 10;
    f.marginLeft = 20;
    f.marginBottom = 30;
    f.marginRight = 40;
    PMRect r {};
    GetAdjustedPageRect(f, &r);
    EXPECT_EQ(r.bottom, 760);
    EXPECT_EQ(r.right, 540);
    GetAdjustedPaperRect(f, &r);
    EXPECT_EQ(r.top, -10);
    EXPECT_EQ(r.left, -20);
    EXPECT_EQ(r.bottom, 790);
    EXPECT_EQ(r.right, 580);
    f.orientation = kLandscapeOrientation;
    GetUnadjustedPaperRect(f, &r);
    EXPECT_EQ(r.right, 800);
    GetAdjustedPageRect(f, &r);
    EXPECT_EQ(r.right, 800 - 30 - 10);
    EXPECT_EQ(r.bottom, 600 - 20 - 40);
}

// A page format that no longer reads back is dropped: the first call answers an error,
// the second makes a default one.
TEST_F(PageSetupTest, ADamagedFormatIsReplacedByADefaultOne)
{
    ZQPrintingData* data = &m_block->wDocumentWindow.wPrintingData;
    UInt32 ref = 0;
    ASSERT_EQ(EnsurePageFormat(data, &ref), noErr);
    format()->paperWidth = 0;
    EXPECT_NE(EnsurePageFormat(data, &ref), noErr);
    EXPECT_EQ(ref, 0u);
    EXPECT_EQ(GetPrintPageFormat(data), 0u);
    ASSERT_EQ(EnsurePageFormat(data, &ref), noErr);
    EXPECT_EQ(format()->paperWidth, 612);
}
