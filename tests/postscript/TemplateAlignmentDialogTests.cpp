// The template alignment dialog from its resources under the offscreen platform, driven
// by scripted clicks and keys: typed offsets (letters dropped), OK keeping and storing
// them for the next launch, Reset and Cancel putting back what it opened with, and the
// test print of the template alone, which leaves every object and setting as it was.
#include "PrintDialogFixture.h"

#include "platform/cf/CFPreferences.h"
#include "platform/files/TempFolder.h"
#include "foundation/OutputState.h"
#include "postscript/PrintLayout.h"
#include "postscript/ui/PrintOptionsDialog.h"
#include "postscript/ui/TemplateAlignmentDialog.h"
#include "render/page/PageGeometry.h"
#include "support/ImagePredicate.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace lv::test;

std::vector<lv::PrinterDestination> one_printer() { return { { "Proofer", true } }; }

class TemplateAlignmentTest : public ScriptedDialogTest<DocumentTest> {
protected:
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        m_config = std::make_unique<lv::test::TempFolder>();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_oldConfig = old ? old : "";
        m_hadConfig = old != nullptr;
        setenv("XDG_CONFIG_HOME", m_config->path().c_str(), 1);
        lv::preferences_reset_cache();
        // The style library and the writers' resources load on first use and stay.
        std::string warm;
        gTemplateOnlyPrintPass = 1;
        if (WriteJobPostScriptFile(&warm) == noErr)
            std::remove(warm.c_str());
        gTemplateOnlyPrintPass = 0;
        m_handles = lv::live_handle_count();
        lv::g_print_dialog_printers = one_printer;
    }
    void TearDown() override
    {
        if (m_hadConfig)
            setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        lv::preferences_reset_cache();
        m_config.reset();
        ScriptedDialogTest::TearDown();
    }
    static void ok() { click(384, 224); }
    static void cancel() { click(292, 224); }
    static void reset() { click(56, 224); }
    static void test_print() { click(108, 160); }
    static void horizontal_field() { click(230, 74); }
    std::unique_ptr<lv::test::TempFolder> m_config;
    std::string m_oldConfig;
    bool m_hadConfig = false;
};

TEST_F(TemplateAlignmentTest, TypedOffsetsAreKeptByOKAndReadAtTheNextLaunch)
{
    gPrintOptions.offsetV = 7;
    s_script = [] {
        horizontal_field();
        type("\b\b\b25x");
        ok();
    };
    PrintJobOptions job;
    EXPECT_EQ(RunTemplateAlignmentDialog(&job), 5);
    EXPECT_EQ(gPrintOptions.offsetH, 25) << "the letter is dropped";
    EXPECT_EQ(gPrintOptions.offsetV, 7);

    // A new launch: the options start at 0 and the stored offsets are read back.
    lv::reset_print_options();
    lv::preferences_reset_cache();
    EXPECT_EQ(gPrintOptions.offsetH, 0);
    lv::load_template_offsets();
    EXPECT_EQ(gPrintOptions.offsetH, 25);
    EXPECT_EQ(gPrintOptions.offsetV, 7);
}

TEST_F(TemplateAlignmentTest, ResetThenCancelPutsBackTheOffsetsItOpenedWith)
{
    gPrintOptions.offsetH = 40;
    gPrintOptions.offsetV = -12;
    s_script = [] {
        reset();
        cancel();
    };
    PrintJobOptions job;
    EXPECT_EQ(RunTemplateAlignmentDialog(&job), 0);
    EXPECT_EQ(gPrintOptions.offsetH, 40);
    EXPECT_EQ(gPrintOptions.offsetV, -12);
    lv::load_template_offsets();
    EXPECT_EQ(gPrintOptions.offsetH, 0) << "nothing was stored";

    lv::g_print_dialog_printers = [] { return std::vector<lv::PrinterDestination> {}; };
    EXPECT_EQ(RunTemplateAlignmentDialog(&job), 0) << "no printer, no dialog";
}

