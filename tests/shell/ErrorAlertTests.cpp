// Which alert reports which operating-system or file error, with the program's own text,
// and how notes asked for during an event are shown after it.
#include "cocoa/DelayedAlerts.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/window/ErrorAlerts.h"
#include "model/WindowTable.h"
#include "tests/support/ProgramState.h"

#include "foundation/AlertRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ErrorAlertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::reopen_application_resources();
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        lv::test::reset_program_state();
    }
};

// The bytes of an alert or dialog's item list, where its message texts are stored.
std::string message_of(SInt16 id)
{
    Handle items = GetResource(FOUR_CHAR_CODE("DITL"), id);
    if (!items)
        return {};
    return std::string(reinterpret_cast<const char*>(*items), std::size_t(GetHandleSize(items)));
}

TEST_F(ErrorAlertTest, EachOSErrorShowsItsAlertWithOurText)
{
    struct Case {
        OSErr err;
        SInt16 alert;
        const char* words; // in the message the user reads
    };
    const Case cases[] = { { -34, 356, "disk is full" }, { -43, 357, "could not be found" },
        { -44, 358, "locked" }, { -108, 365, "not enough memory" }, { -4101, 364, "damaged" },
        { -39, 261, "could not be completed" }, { -192, 261, "could not be completed" }, { 1, 261, "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(lv::alert_for_os_error(c.err), c.alert);
        EXPECT_NE(GetResource(FOUR_CHAR_CODE(c.alert == 261 ? "DLOG" : "ALRT"), c.alert), nullptr);
        EXPECT_NE(message_of(c.alert).find(c.words), std::string::npos) << message_of(c.alert);
        unsigned count = lv::os_error_alert_count();
        ShowOSErrorAlert(c.err);
        EXPECT_EQ(lv::os_error_alert_count(), count + 1);
        EXPECT_EQ(lv::last_os_error_alert(), c.err);
    }
    unsigned count = lv::os_error_alert_count();
    ShowOSErrorAlert(noErr);
    EXPECT_EQ(lv::os_error_alert_count(), count);
}

TEST_F(ErrorAlertTest, GenericErrorDialogEndsWithTheNumber)
{
    ShowOSErrorAlert(-39);
    std::string text = lv::last_error_dialog_text();
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), "-39");
}

TEST_F(ErrorAlertTest, FileErrorsByOperation)
{
    struct Case {
        OSErr err;
        short operation;
        SInt16 id;
        bool delayed;
    };
    const Case cases[] = { { 0, 0, 0, false }, { -34, 0, 484, true }, { -34, 1, 483, true }, { -34, 2, 485, true },
        { -34, 3, 356, false }, { -108, 0, 481, true }, { -108, 1, 480, true }, { -108, 2, 482, true },
        { -108, 7, 365, false }, { -45, 0, 489, true }, { -45, 9, 489, true }, { -43, 1, 357, false },
        { -44, 0, 358, false }, { -4101, 2, 364, false }, { -39, 0, 261, false } };
    for (const Case& c : cases) {
        lv::FileErrorAlert a = lv::alert_for_file_error(c.err, c.operation);
        EXPECT_EQ(a.id, c.id) << c.err << " operation " << c.operation;
        EXPECT_EQ(a.delayed, c.delayed) << c.err << " operation " << c.operation;
        if (c.delayed) {
            EXPECT_FALSE(message_of(c.id).empty()) << "dialog " << c.id;
        }
    }
}

// Two requests before the first is shown: both are kept and shown in order.
TEST_F(ErrorAlertTest, EveryDelayedRequestIsKept)
{
    ShowFileErrorAlert(-34, 0, true);
    ShowFileErrorAlert(-45, 1, false);
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 484);
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 489);
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 0);
    ShowDelayedAlert(484, false);
    ShowDelayedAlert(472, false);
    lv::show_pending_delayed_alerts();
    EXPECT_EQ(lv::pending_cocoa_alert(), 0);
}

