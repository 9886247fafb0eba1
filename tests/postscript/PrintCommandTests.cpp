// The print command on a computer without printers: nothing can be printed, and the user
// is told why instead of seeing nothing happen.
#include "postscript/PrintOptionsDialog.h"
#include "postscript/TemplateAlignmentDialog.h"
#include "shell/ErrorAlerts.h"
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
