// The text box demonstration dialog: its radio groups and slider become the flush,
// justification and orientation of the preview, which draws the sample accordingly.
#include "text/ui/ATSUIDemoTextBoxDialog.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/InputScript.h"
#include "support/DialogClicks.h"
#include "support/PortPixels.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Globals, because the hook that uses them captures nothing.
DialogRef g_dialog = nullptr;
std::vector<DialogItemIndex> g_clicks;

// Runs the dialog without a user: a test fills the click list, and the hook plays it once the
// dialog is shown.
class DemoTextBoxDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        // Running the dialog does not return until it is finished, so the clicks have to be given
        // from inside this hook.
        lv::g_dialog_shown = [](DialogRef d) {
            g_dialog = d;
            for (DialogItemIndex item : g_clicks)
                lv::test::click_dialog_item(d, item);
            // Emptied so that the next dialog does not repeat these clicks.
            g_clicks.clear();
        };
    }
    void TearDown() override
    {
        lv::input::end_script();
        g_dialog = nullptr;
        g_clicks.clear();
        lv::test::reset_program_state();
    }
    // The columns of the preview holding ink, written to a PNG to look at.
    static std::pair<int, int> inked_columns(DialogRef dialog, const std::string& png)
    {
        Rect box;
        GetDialogItemRectByNumber(dialog, kTextBoxPreview, &box);
        const lv::test::ImageView preview = lv::test::port_pixels(GetWindowPort(GetDialogWindow(dialog)), png, &box);
        // Start values beyond any column. A preview without ink returns them unchanged, so a
        // second value of -1 means blank.
        int first = 1 << 30, last = -1;
        // The outer two pixels on each side are left out, so marks on the box's edge do not count
        // as text.
        for (int y = 2; y < preview.height - 2; ++y)
            for (int x = 2; x < preview.width - 2; ++x)
                if (lv::test::inked(preview.at(x, y))) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return { first, last };
    }
};

TEST_F(DemoTextBoxDialogTest, ChoicesBecomeTheSettingsOfThePreview)
{
    // Played in order; Done comes last because it ends the dialog.
    g_clicks = { kTextBoxFlushRight, kTextBoxVertical, kTextBoxDone };
    const DemoTextBoxSettings chosen = RunDemoTextBoxDialog();
    EXPECT_EQ(chosen.flush, -1);
    EXPECT_EQ(chosen.orientation, 1);
    EXPECT_EQ(chosen.justification, 0);

    g_clicks = { kTextBoxFlushCentre, kTextBoxDone };
    const DemoTextBoxSettings centred = RunDemoTextBoxDialog();
    EXPECT_EQ(centred.flush, 1);
    EXPECT_EQ(centred.orientation, 0) << "each run starts horizontal";
}

TEST_F(DemoTextBoxDialogTest, ThePreviewDrawsFlushAndJustifiedAsChosen)
{
    // Made directly and never run, so the test sets the controls and asks for each drawing itself.
    // The window reference of -1 puts it in front.
    DialogRef dialog = GetNewDialog(kDemoTextBoxDialogID, nullptr, WindowRef(-1));
    ASSERT_TRUE(dialog);
    // Changes just the one control, so the old radio button must be turned off by hand before
    // another is turned on.
    auto set = [&](DialogItemIndex item, SInt32 value) {
        ControlRef c = nullptr;
        ASSERT_EQ(GetDialogItemAsControl(dialog, item, &c), noErr);
        SetControlValue(c, value);
    };
    set(kTextBoxFlushLeft, 1);
    set(kTextBoxHorizontal, 1);
    DrawDemoTextBoxPreview(dialog);
    const auto left = inked_columns(dialog, "flush-left.png");
    set(kTextBoxFlushLeft, 0);
    set(kTextBoxFlushRight, 1);
    DrawDemoTextBoxPreview(dialog);
    const auto right = inked_columns(dialog, "flush-right.png");
    // Rules out blank previews, whose start values would make the comparison below meaningless.
    ASSERT_GE(left.second, 0);
    ASSERT_GE(right.second, 0);
    EXPECT_LT(left.first, right.first) << "flush right starts its short lines further right";
    set(kTextBoxJustification, 10000);
    const DemoTextBoxSettings full = DemoTextBoxSettingsOf(dialog);
    // The slider at 10000 is full justification, 1.0 as a Fract, or 1 << 30. The flush chosen
    // earlier is kept beside it.
    EXPECT_EQ(full.justification, X2Frac(1.0));
    EXPECT_EQ(full.flush, -1);
    DrawDemoTextBoxPreview(dialog);
    // Called for its picture alone; the columns are not compared.
    inked_columns(dialog, "justified.png");
    DisposeDialog(dialog);
}

}