// A document named to open that is not there is told after the event by its file error's
// own alert, which has no dialog of its number: the alert itself is shown.
TEST_F(ErrorAlertTest, AFileErrorsAlertToldAfterTheEventIsShown)
{
    ShowAlertDelayed(lv::alert_for_os_error(fnfErr), 0);
    const unsigned queued = lv::alerts_noted();
    testing::internal::CaptureStderr();
    lv::show_pending_delayed_alerts();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lv::pending_cocoa_alert(), 0);
    EXPECT_EQ(said.find("missing"), std::string::npos) << said;
    EXPECT_EQ(lv::alerts_noted(), queued + 1) << "the alert itself was put up";
    EXPECT_EQ(lv::last_alert_shown(), 357);
}

// An unreadable file and an unreadable import asked in one event: both shown, in order,
// each as an alert panel with its localized title.
TEST_F(ErrorAlertTest, TwoTitledAlertsOfOneEventAppearInOrder)
{
    ShowDelayedAlert(399, false);
    ShowDelayedAlert(400, false);
    EXPECT_EQ(lv::pending_cocoa_alert(), 399) << "nothing is shown during the event";
    lv::show_pending_delayed_alerts();
    EXPECT_EQ(lv::pending_cocoa_alert(), 0);
    EXPECT_EQ(lv::last_alert_shown(), 400);
    EXPECT_EQ(lv::last_localized_alert_text().rfind("The file could not be imported.", 0), 0u)
        << lv::last_localized_alert_text();
}

TEST_F(ErrorAlertTest, LocalizedAlertFormatsTheCode)
{
    ShowLocalizedAlert(128, "Print error format");
    ShowLocalizedAlert(0, "Print error format");
    EXPECT_EQ(lv::last_localized_alert_text(), "");
    ShowLocalizedAlert(-50, "Print error format");
    EXPECT_EQ(lv::last_localized_alert_text(), "The document could not be printed (error -50).");
    ShowLocalizedAlert(-50, "Unknown key %d");
    EXPECT_EQ(lv::last_localized_alert_text(), "Unknown key -50");
}

TEST_F(ErrorAlertTest, QuestionsThatCannotBeAnsweredCancel)
{
    EXPECT_FALSE(RunConfirmDialog(4242)) << "a missing dialog answers Cancel";
    EXPECT_EQ(RunThreeButtonDialog(4242), 2);
    EXPECT_FALSE(RunConfirmDialog(484)) << "a script that runs out answers Cancel, never loops";
}

// The modal alert is a real dialog: the user's key or click chooses the item.
std::string g_shownText;
void click_cancel(DialogRef d)
{
    DialogItemType type = 0;
    Handle item = nullptr;
    Rect box {}, content {};
    GetDialogItem(d, 3, &type, &item, &box);
    Str255 text {};
    GetDialogItemText(item, text);
    g_shownText = lv::pstring_to_std(text);
    GetDialogItem(d, 2, &type, &item, &box);
    ASSERT_EQ(GetWindowBounds(d, kWindowContentRgn, &content), noErr);
    Point at { SInt16(content.top + (box.top + box.bottom) / 2), SInt16(content.left + (box.left + box.right) / 2) };
    lv::input::mouse_down(at);
    lv::input::mouse_up(at);
}

TEST_F(ErrorAlertTest, ModalAlertShowsItsTextAndReturnsTheItemChosen)
{
    lv::set_alert_answer(0);
    Str255 unit {};
    lv::set_pstring(unit, "millimetres");
    ParamText(unit, nullptr, nullptr, nullptr);

    lv::input::key_down(kVK_Return, 13);
    EXPECT_EQ(RunModalAlertDialog(410), 1);
    lv::input::key_down(kVK_Escape, 27);
    EXPECT_EQ(RunModalAlertDialog(410), 2);

    lv::g_dialog_shown = click_cancel;
    EXPECT_EQ(RunModalAlertDialog(410), 2);
    EXPECT_NE(g_shownText.find("largest size in millimetres"), std::string::npos) << g_shownText;
    lv::g_dialog_shown = nullptr;
    EXPECT_EQ(FrontWindow(), nullptr) << "the alert is gone";

    // Nothing chosen, or an alert that cannot be shown, never answers OK.
    EXPECT_EQ(RunModalAlertDialog(410), 2);
    EXPECT_EQ(RunModalAlertDialog(4242), 2);
    EXPECT_EQ(lv::last_alert_shown(), 4242);
    ParamText(nullptr, nullptr, nullptr, nullptr);
}

} // namespace
