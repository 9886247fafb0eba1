/*
 * Exercises the helpers for controls, strings, events, rectangle placement, stop messages and port
 * coordinates on real windows and resources. The control tests share a window with a text field
 * and a check box, addressed by signature and number instead of by reference. The remaining tests
 * have no fixture, so those that need scripted input or resources set these up and end the script
 * themselves. Text passes between C strings, Pascal strings and CFStrings, with Mac Roman as the
 * encoding of the Pascal side.
 */
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/ui/WindowAlertResourceUtilities.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Sound.h"
#include "platform/toolbox/Cursors.h"
#include "platform/quickdraw/Quickdraw.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text field has ID 1 and the check box ID 2, both under the signature 'Test'. Tests use other
// pairs, such as 'None' with 9, to stand for a control that does not exist.
struct WindowWithControls : ::testing::Test {
    WindowRef window = nullptr;
    ControlRef field = nullptr, box = nullptr;
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        Rect r { 100, 100, 300, 400 };
        CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &window);
        Rect fr { 10, 10, 30, 200 }, br { 40, 10, 60, 200 };
        CreateEditUnicodeTextControl(window, &fr, CFSTR(""), false, nullptr, &field);
        CreateCheckBoxControl(window, &br, CFSTR("Box"), 0, false, &box);
        ControlID fid { FOUR_CHAR_CODE("Test"), 1 }, bid { FOUR_CHAR_CODE("Test"), 2 };
        SetControlID(field, &fid);
        SetControlID(box, &bid);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        lv::input::end_script();
    }
};

TEST_F(WindowWithControls, TextAndValuesByID)
{
    std::string longText(300, 'z');
    SetControlTextByID(window, FOUR_CHAR_CODE("Test"), 1, longText.c_str());
    char text[256];
    GetControlTextByID(window, FOUR_CHAR_CODE("Test"), 1, text);
    // The 256-byte buffer is filled exactly: 255 bytes of the 300 and the terminating zero.
    EXPECT_EQ(std::string(text), std::string(255, 'z'));  // at most 255 bytes
    Str255 p;
    lv::set_pstring(p, "Hello");
    SetControlPStringByID(window, FOUR_CHAR_CODE("Test"), 1, p);
    Str255 back;
    GetControlPStringByID(window, FOUR_CHAR_CODE("Test"), 1, back);
    EXPECT_EQ(lv::pstring_to_std(back), "Hello");
    CFStringRef s = CopyControlCFStringByID(window, FOUR_CHAR_CODE("Test"), 1);
    EXPECT_EQ(lv::cfstring_utf8(s), "Hello");
    CFRelease(s);
    SetControlCFStringByID(window, FOUR_CHAR_CODE("Test"), 1, CFSTR("Caf\u00e9"));
    GetControlPStringByID(window, FOUR_CHAR_CODE("Test"), 1, back);
    // The accented letter is two bytes in UTF-8 but the single byte 8E in Mac Roman, so the Pascal
    // string has length 4.
    EXPECT_EQ(lv::pstring_to_std(back), "Caf\x8E");

    SetControlValueByID(window, FOUR_CHAR_CODE("Test"), 2, 1);
    EXPECT_EQ(GetControlValueByID(window, FOUR_CHAR_CODE("Test"), 2), 1);
    // A missing control: nothing happens, 0, empty text, null.
    SetControlValueByID(window, FOUR_CHAR_CODE("None"), 9, 1);
    EXPECT_EQ(GetControlValueByID(window, FOUR_CHAR_CODE("None"), 9), 0);
    GetControlTextByID(window, FOUR_CHAR_CODE("None"), 9, text);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(CopyControlCFStringByID(window, FOUR_CHAR_CODE("None"), 9), nullptr);
}

TEST(CFStrings, ToStr255ReplacesWhatMacRomanLacks)
{
    Str255 out;
    CFStringToStr255(CFSTR("a\u4e2db\u00e9"), out);
    // The Chinese character has no Mac Roman code and becomes one caret, while the accented letter
    // after it still converts to 8E.
    EXPECT_EQ(lv::pstring_to_std(out), "a^b\x8E");
    std::string many(300, 'x');
    CFStringRef s = CFStringCreateWithCString(nullptr, many.c_str(), kCFStringEncodingUTF8);
    CFStringToStr255(s, out);
    EXPECT_EQ(out[0], 255);
    CFRelease(s);
}

struct Received {
    UInt32 command = 0;
    int count = 0;
};

// Notes the command ID and counts the call in the Received passed as user data. Returning noErr
// marks the event as handled, so it travels no further up the handler chain.
OSStatus receive(EventHandlerCallRef, EventRef e, void* data)
{
    HICommand cmd {};
    GetEventParameter(e, kEventParamDirectObject, typeHICommand, nullptr, sizeof cmd, nullptr, &cmd);
    static_cast<Received*>(data)->command = cmd.commandID;
    ++static_cast<Received*>(data)->count;
    return noErr;
}

