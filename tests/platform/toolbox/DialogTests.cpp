#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/SessionManager.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Sound.h"

#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>


namespace {

// Compiles the dialog fixture with the program's resource compiler and opens it.
struct DialogFixture : ::testing::Test {
    ResFileRefNum file = kResFileNotOpened;
    std::string path;

    void SetUp() override
    {
        lv::input::begin_script();
        char tmpl[] = "/tmp/lv-dialogs-XXXXXX";
        int fd = mkstemp(tmpl);
        ASSERT_GE(fd, 0);
        close(fd);
        path = tmpl;
        std::string compiler = LV_BUILD_DIR "/resources/lvrez";
        std::string source = LV_TEST_FIXTURES "/toolbox/TestDialogs.r";
        ASSERT_EQ(lv::test::run_program({ compiler, "-o", path, source }, nullptr, true), 0);
        file = lv::open_resource_file(path, true, fsRdPerm);
        ASSERT_NE(file, kResFileNotOpened);
    }
    void TearDown() override
    {
        if (file != kResFileNotOpened)
            CloseResFile(file);
        unlink(path.c_str());
        lv::input::end_script();
    }
    static void click(Point global)
    {
        lv::input::mouse_down(global);
        lv::input::mouse_up(global);
    }
    static std::string item_text(DialogRef d, DialogItemIndex n)
    {
        DialogItemType type;
        Handle h;
        Rect box;
        GetDialogItem(d, n, &type, &h, &box);
        Str255 s;
        GetDialogItemText(h, s);
        return lv::pstring_to_std(s);
    }
};

using Dialogs = DialogFixture;

TEST_F(Dialogs, BuiltFromTheResourcesWithParamText)
{
    Str255 name;
    lv::set_pstring(name, "Ada");
    ParamText(name, nullptr, nullptr, nullptr);
    DialogRef d = GetNewDialog(500, nullptr, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(CountDITL(d), 6);
    EXPECT_EQ(GetWRefCon(d), 77);
    Str255 title;
    GetWTitle(d, title);
    EXPECT_EQ(lv::pstring_to_std(title), "Test Dialog");
    EXPECT_TRUE(IsWindowVisible(d));
    EXPECT_EQ(FrontWindow(), d);
    WindowClass cls;
    GetWindowClass(d, &cls);
    EXPECT_EQ(cls, kMovableModalWindowClass);

    DialogItemType type;
    Handle h;
    Rect box;
    GetDialogItem(d, 4, &type, &h, &box);
    EXPECT_EQ(type, kStaticTextDialogItem | kItemDisableBit);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 300);
    EXPECT_EQ(item_text(d, 4), "Name: Ada");
    lv::set_pstring(name, "Grace");
    ParamText(name, nullptr, nullptr, nullptr);  // open dialogs follow
    EXPECT_EQ(item_text(d, 4), "Name: Grace");
    EXPECT_EQ(item_text(d, 5), "Untitled");
    ControlRef check = nullptr;
    ASSERT_EQ(GetDialogItemAsControl(d, 3, &check), noErr);
    ControlKind kind;
    GetControlKind(check, &kind);
    EXPECT_EQ(kind.kind, kControlKindCheckBox);
    EXPECT_EQ(GetDialogDefaultItem(d), 1);
    DisposeDialog(d);
    ParamText(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(Dialogs, ModalDialogReturnsTheItemHit)
{
    DialogRef d = GetNewDialog(500, nullptr, nullptr);
    ASSERT_NE(d, nullptr);
    auto at = [](SInt16 h, SInt16 v) { return Point { SInt16(v + 100), SInt16(h + 100) }; };
    DialogItemIndex hit = 0;

    click(at(180, 130));  // Cancel
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, 2);

    click(at(15, 20));   // the disabled static text: no item
    click(at(50, 90));   // the check box
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, 3);
    ControlRef check = nullptr;
    GetDialogItemAsControl(d, 3, &check);
    EXPECT_EQ(GetControl32BitValue(check), 0);  // dialogs toggle their check boxes themselves

    click(at(255, 105));  // the user item
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, 6);

