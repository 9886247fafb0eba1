#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/CharacterPalette.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CharacterPalette : ::testing::Test {
    void SetUp() override { lv::input::begin_script(); }
    void TearDown() override
    {
        lv::reset_character_palette();
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
    }
};

OSStatus send_command(UInt32 id)
{
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(), 0, &e);
    HICommand command {};
    command.commandID = id;
    SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof command, &command);
    const OSStatus status = SendEventToEventTarget(e, GetApplicationEventTarget());
    ReleaseEvent(e);
    return status;
}

}

// The program sends 'chrp' to the application from its menus and its toolbar, and handles
// none of it itself: the application's standard handler shows the palette.
TEST_F(CharacterPalette, TheApplicationsStandardHandlerShowsIt)
{
    ASSERT_FALSE(lv::character_palette_visible());
    EXPECT_EQ(send_command(kHICommandShowCharacterPalette), noErr);
    EXPECT_TRUE(lv::character_palette_visible());
    // Asked again, it stays shown (it is brought to the front).
    EXPECT_EQ(send_command(kHICommandShowCharacterPalette), noErr);
    EXPECT_TRUE(lv::character_palette_visible());
    lv::hide_character_palette();
    EXPECT_FALSE(lv::character_palette_visible());
}

// A character chosen in the palette reaches the text field that has the keyboard in the
// window in front, whether or not Mac Roman holds it, as a typed character does.
TEST_F(CharacterPalette, AChosenCharacterIsTypedWhereTheKeyboardIs)
{
    ASSERT_TRUE(lv::host_available());
    lv::input::end_script();
    Rect r { 100, 100, 200, 300 };
    WindowRef w = nullptr;
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &w), noErr);
    ShowWindow(w);
    SelectWindow(w);
    ControlRef field = nullptr;
    const Rect fieldBounds { 10, 10, 30, 150 };
    ASSERT_EQ(CreateEditUnicodeTextControl(w, &fieldBounds, CFSTR("ab"), false, nullptr, &field), noErr);
    SetKeyboardFocus(w, field, kControlFocusNextPart);
    // Not drawn: the window system's font machinery is not this test's.
    HIViewSetVisible(field, false);
    for (const char16_t* chosen : { u"\u00E9", u"\u2192", u"\uFB01" }) {
        lv::character_palette_choose(chosen);
        RunCurrentEventLoop(0.05);
    }
    CFStringRef typed = nullptr;
    ASSERT_EQ(GetControlData(field, 0, FOUR_CHAR_CODE("cfst"), sizeof typed, &typed, nullptr), noErr);
    EXPECT_TRUE(lv::cfstring_utf16(typed) == u"ab\u00E9\u2192\uFB01");
    CFRelease(typed);
    // Nothing is left held: a plain letter typed next is a letter, not a command.
    UInt32 mods = GetCurrentKeyModifiers();
    EXPECT_EQ(mods & (cmdKey | optionKey | controlKey | shiftKey), 0u);
    DisposeWindow(w);
    lv::input::begin_script();
}

// Each block lists the characters a font can show: none of the invisible format marks, and
// nothing for a block the palette does not have.
TEST_F(CharacterPalette, BlocksListPrintableCharactersOnly)
{
    const std::u32string latin = lv::character_palette_block("Latin-1 Supplement");
    EXPECT_NE(latin.find(U'\u00E9'), std::u32string::npos);
    EXPECT_NE(latin.find(U'\u00A9'), std::u32string::npos);
    EXPECT_EQ(latin.find(U'\u00AD'), std::u32string::npos) << "the soft hyphen shows nothing";
    const std::u32string punctuation = lv::character_palette_block("General Punctuation");
    EXPECT_NE(punctuation.find(U'\u2014'), std::u32string::npos);
    EXPECT_EQ(punctuation.find(U'\u200B'), std::u32string::npos) << "zero width space";
    EXPECT_TRUE(lv::character_palette_block("No Such Block").empty());
}