// The test page: the objects hidden, the alignment test object written, the template
// moved by the offsets on a Letter page at 100 percent; afterwards all is as it was.
TEST_F(TemplateAlignmentTest, TheTestPrintPrintsTheTemplateAloneAndPutsEverythingBack)
{
    ObjectRecHandle shown = make(kPanelObject, { 100, 100, 200, 200 }, false);
    ObjectRecHandle hidden = make(kPanelObject, { 300, 100, 400, 200 }, false);
    (*hidden)->set_hidden(1);
    gPrintOptions.offsetH = 25;
    gPrintOptions.scalePercent = 250;
    gPrintOptions.copies = 4;
    gPrintTileLayout.printStyle = kPrintStyleTile;
    const Rect page = gPageRect;

    static bool objectsHidden;
    static bool passRaised;
    static double translateX;
    static std::string text;
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    objectsHidden = passRaised = false;
    text.clear();
    pixels.clear();
    lv::g_template_page_printer = [](const PrintJobOptions& job) -> OSErr {
        // The dialog stays open, drawn, while its test page prints.
        if (!lv::grab_window_pixels(FrontWindow(), pixels, width, height))
            lv::composed_window_pixels(FrontWindow(), pixels, width, height);
        objectsHidden = true;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            objectsHidden = objectsHidden && (*h)->hidden();
        passRaised = gTemplateOnlyPrintPass != 0;
        std::string path;
        if (OSErr err = WriteTiledJobPostScriptFile(job, &path))
            return err;
        translateX = gPrintTileLayout.tileTranslateX;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
        std::remove(path.c_str());
        return noErr;
    };
    s_script = [] {
        test_print();
        cancel();
    };
    PrintJobOptions job;
    EXPECT_EQ(RunTemplateAlignmentDialog(&job), 0);
    EXPECT_TRUE(objectsHidden);
    EXPECT_TRUE(passRaised);
    EXPECT_NEAR(translateX, 25 * 72.0 / 254.0, 0.01) << "25 tenths of a millimetre to the right";
    EXPECT_NE(text.find("curchar"), std::string::npos) << "the alignment test object is written";

    EXPECT_EQ((*shown)->hidden(), 0);
    EXPECT_EQ((*hidden)->hidden(), 1);
    EXPECT_EQ(gTemplateOnlyPrintPass, 0);
    EXPECT_FALSE(gAlignmentTestObjectExists);
    EXPECT_EQ(CountObjects(), 2) << "the alignment test object is gone";
    EXPECT_EQ(gPrintOptions.scalePercent, 250);
    EXPECT_EQ(gPrintOptions.copies, 4);
    EXPECT_EQ(gPrintTileLayout.printStyle, kPrintStyleTile);
    EXPECT_TRUE(EqualRect(&gPageRect, &page));
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/template-alignment-dialog.png", { pixels.data(), width, height, width });
}

// The sheet is a Letter page: it goes on the printer's Letter paper by that paper's name,
// not on the printer's default (an A4 printer printed it on A4, the offsets measured on it
// all wrong).
TEST_F(TemplateAlignmentTest, TheTestPageAsksForLetterPaperWhateverThePrintersDefault)
{
    static std::vector<lv::PrinterMedia> papers;
    static std::string media, printer;
    const auto keptPapers = lv::g_print_dialog_papers;
    lv::g_print_dialog_papers = [](const std::string& asked) {
        printer = asked;
        return papers;
    };
    lv::g_template_page_printer = [](const PrintJobOptions& job) -> OSErr {
        media = job.media;
        return noErr;
    };
    const struct {
        const char* name;
        std::vector<lv::PrinterMedia> papers;
        const char* media;
    } cases[] = {
        { "A4 by default, Letter among its papers",
            { { "iso_a4_210x297mm", 595.28, 841.89, "A4", true }, { "Letter", 612, 792, "US Letter", false } },
            "Letter" },
        { "no Letter paper listed", { { "iso_a4_210x297mm", 595.28, 841.89, "A4", true } }, "na_letter_8.5x11in" },
    };
    for (const auto& c : cases) {
        papers = c.papers;
        media = printer = "";
        EXPECT_EQ(PrintTemplateOnlyPage(0, 0, PrintJobOptions {}), noErr) << c.name;
        EXPECT_EQ(media, c.media) << c.name;
        EXPECT_EQ(printer, "Proofer") << c.name << ": the papers of the default printer";
    }
    lv::g_print_dialog_papers = keptPapers;
    lv::reset_template_alignment();
}

TEST(TemplateOffsetKeys, LettersAreDroppedAndDigitsPass)
{
    struct Case {
        char c;
        UInt16 modifiers;
        bool consumed;
        DialogItemIndex item;
    } cases[] = { { '7', 0, false, 0 }, { '-', 0, false, 0 }, { 8, 0, false, 0 }, { '\t', 0, false, 0 },
        { 'q', 0, true, 0 }, { 'q', cmdKey, false, 0 }, { '\r', 0, true, 1 }, { 3, 0, true, 1 } };
    for (const Case& c : cases) {
        EventRecord e {};
        e.what = keyDown;
        e.message = UInt8(c.c);
        e.modifiers = c.modifiers;
        DialogItemIndex hit = 0;
        EXPECT_EQ(bool(OffsetDialogKeyFilter(nullptr, &e, &hit)), c.consumed) << int(c.c);
        EXPECT_EQ(hit, c.item) << int(c.c);
    }
}

}