    // Typing goes to the text field; Return presses the default button.
    lv::input::key_down(kVK_ANSI_A, 'a');
    lv::input::key_down(kVK_ANSI_B, 'b');
    lv::input::key_down(kVK_Delete, 8);
    lv::input::key_down(kVK_Return, 13);
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, 1);
    EXPECT_EQ(item_text(d, 5), "Untitleda");

    // The script runs out before any item is hit.
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, kNoItem);
    DisposeDialog(d);
}

Boolean escape_cancels(DialogRef, EventRecord* e, DialogItemIndex* item)
{
    if (e->what == keyDown && (e->message & charCodeMask) == 27) {
        *item = 2;
        return true;
    }
    return false;
}

TEST_F(Dialogs, FilterSeesEventRecordsFirst)
{
    DialogRef d = GetNewDialog(500, nullptr, nullptr);
    lv::input::key_down(kVK_Escape, 27);
    DialogItemIndex hit = 0;
    ModalDialog(escape_cancels, &hit);
    EXPECT_EQ(hit, 2);
    DisposeDialog(d);
}

TEST_F(Dialogs, DamagedOrMissingResourcesMakeNoDialog)
{
    EXPECT_EQ(GetNewDialog(501, nullptr, nullptr), nullptr);  // item list cut short
    EXPECT_EQ(GetNewDialog(999, nullptr, nullptr), nullptr);
    EXPECT_EQ(FrontWindow(), nullptr);
}

using Menus = DialogFixture;

TEST_F(Menus, MenuFromResourcesWithCommandsAndKeys)
{
    MenuRef file = GetMenu(128);
    ASSERT_TRUE(file);
    EXPECT_EQ(GetMenuID(file), 128);
    EXPECT_EQ(CountMenuItems(file), 4);
    MenuID submenu = 0;
    ASSERT_EQ(GetMenuItemHierarchicalID(file, 4, &submenu), noErr);
    EXPECT_EQ(submenu, 129) << "key 0x1B: the mark is the submenu's ID";
    CharParameter mark = 1;
    GetItemMark(file, 4, &mark);
    EXPECT_EQ(mark, noMark);
    GetMenuItemHierarchicalID(file, 1, &submenu);
    EXPECT_EQ(submenu, 0);
    Str255 text;
    GetMenuItemText(file, 3, text);
    EXPECT_EQ(lv::pstring_to_std(text), "Close");
    EXPECT_TRUE(IsMenuItemEnabled(file, 1));
    EXPECT_FALSE(IsMenuItemEnabled(file, 2));  // the separator line
    EXPECT_FALSE(IsMenuItemEnabled(file, 3));
    MenuCommand cmd = 0;
    GetMenuItemCommandID(file, 3, &cmd);
    EXPECT_EQ(cmd, FOUR_CHAR_CODE("clos"));

    InsertMenu(file, 0);
    EXPECT_EQ(GetMenuHandle(128), file);
    EXPECT_EQ(MenuKey('n'), (128L << 16) | 1);
    EXPECT_EQ(MenuKey('W'), 0);  // disabled
    EnableMenuCommand(nullptr, FOUR_CHAR_CODE("clos"));
    EXPECT_EQ(MenuKey('w'), (128L << 16) | 3);
    EventRecord e {};
    e.what = keyDown;
    e.message = 'n';
    EXPECT_EQ(MenuEvent(&e), 0u);  // without the command key
    e.modifiers = cmdKey;
    EXPECT_EQ(MenuEvent(&e), (128u << 16) | 1);
    DeleteMenu(128);
    EXPECT_FALSE(GetMenuHandle(128));
    DisposeMenu(file);
}

