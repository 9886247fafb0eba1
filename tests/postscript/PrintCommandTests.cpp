// The print command on a computer without printers: nothing can be printed, and the user
// is told why instead of seeing nothing happen. With printers, the menu command carries
// out what the options dialog answered.
#include "PrintDialogFixture.h"

#include "postscript/ui/PrintOptionsDialog.h"
#include "postscript/ui/TemplateAlignmentDialog.h"
#include "shell/window/ErrorAlerts.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        lv::reset_print_options_dialog();
        lv::test::reset_program_state();
    }
};

TEST_F(PrintCommandTest, WithoutAPrinterTheCommandSaysSoForPrintAndTheTemplateDialog)
{
    lv::g_print_dialog_printers = [] { return std::vector<lv::PrinterDestination> {}; };
    for (const bool templateDialog : { false, true }) {
        lv::reset_error_alerts();
        const PrintCommandResult result = RunPrintCommand(templateDialog);
        EXPECT_EQ(result.err, noErr);
        EXPECT_FALSE(result.templateDialogWanted);
        EXPECT_NE(lv::last_localized_alert_text().find("No printer is set up"), std::string::npos)
            << "template dialog: " << templateDialog;
    }
}

}

namespace {

using namespace lv::test;

// File > Print through the menu dispatcher, the options dialog answered by a script.
class PrintMenuCommandTest : public ScriptedDialogTest<PrintTest> {
protected:
    static void print_from_menu() { HandleMenuCommand(SInt32(kFileMenuID) << 16 | kFilePrintItem); }
    static inline int s_shown = 0;
};

// The options dialog's Printer Dialog button prints the document as it stands (there is
// no system print dialog to show); its Template Alignment button opens the alignment
// dialog instead of printing; Cancel does neither.
TEST_F(PrintMenuCommandTest, TheOptionsDialogsAnswersAreCarriedOutInOrder)
{
    make(kPanelObject, { 20, 20, 60, 80 });
    const struct {
        const char* button;
        Point at;
        std::size_t jobs;
        int dialogs;
    } kCases[] = {
        { "Printer Dialog", { 458, 86 }, 1, 1 },
        { "Template Alignment", { 458, 246 }, 0, 2 },
        { "Cancel", { 458, 520 }, 0, 1 },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.button);
        capture_sends();
        s_shown = 0;
        static Point s_at;
        s_at = c.at;
        s_script = [] {
            // The first dialog is the options dialog; the alignment dialog is cancelled.
            if (s_shown++ == 0)
                click(s_at.h, s_at.v);
            else
                click(292, 224);
        };
        print_from_menu();
        EXPECT_EQ(sent_jobs().size(), c.jobs);
        EXPECT_EQ(s_shown, c.dialogs);
        EXPECT_EQ(lv::open_print_sessions(), 0);
    }
    lv::set_print_sender(nullptr);
}

}

namespace {

using namespace lv::test;

class PrintPaperTest : public ScriptedDialogTest<PrintTest> {
protected:
    static std::vector<lv::PrinterMedia> envelope_first(const std::string&)
    {
        return { { "na_monarch_3.875x7.5in", 279, 540, "Envelope Monarch" },
            { "na_letter_8.5x11in", 612, 792, "US Letter", true }, { "iso_a4_210x297mm", 595.28, 841.89, "A4" } };
    }
};

// The print dialog starts on the job's paper (the page setup's), and on the printer's
// default paper when the job names none or one the printer lacks: never on the first
// paper listed, an envelope. Its paper menu shows the printer's names for the papers.
TEST_F(PrintPaperTest, TheDialogStartsOnTheJobsPaperElseThePrintersDefault)
{
    make(kPanelObject, { 20, 20, 60, 80 });
    lv::g_print_dialog_papers = envelope_first;
    const struct {
        const char* media;
        const char* sent;
    } kCases[] = { { "", "na_letter_8.5x11in" }, { "iso_a4_210x297mm", "iso_a4_210x297mm" },
        { "iso_a3_297x420mm", "na_letter_8.5x11in" } };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.media);
        capture_sends();
        PrintJobOptions job;
        job.media = c.media;
        s_script = [] { click(620, 458); }; // Print
        ASSERT_EQ(RunPrintOptionsDialog(&job), kPrintOptionsPrint);
        EXPECT_EQ(job.media, c.sent);
        MenuRef menu = GetMenuHandle(kPaperPopupMenuID);
        ASSERT_TRUE(menu);
        Str255 text;
        GetMenuItemText(menu, 2, text);
        EXPECT_EQ(lv::pstring_to_std(text), "US Letter");
    }
    lv::set_print_sender(nullptr);
}

}
