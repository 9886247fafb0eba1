// The keys that close the popup windows of the palettes: Return, Enter, Escape and
// Command-period close every one of them, whichever window has the keyboard, and go no
// further; other keys leave them open.
#include "palettes/popups/PopupWindows.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/events/ApplicationEvents.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Owns every window made by shown_popup until TearDown. Closing a popup must therefore only hide
// it: the test still asks for its visibility afterwards, and TearDown disposes of it.
struct PopupKeyTest : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        for (WindowRef w : m_windows)
            DisposeWindow(w);
        lv::test::reset_program_state();
    }
    WindowRef shown_popup(Rect content)
    {
        WindowRef w = nullptr;
        EXPECT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowNoAttributes, &content, &w), noErr);
        m_windows.push_back(w);
        ShowWindow(w);
        return w;
    }
    // A typed key as the application receives it: the text with its keyboard event.
    static OSStatus type(UniChar key, UInt32 modifiers)
    {
        // Two events are needed because the character and the modifiers travel apart: the text
        // event carries the character, and the raw key event nested in it carries the modifiers.
        // Both are released only after the handler has returned, since it may reach the raw event
        // through the text one.
        EventRef raw = nullptr, text = nullptr;
        EXPECT_EQ(CreateEvent(nullptr, kEventClassKeyboard, kEventRawKeyDown, 0, 0, &raw), noErr);
        SetEventParameter(raw, kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
        EXPECT_EQ(CreateEvent(nullptr, kEventClassTextInput, kEventTextInputUnicodeForKeyEvent, 0, 0, &text), noErr);
        SetEventParameter(text, kEventParamTextInputSendText, typeUnicodeText, sizeof key, &key);
        SetEventParameter(text, kEventParamTextInputSendKeyboardEvent, typeEventRef, sizeof raw, &raw);
        const OSStatus status = HandleApplicationEvent(nullptr, text, nullptr);
        ReleaseEvent(text);
        ReleaseEvent(raw);
        return status;
    }
    std::vector<WindowRef> m_windows;
};

TEST_F(PopupKeyTest, ReturnEnterEscapeAndCommandPeriodCloseEveryPopup)
{
    // The keys are told apart by character code. The period appears with and without Command, and
    // Command also with another letter, so neither the character nor the modifier alone is enough
    // to close a popup.
    const struct {
        const char* name;
        UniChar key;
        UInt32 modifiers;
        bool closes;
    } kCases[] = {
        { "Return", 13, 0, true },
        { "Enter", 3, 0, true },
        { "Escape", 27, 0, true },
        { "Command-period", '.', cmdKey, true },
        { "period", '.', 0, false },
        { "Command-A", 'a', cmdKey, false },
        { "a digit", '5', 0, false },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each pass puts two new windows into two different fields, so a handler that closed just
        // the first popup it found would fail. The windows of earlier passes stay in m_windows for
        // disposal.
        gPopupWindows.primarySliderPopup = shown_popup({ 10, 10, 50, 150 });
        gPopupWindows.colorPopup = shown_popup({ 60, 10, 200, 150 });
        ASSERT_TRUE(AnyPopupWindowVisible());
        const OSStatus status = type(c.key, c.modifiers);
        // noErr tells the event system that the key was used up; another status lets it travel on
        // to the next handler.
        EXPECT_EQ(status == noErr, c.closes) << "the key goes no further only when it closes them";
        EXPECT_EQ(AnyPopupWindowVisible(), !c.closes);
        EXPECT_EQ(IsWindowVisible(gPopupWindows.colorPopup), !c.closes);
    }
}

}