TEST_F(Menus, ItemsMarksAndPopupChoice)
{
    Str255 title, items;
    lv::set_pstring(title, "Size");
    MenuRef m = NewMenu(300, title);
    lv::set_pstring(items, "9 pt;(10 pt;12 pt/T!\x12;-");
    AppendMenu(m, items);
    EXPECT_EQ(CountMenuItems(m), 4);
    EXPECT_FALSE(IsMenuItemEnabled(m, 2));
    CharParameter mark = 0;
    GetItemMark(m, 3, &mark);
    EXPECT_EQ(mark, checkMark);
    Str255 text;
    GetMenuItemText(m, 3, text);
    EXPECT_EQ(lv::pstring_to_std(text), "12 pt");
    CheckMenuItem(m, 3, false);
    SetItemMark(m, 1, bulletMark);
    GetItemMark(m, 1, &mark);
    EXPECT_EQ(mark, bulletMark);
    MenuItemIndex added = 0;
    AppendMenuItemTextWithCFString(m, CFSTR("14 pt"), 0, FOUR_CHAR_CODE("s14 "), &added);
    EXPECT_EQ(added, 5);
    MenuRef found = nullptr;
    MenuItemIndex at = 0;
    EXPECT_EQ(GetIndMenuItemWithCommandID(m, FOUR_CHAR_CODE("s14 "), 1, &found, &at), noErr);
    EXPECT_EQ(at, 5);

    InsertMenu(m, kInsertHierarchicalMenu);
    lv::input::menu_choice(300, 3);
    EXPECT_EQ(PopUpMenuSelect(m, 100, 100, 1), (300L << 16) | 3);
    lv::input::menu_choice(300, 2);  // disabled: nothing chosen
    EXPECT_EQ(PopUpMenuSelect(m, 100, 100, 1), 0);
    lv::input::menu_choice(300, 0);  // dismissed
    EXPECT_EQ(PopUpMenuSelect(m, 100, 100, 1), 0);
    DisposeMenu(m);
}

TEST(Alerts, StopAlertFromTheProgramsResources)
{
    lv::input::begin_script();
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    lv::reopen_application_resources();
    ASSERT_NE(lv::application_resource_file(), kResFileNotOpened);
    lv::reset_beep_count();
    lv::input::key_down(kVK_Return, 13);
    EXPECT_EQ(StopAlert(1228, nullptr), 1);
    EXPECT_EQ(lv::beep_count(), 1);  // stage 1 of 0x5555 beeps once
    EXPECT_EQ(FrontWindow(), nullptr);
    EXPECT_EQ(StopAlert(4242, nullptr), -1);
    lv::input::end_script();
}


TEST(Alerts, AnAlertEndsByItselfWhenTheSessionEnds)
{
    // No one answers: the alert goes as its button would take it, at once, and nothing
    // waits for a key.
    lv::input::begin_script();
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    lv::reopen_application_resources();
    ASSERT_NE(lv::application_resource_file(), kResFileNotOpened);
    EXPECT_EQ(StopAlert(1228, nullptr), kNoItem) << "an unanswered alert of a script answers nothing";
    lv::set_session_ending_test([] { return true; });
    EXPECT_EQ(StopAlert(1228, nullptr), 1);
    EXPECT_EQ(FrontWindow(), nullptr);
    // A dialog without a cancel item goes as its item 2 (the crash report's "Don't Send"),
    // never as its first button ("Send"); one whose item 2 is no button, as its button.
    const struct {
        SInt16 dialog;
        DialogItemIndex expected;
    } dialogs[] = { { 1232, 2 }, { 261, 1 } };
    for (const auto& c : dialogs) {
        DialogRef d = GetNewDialog(c.dialog, nullptr, WindowRef(-1));
        ASSERT_TRUE(d) << c.dialog;
        ShowWindow(GetDialogWindow(d));
        DialogItemIndex hit = kNoItem;
        ModalDialog(nullptr, &hit);
        EXPECT_EQ(hit, c.expected) << c.dialog;
        // A loop that goes on after that answer gets no item: it cannot spin.
        ModalDialog(nullptr, &hit);
        EXPECT_EQ(hit, kNoItem) << c.dialog;
        DisposeDialog(d);
    }
    lv::set_session_ending_test(nullptr);
    lv::input::end_script();
}

}
