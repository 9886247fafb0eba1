// The popup menu objects of the older dialogs, driven by scripted menu choices.
#include "views/PopupMenuObject.h"

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/InputScript.h"
#include "shell/window/SystemControls.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Provides a window and a menu of seven items for the popups. Each popup is made by make and held
// by the test, so it is gone before TearDown disposes of the window and the menu.
class PopupMenuObjects : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    MenuRef menu = nullptr;
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        Rect r { 100, 100, 300, 400 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &window), noErr);
        // The number 731 is the menu's id, by which menu_choice names the menu its scripted choice
        // is for.
        menu = NewMenu(731, reinterpret_cast<const UInt8*>("\x04Test"));
        // The length byte 0x1f is 31, which covers the text up to "Sev". The semicolons split it
        // into seven items.
        AppendMenu(menu, reinterpret_cast<const UInt8*>("\x1fOne;Two;Three;Four;Five;Six;Sev"));
    }
    void TearDown() override
    {
        DisposeWindow(window);
        DisposeMenu(menu);
        lv::input::end_script();
        lv::test::reset_program_state();
    }
    std::unique_ptr<MyAGAPopupMenu> make(SInt16 value, SInt16 font = 0, SInt16 size = 12)
    {
        const Rect bounds { 10, 10, 30, 160 };
        return std::unique_ptr<MyAGAPopupMenu>(
            NewPopupMenuObject(menu, &bounds, value, font, size, false, nullptr, 3, window));
    }
    // Gives one letter for each item: v for a check mark, o for the mark 0xA5, a dot for none. An
    // unexpected mark shows up as a question mark.
    std::string marks()
    {
        std::string s;
        for (MenuItemIndex i = 1; i <= CountMenuItems(menu); ++i) {
            CharParameter mark = 0;
            GetItemMark(menu, i, &mark);
            s += mark == checkMark ? 'v' : mark == 0xA5 ? 'o' : mark == 0 ? '.' : '?';
        }
        return s;
    }
};

TEST_F(PopupMenuObjects, CreationPairsASystemPopupShowingTheValue)
{
    auto popup = make(4);
    EXPECT_EQ(popup->GetValue(), 4);
    ControlRef system = popup->GetSystemControl();
    ASSERT_NE(system, nullptr);
    // The maximum follows the number of items in the menu, here seven.
    EXPECT_EQ(GetControl32BitMaximum(system), 7);
    EXPECT_EQ(GetControl32BitValue(system), 1) << "nothing is drawn until the dialog draws";
    popup->Draw();
    EXPECT_EQ(GetControl32BitValue(system), 4);
    Str255 text;
    popup->GetCurrentText(text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "Four");
}

TEST_F(PopupMenuObjects, TrackingMarksChoosesAndPlacesByTable)
{
    struct Case {
        SInt16 font, size;
        Boolean below, markItems;
        SInt16 value, mark2, mark3;
        MenuItemIndex choice;  // 0 cancels
        SInt16 answer;
        const char* marks;
        MenuItemIndex openedAt;
    };
    const Case cases[] = {
        { 0, 12, false, true, 3, 0, 0, 5, 5, "..v....", 3 },
        { 0, 12, true, true, 2, 6, 0, 1, 1, ".v...v.", 1 },
        { 0, 10, false, true, 3, 0, 7, 2, 2, "..o...o", 3 },
        { 3, 12, false, true, 4, 0, 0, 4, 4, "...o...", 4 },
        { 0, 12, false, false, 6, 1, 0, 0, 0, ".......", 6 },  // cancelled: 0, not the old value
    };
    // The menu opens at the current value, but at item 1 when below is set, as in the second row.
    // Both mark2 and mark3 add marks beside the value's own, and 0 adds none. Size 10 or font 3
    // gives the mark 0xA5 where the others get a check mark.
    for (const Case& c : cases) {
        auto popup = make(1, c.font, c.size);
        // The cases share one menu, so the marks of the case before are cleared first.
        for (MenuItemIndex i = 1; i <= 7; ++i)
            CheckMenuItem(menu, i, false);
        lv::input::menu_choice(731, c.choice);
        EXPECT_EQ(TrackPopupMenuObject(popup.get(), c.below, c.markItems, c.value, c.mark2, c.mark3), c.answer)
            << c.value;
        EXPECT_EQ(marks(), c.marks) << c.value;
        EXPECT_EQ(lv::input::last_popup_item(), c.openedAt) << c.value;
        // The popup is made with 1, yet after a cancel it holds the value passed to the call, 6 in
        // the last row, while the answer is 0.
        EXPECT_EQ(popup->GetValue(), c.choice ? SInt16(c.choice) : c.value);
        EXPECT_EQ(GetControl32BitValue(popup->GetSystemControl()), popup->GetValue());
        EXPECT_EQ(GetControlHilite(popup->GetSystemControl()), kControlNoPart);
    }
}

TEST_F(PopupMenuObjects, DisabledPopupsDoNotOpen)
{
    auto popup = make(2);
    popup->SetEnabled(false);
    // A choice of 5 stands ready, so an answer of 0 shows that the menu was never opened.
    lv::input::menu_choice(731, 5);
    EXPECT_EQ(TrackPopupMenuObject(popup.get(), false, true, 2, 0, 0), 0);
    EXPECT_EQ(popup->GetValue(), 2);
}

TEST_F(PopupMenuObjects, PrepareProcedureAndKitPopup)
{
    // Static, so that the lambda needs no capture and can be passed as a plain procedure. The
    // separate assignment resets the count if the test runs again in the same process.
    static int prepared = 0;
    prepared = 0;
    auto popup = make(2);
    lv::input::menu_choice(731, 6);
    EXPECT_EQ(TrackPopupMenuObjectWithPrepare(popup.get(), false, [](MenuRef) { ++prepared; }), 6);
    EXPECT_EQ(prepared, 1);

    const Rect bounds { 40, 10, 60, 160 };
    std::unique_ptr<AGAPopupMenu> kit(NewKitPopupMenuObject(menu, &bounds, 3));
    // The kit's popup answers its old value on a cancel, unlike TrackPopupMenuObject, which
    // answers 0.
    lv::input::menu_choice(731, 0);
    EXPECT_EQ(TrackKitPopupMenuObject(kit.get()), 3) << "cancelled: the old value";
    lv::input::menu_choice(731, 7);
    EXPECT_EQ(TrackKitPopupMenuObject(kit.get()), 7);
}

TEST_F(PopupMenuObjects, WithoutSystemControlsTheKitDraws)
{
    // Must be off before the popup is made, since creation is when the system control would be
    // paired with it.
    gUseSystemControls = false;
    auto popup = make(3);
    EXPECT_EQ(popup->GetSystemControl(), nullptr);
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    // The kit draws into the current port, so the window's port is set for the call and the former
    // one put back afterwards.
    SetGWorld(GetWindowPort(window), nullptr);
    popup->Draw();
    SetGWorld(savedPort, savedDevice);
    lv::input::menu_choice(731, 2);
    EXPECT_EQ(TrackPopupMenuObject(popup.get(), false, false, 3, 0, 0), 2);
}

}