TEST_F(WindowWithControls, CommandAndCloseEvents)
{
    Received app, win;
    const EventTypeSpec typeSpec { kEventClassCommand, kEventCommandProcess };
    EventHandlerRef ha, hw;
    InstallApplicationEventHandler(receive, 1, &typeSpec, &app, &ha);
    InstallWindowEventHandler(window, receive, 1, &typeSpec, &win, &hw);
    // Without a window the command goes to the application target, and the window's handler must
    // not see it.
    EXPECT_EQ(SendCommandEvent(FOUR_CHAR_CODE("COCR"), nullptr), noErr);
    EXPECT_EQ(app.command, FOUR_CHAR_CODE("COCR"));
    EXPECT_EQ(win.count, 0);
    EXPECT_EQ(SendCommandEvent(FOUR_CHAR_CODE("zoom"), window), noErr);
    EXPECT_EQ(win.command, FOUR_CHAR_CODE("zoom"));
    // The count is still 1 from the first command: the window's handler took the second one, so it
    // never reached the application.
    EXPECT_EQ(app.count, 1);
    RemoveEventHandler(ha);
    RemoveEventHandler(hw);

    EXPECT_EQ(SendWindowCloseEvent(window), noErr);  // the standard handler disposes it
    EXPECT_FALSE(IsValidWindowPtr(window));
    // The window is already gone, so the member is cleared to keep TearDown from disposing a stale
    // reference.
    window = nullptr;
}

TEST(Placement, PositionRectByFraction)
{
    Rect outer { 0, 0, 150, 300 };
    struct Case {
        Fixed h, v;
        Rect expect;
    } cases[] = {
        { 0x8000, 0x8000, { 50, 100, 100, 200 } },
        { 0x10000, 0x10000, { 100, 200, 150, 300 } },
        { 0, 0, { 0, 0, 50, 100 } },
        { 0x5555, 0x5555, { 33, 66, 83, 166 } },  // products truncated
    };
    for (const auto& c : cases) {
        // The starting position is deliberately odd: the result must depend on the size alone, not
        // on where the rectangle was.
        Rect inner { 7, 9, 57, 109 };
        PositionRectByFraction(&outer, &inner, c.h, c.v);
        EXPECT_EQ(inner.top, c.expect.top);
        EXPECT_EQ(inner.left, c.expect.left);
        EXPECT_EQ(inner.bottom, c.expect.bottom);
        EXPECT_EQ(inner.right, c.expect.right);
    }
}

TEST(StopMessages, AlertShowsTheMessageFromTheList)
{
    lv::input::begin_script();
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    lv::reopen_application_resources();
    gAppResFile = lv::application_resource_file();
    ASSERT_NE(gAppResFile, kResFileNotOpened);
    // Starts as a value that is neither expected result, so the check for noErr proves that the
    // call wrote it.
    OSErr err = 1;
    Handle h = Get1ResourceFromAppFile(FOUR_CHAR_CODE("ALRT"), 1229, &err);
    EXPECT_TRUE(h);
    EXPECT_EQ(err, noErr);
    EXPECT_FALSE(Get1ResourceFromAppFile(FOUR_CHAR_CODE("ALRT"), 4321, &err));
    EXPECT_EQ(err, resNotFound);

    // The Return key is queued before the alert opens. The alert runs its own event loop inside
    // the call, so a key sent afterwards would come too late to close it.
    lv::input::key_down(kVK_Return, 13);
    ShowStopMessageNumber(3, -43);
    lv::input::key_down(kVK_Return, 13);
    ShowStopMessage(2);
    // No window may be left in front once both alerts have been dismissed.
    EXPECT_EQ(FrontWindow(), nullptr);
    lv::input::end_script();
}

}

namespace {

TEST(LocalGlobal, RectsFollowTheWindowPort)
{
    lv::input::begin_script();
    WindowRef w = nullptr;
    Rect content { 100, 200, 300, 500 };
    CreateNewWindow(kDocumentWindowClass, 0, &content, &w);
    GrafPtr saved = nullptr;
    GetPort(&saved);
    // Both conversions work through the current port, so the window's port must be set first. Its
    // content starts at (100, 200), which turns top 10 and left 20 into 110 and 220.
    SetPort(GetWindowPort(w));
    Rect r { 10, 20, 30, 40 };
    LocalToGlobalRect(&r);
    EXPECT_EQ(r.top, 110);
    EXPECT_EQ(r.left, 220);
    ConvertRectGlobalToLocal(&r);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 40);
    SetPort(saved);
    Point origin = GetWindowOriginGlobal(w);
    EXPECT_EQ(origin.v, 100);
    EXPECT_EQ(origin.h, 200);
    GrafPtr now = nullptr;
    GetPort(&now);
    // GetWindowOriginGlobal needs the window's port for its work but must leave the caller's port
    // current.
    EXPECT_EQ(now, saved);  // the previous port comes back
    EXPECT_EQ(GetVisibleWindowStructureRect(w).bottom, 0);  // hidden
    ShowWindow(w);
    // The structure includes the title bar, 22 pixels above the content. While the window was
    // hidden, the rectangle was empty instead.
    EXPECT_EQ(GetVisibleWindowStructureRect(w).top, 100 - 22);
    DisposeWindow(w);

    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    lv::reopen_application_resources();
    SetCursorFromResource(7048);
    EXPECT_EQ(lv::shown_cursor().kind, lv::ShownCursor::Kind::Bitmap);
    SetCursorFromResource(4321);  // no such cursor: the arrow
    EXPECT_EQ(lv::shown_cursor().kind, lv::ShownCursor::Kind::Arrow);
    lv::input::end_script();
}

}
