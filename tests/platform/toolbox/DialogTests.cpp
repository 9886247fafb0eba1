/*
 * Runs dialogs, menus and alerts against scripted input and checks which item each call answers
 * and what state it leaves. Input is queued first; then `ModalDialog`, `PopUpMenuSelect` or
 * `StopAlert` consumes it, and a dialog whose script runs dry answers `kNoItem` instead of
 * waiting. Dialog and menu tests share one fixture, which compiles a resource file afresh for each
 * test. The alert tests use the program's own resources and open and close their script
 * themselves. Beep counts, `ParamText` and the session hook are shared by the whole process, so
 * tests reset them around their use.
 */
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/SessionManager.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Sound.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/CarbonEvents.h"

#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>


namespace {

// Compiles the dialog fixture with the program's resource compiler and opens it.
struct DialogFixture : ::testing::Test {
    // Stays `kResFileNotOpened` until the last step of `SetUp`, which tells `TearDown` whether
    // there is a file to close.
    ResFileRefNum file = kResFileNotOpened;
    std::string path;

    void SetUp() override
    {
        lv::input::begin_script();
        // `mkstemp` writes the final name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/lv-dialogs-XXXXXX";
        int fd = mkstemp(tmpl);
        ASSERT_GE(fd, 0);
        // Just the name is needed: the compiler writes to the path itself.
        close(fd);
        // Stored before the steps that can fail, because `TearDown` runs even after a failed
        // `SetUp` and removes the file by this name.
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
    // Queues a press and a release at one global point. Nothing reacts until a dialog loop takes
    // them.
    static void click(Point global)
    {
        lv::input::mouse_down(global);
        lv::input::mouse_up(global);
    }
    // Reads the text through the item's handle, as a program would, so it shows what the item
    // holds now: typed text in a field, substituted text in a static item.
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
    // The typing in the next test is added to this opening text.
    EXPECT_EQ(item_text(d, 5), "Untitled");
    ControlRef check = nullptr;
    ASSERT_EQ(GetDialogItemAsControl(d, 3, &check), noErr);
    ControlKind kind;
    GetControlKind(check, &kind);
    EXPECT_EQ(kind.kind, kControlKindCheckBox);
    EXPECT_EQ(GetDialogDefaultItem(d), 1);
    DisposeDialog(d);
    // The parameter texts outlive the dialog and would show up in the dialogs of later tests.
    ParamText(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(Dialogs, ModalDialogReturnsTheItemHit)
{
    DialogRef d = GetNewDialog(500, nullptr, nullptr);
    ASSERT_NE(d, nullptr);
    // Turns a place in the dialog, horizontal first, into a global `Point`, vertical first. The
    // dialog's content starts at (100, 100), so `at(180, 130)` is { 230, 280 }.
    auto at = [](SInt16 h, SInt16 v) { return Point { SInt16(v + 100), SInt16(h + 100) }; };
    DialogItemIndex hit = 0;

    click(at(180, 130));  // Cancel
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, 2);

    click(at(15, 20));   // the disabled static text: no item
    click(at(50, 90));   // the check box
    // One call consumes both clicks: the first hits no enabled item, so the loop goes on to the
    // check box.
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
    // A single call takes all four keys. The letters and Delete do not end it; Return does, with
    // item 1.
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, 1);
    // "Untitled" gains "a" and "b", then Delete takes the "b" away again.
    EXPECT_EQ(item_text(d, 5), "Untitleda");

    // The script runs out before any item is hit.
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, kNoItem);
    DisposeDialog(d);
}

// Counts the presses that reach a window, in the int that was passed when the handler was
// installed.
OSStatus count_press(EventHandlerCallRef, EventRef, void* data)
{
    ++*static_cast<int*>(data);
    return noErr;
}

// While the dialog waits for its answer, a press in a window under it (a document, a
// palette) beeps and reaches nothing; the dialog's own items still take theirs.
TEST_F(Dialogs, APressInAWindowUnderTheDialogOnlyBeeps)
{
    DialogRef d = GetNewDialog(500, nullptr, nullptr);
    ASSERT_NE(d, nullptr);
    struct Under {
        WindowClass cls;
        Rect content;
    };
    // Rectangles are top, left, bottom, right. Neither overlaps the place of the Cancel click, and
    // each holds one of the points clicked below.
    const Under under[] = { { kDocumentWindowClass, { 400, 500, 600, 800 } }, { kFloatingWindowClass, { 60, 600, 150, 800 } } };
    std::vector<WindowRef> windows;
    int presses = 0;
    const EventTypeSpec press { kEventClassMouse, kEventMouseDown };
    for (const Under& u : under) {
        WindowRef w = nullptr;
        ASSERT_EQ(CreateNewWindow(u.cls, kWindowStandardHandlerAttribute, &u.content, &w), noErr);
        ShowWindow(w);
        InstallWindowEventHandler(w, count_press, 1, &press, &presses, nullptr);
        windows.push_back(w);
    }
    // The other windows were shown after the dialog, so it is brought to the front again before
    // the clicks.
    SelectWindow(d);
    lv::reset_beep_count();
    click({ 500, 650 });  // the document
    click({ 100, 700 });  // the palette
    click({ SInt16(100 + 130), SInt16(100 + 180) });  // Cancel
    DialogItemIndex hit = 0;
    // One call goes through all three clicks. The first two give the two beeps, and the third ends
    // the loop with Cancel.
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, 2);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(lv::beep_count(), 2);
    for (WindowRef w : windows)
        DisposeWindow(w);
    DisposeDialog(d);
}

// The text fields of dialog 502: "11.00" (item 2, which has the typing when the dialog
// opens, after its text) and "8.50" (item 3).
struct FieldKey {
    // The virtual key code and the character are kept apart: Home and End both carry character 0
    // and differ by code alone.
    UInt16 code;
    UInt8 ch;
    UInt16 modifiers = 0;
};

// Queues the key going down and up. The modifiers travel in the events themselves, so no separate
// Shift or Command press is needed. The release carries no character.
void press(const FieldKey& k)
{
    lv::input::push_key(true, k.code, k.ch, k.modifiers);
    lv::input::push_key(false, k.code, 0, k.modifiers);
}

const FieldKey kTab { kVK_Tab, '\t' }, kShiftTab { kVK_Tab, '\t', shiftKey }, kHome { kVK_Home, 0 },
    kEnd { kVK_End, 0 }, kShiftHome { kVK_Home, 0, shiftKey }, kShiftEnd { kVK_End, 0, shiftKey },
    kLeft { kVK_LeftArrow, 28 }, kRight { kVK_RightArrow, 29 }, kShiftLeft { kVK_LeftArrow, 28, shiftKey },
    kShiftRight { kVK_RightArrow, 29, shiftKey }, kBackspace { kVK_Delete, 8 }, kForwardDelete { kVK_ForwardDelete, 127 };

// Each character is sent with the key code of A. The cases that type digits therefore pass only if
// the field inserts the character and does not work it out from the code.
FieldKey typed(char c) { return { kVK_ANSI_A, UInt8(c) }; }

TEST_F(Dialogs, TextFieldsEditAtTheirSelection)
{
    // Each row gives the keys and the text both fields must end with. In the Shift-arrow row,
    // three steps right and one back leave "11" selected in "11.00", so "4" makes "4.00". In the
    // Shift-End row, Home and Right put the insertion point after the first "1", and Delete
    // removes the rest.
    const struct {
        const char* what;
        SInt16 selectStart, selectEnd;  // SelectDialogItemText on item 2 first, unless -1
        std::vector<FieldKey> keys;
        const char* first;
        const char* second;
    } cases[] = {
        { "typing goes on after the text", -1, -1, { typed('5') }, "11.005", "8.50" },
        { "Tab selects the next field's whole text: typing replaces it", -1, -1, { kTab, typed('9') }, "11.00", "9" },
        { "Tab goes round to the first field, selected", -1, -1, { kTab, kTab, typed('7') }, "7", "8.50" },
        { "Shift-Tab goes back round to the last field", -1, -1, { kShiftTab, typed('6') }, "11.00", "6" },
        { "Home puts the insertion point before the text", -1, -1, { kHome, typed('2') }, "211.00", "8.50" },
        { "the left arrow moves back; Delete takes the character before", -1, -1, { kLeft, kLeft, kBackspace },
            "1100", "8.50" },
        { "Forward Delete takes the character after", -1, -1, { kHome, kForwardDelete }, "1.00", "8.50" },
        { "Shift-Home selects back to the start", -1, -1, { kShiftHome, typed('3') }, "3", "8.50" },
        { "Shift-End selects on to the end", -1, -1, { kHome, kRight, kShiftEnd, kBackspace }, "1", "8.50" },
        { "Shift-arrows extend and take back the selection", -1, -1,
            { kHome, kShiftRight, kShiftRight, kShiftRight, kShiftLeft, typed('4') }, "4.00", "8.50" },
        { "the right arrow collapses a selection to its end", 0, 2, { kRight, typed('x') }, "11x.00", "8.50" },
        { "the left arrow collapses a selection to its start", 1, 3, { kLeft, typed('x') }, "1x1.00", "8.50" },
        { "a selected range is replaced by what is typed", 1, 3, { typed('9') }, "1900", "8.50" },
        { "Delete removes the whole selection", 0, 32767, { kBackspace }, "", "8.50" },
        { "End after a selection types at the end", 0, 32767, { kEnd, typed('1') }, "11.001", "8.50" },
        { "a Command key types nothing", 0, 32767, { { kVK_ANSI_A, 'a', cmdKey } }, "11.00", "8.50" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each row, so that every row starts from "11.00" and "8.50".
        DialogRef d = GetNewDialog(502, nullptr, nullptr);
        ASSERT_NE(d, nullptr);
        // Rows with -1 keep the selection the dialog opens with.
        if (c.selectStart >= 0)
            SelectDialogItemText(d, 2, c.selectStart, c.selectEnd);
        for (const FieldKey& k : c.keys)
            press(k);
        DialogItemIndex hit = 0;
        ModalDialog(nullptr, &hit);
        // The loop ends because the keys run out. None of them, Tab and the arrows included, may
        // be answered as an item hit.
        EXPECT_EQ(hit, kNoItem);
        EXPECT_EQ(item_text(d, 2), c.first);
        EXPECT_EQ(item_text(d, 3), c.second);
        DisposeDialog(d);
    }
}

TEST_F(Dialogs, SelectDialogItemTextSetsTheFieldsSelection)
{
    DialogRef d = GetNewDialog(502, nullptr, nullptr);
    ASSERT_NE(d, nullptr);
    ControlRef first = nullptr, second = nullptr;
    GetDialogItemAsControl(d, 2, &first);
    GetDialogItemAsControl(d, 3, &second);
    auto selection = [](ControlRef c) {
        // Starts at -1 so that a call that reports success without writing a selection does not
        // pass for a real one.
        ControlEditTextSelectionRec sel { -1, -1 };
        EXPECT_EQ(GetControlData(c, kControlEditTextPart, kControlEditTextSelectionTag, sizeof sel, &sel, nullptr), noErr);
        return std::make_pair(sel.selStart, sel.selEnd);
    };
    EXPECT_EQ(selection(first), std::make_pair(SInt16(5), SInt16(5))) << "opens with the insertion point after the text";
    SelectDialogItemText(d, 3, 0, 32767);  // past the end: to the end
    ControlRef focus = nullptr;
    GetKeyboardFocus(d, &focus);
    // Selecting in a field also gives it the keyboard focus, which the first field had until now.
    EXPECT_EQ(focus, second);
    // "8.50" has four characters, so the end 32767 is cut to 4.
    EXPECT_EQ(selection(second), std::make_pair(SInt16(0), SInt16(4)));
    SelectDialogItemText(d, 3, 3, 1);  // the range either way round
    EXPECT_EQ(selection(second), std::make_pair(SInt16(1), SInt16(3)));
    // The program writing back the text the field shows keeps the selection; other text
    // leaves the insertion point after it.
    DialogItemType type;
    Handle h;
    Rect box;
    GetDialogItem(d, 3, &type, &h, &box);
    Str255 text;
    lv::set_pstring(text, "8.50");
    SetDialogItemText(h, text);
    EXPECT_EQ(selection(second), std::make_pair(SInt16(1), SInt16(3)));
    lv::set_pstring(text, "12.5");
    SetDialogItemText(h, text);
    // The new text also has four characters, so the insertion point comes after position 4. The
    // old selection 1 to 3 would still have fitted but is dropped.
    EXPECT_EQ(selection(second), std::make_pair(SInt16(4), SInt16(4)));
    SelectDialogItemText(d, 1, 0, 32767);  // the OK button is no text field: nothing changes
    GetKeyboardFocus(d, &focus);
    EXPECT_EQ(focus, second);
    DisposeDialog(d);
}

TEST_F(Dialogs, AClickPlacesTheInsertionPointAndADragSelects)
{
    // Dialog 502 at (100, 100); the first field's box is { 20, 20, 36, 140 }.
    auto at = [](SInt16 h, SInt16 v) { return Point { SInt16(v + 100), SInt16(h + 100) }; };
    // Typing a "3" afterwards shows where the click or drag left the selection: before the text
    // gives "311.00", after it "11.003", and over the whole text just "3".
    const struct {
        const char* what;
        std::vector<Point> path;  // pressed at the first, released at the last
        const char* first;
        const char* second;
        // With 2, the same press and release are queued twice in a row, which the field must take
        // as a double click.
        int clicks = 1;
    } cases[] = {
        { "a click before the text, then typing", { at(21, 28) }, "311.00", "8.50" },
        { "a click past the text's end", { at(135, 28) }, "11.003", "8.50" },
        { "a click in the other field gives it the typing", { at(21, 58) }, "11.00", "38.50" },
        { "a drag over the whole text selects it", { at(21, 28), at(80, 28), at(135, 28) }, "3", "8.50" },
        { "a double click selects the number", { at(30, 28) }, "3", "8.50", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogRef d = GetNewDialog(502, nullptr, nullptr);
        ASSERT_NE(d, nullptr);
        for (int click = 0; click < c.clicks; ++click) {
            lv::input::mouse_down(c.path.front());
            // Only the points between the first and the last become moves. A path of one point
            // gives none, so press and release fall together and make a plain click.
            for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
                lv::input::mouse_move(c.path[i]);
            lv::input::mouse_up(c.path.back());
        }
        press(typed('3'));
        DialogItemIndex hit = 0;
        do
            ModalDialog(nullptr, &hit);
        while (hit != kNoItem);  // the click answers its field first
        EXPECT_EQ(item_text(d, 2), c.first);
        EXPECT_EQ(item_text(d, 3), c.second);
        DisposeDialog(d);
    }
}

// A dialog filter that answers Escape as item 2. Returning true ends `ModalDialog` with the item
// set here; returning false leaves the event to the dialog.
Boolean escape_cancels(DialogRef, EventRecord* e, DialogItemIndex* item)
{
    // The character is in the low byte of `message`, and the mask cuts off the key code above it.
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
    // The item chosen by the filter is what `ModalDialog` reports.
    EXPECT_EQ(hit, 2);
    DisposeDialog(d);
}

TEST_F(Dialogs, DamagedOrMissingResourcesMakeNoDialog)
{
    EXPECT_EQ(GetNewDialog(501, nullptr, nullptr), nullptr);  // item list cut short
    EXPECT_EQ(GetNewDialog(999, nullptr, nullptr), nullptr);
    // A failed attempt must not leave a window behind either.
    EXPECT_EQ(FrontWindow(), nullptr);
}

using Menus = DialogFixture;

TEST_F(Menus, MenuFromResourcesWithCommandsAndKeys)
{
    // This local hides the fixture's `file`, the resource file, which `TearDown` still closes.
    MenuRef file = GetMenu(128);
    ASSERT_TRUE(file);
    EXPECT_EQ(GetMenuID(file), 128);
    EXPECT_EQ(CountMenuItems(file), 4);
    MenuID submenu = 0;
    ASSERT_EQ(GetMenuItemHierarchicalID(file, 4, &submenu), noErr);
    EXPECT_EQ(submenu, 129) << "key 0x1B: the mark is the submenu's ID";
    // Starts at a value other than `noMark`, so the check below passes only if the call writes its
    // answer.
    CharParameter mark = 1;
    GetItemMark(file, 4, &mark);
    EXPECT_EQ(mark, noMark);
    GetMenuItemHierarchicalID(file, 1, &submenu);
    // The variable still held 129 from item 4, so zero has to come from the call: an item without
    // a submenu reports 0.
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

    // The lookups below by menu ID, by key and by command search the inserted menus, so this has
    // to come first.
    InsertMenu(file, 0);
    EXPECT_EQ(GetMenuHandle(128), file);
    // The answer packs the menu ID above the item number: 128 and item 1 make 8388609.
    EXPECT_EQ(MenuKey('n'), (128L << 16) | 1);
    EXPECT_EQ(MenuKey('W'), 0);  // disabled
    // With no menu given, the item is found by its command. Enabling it is what lets its key
    // answer; the capital and the small letter are the same key.
    EnableMenuCommand(nullptr, FOUR_CHAR_CODE("clos"));
    EXPECT_EQ(MenuKey('w'), (128L << 16) | 3);
    EventRecord e {};
    e.what = keyDown;
    e.message = 'n';
    EXPECT_EQ(MenuEvent(&e), 0u);  // without the command key
    e.modifiers = cmdKey;
    EXPECT_EQ(MenuEvent(&e), (128u << 16) | 1);
    // Takes the menu out of the list but does not free it, so the reference is still valid for
    // `DisposeMenu`.
    DeleteMenu(128);
    EXPECT_FALSE(GetMenuHandle(128));
    DisposeMenu(file);
}

TEST_F(Menus, ItemsMarksAndPopupChoice)
{
    Str255 title, items;
    lv::set_pstring(title, "Size");
    MenuRef m = NewMenu(300, title);
    // Semicolons part the items. "(" disables its item, "/T" gives a command key, "!" makes the
    // next character the mark (0x12 is the check mark), and "-" is a separator. None of these
    // signs stays in the text, so item 3 reads "12 pt".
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
    // The new item goes after the four that were parsed, the separator included.
    EXPECT_EQ(added, 5);
    MenuRef found = nullptr;
    MenuItemIndex at = 0;
    EXPECT_EQ(GetIndMenuItemWithCommandID(m, FOUR_CHAR_CODE("s14 "), 1, &found, &at), noErr);
    EXPECT_EQ(at, 5);

    // Puts the menu in the list without showing it in the menu bar, as popups and submenus are.
    InsertMenu(m, kInsertHierarchicalMenu);
    lv::input::menu_choice(300, 3);
    EXPECT_EQ(PopUpMenuSelect(m, 100, 100, 1), (300L << 16) | 3);
    lv::input::menu_choice(300, 2);  // disabled: nothing chosen
    // A scripted choice still has to be one the user could make, so a disabled item gives 0, the
    // same as a dismissed menu.
    EXPECT_EQ(PopUpMenuSelect(m, 100, 100, 1), 0);
    lv::input::menu_choice(300, 0);  // dismissed
    EXPECT_EQ(PopUpMenuSelect(m, 100, 100, 1), 0);
    DisposeMenu(m);
}

TEST(Alerts, StopAlertFromTheProgramsResources)
{
    lv::input::begin_script();
    // The directory is set before the resources are reopened, so that they are looked for in the
    // built program's bundle.
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    lv::reopen_application_resources();
    ASSERT_NE(lv::application_resource_file(), kResFileNotOpened);
    // The count runs on from earlier tests, so it is cleared to see this alert's beep alone.
    lv::reset_beep_count();
    lv::input::key_down(kVK_Return, 13);
    // The queued Return presses the default button, item 1.
    EXPECT_EQ(StopAlert(1228, nullptr), 1);
    EXPECT_EQ(lv::beep_count(), 1);  // stage 1 of 0x5555 beeps once
    EXPECT_EQ(FrontWindow(), nullptr);
    // No alert has this ID. The answer is -1, which differs from every item number and from
    // `kNoItem`.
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
    // From here each question whether the session is ending gets yes, so the alert and the dialogs
    // below close with no input queued.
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
        // `WindowRef(-1)` opens the dialog in front of all other windows.
        DialogRef d = GetNewDialog(c.dialog, nullptr, WindowRef(-1));
        ASSERT_TRUE(d) << c.dialog;
        // Shown explicitly, whatever visibility its resource asks for.
        ShowWindow(GetDialogWindow(d));
        DialogItemIndex hit = kNoItem;
        ModalDialog(nullptr, &hit);
        EXPECT_EQ(hit, c.expected) << c.dialog;
        // A loop that goes on after that answer gets no item: it cannot spin.
        ModalDialog(nullptr, &hit);
        EXPECT_EQ(hit, kNoItem) << c.dialog;
        DisposeDialog(d);
    }
    // The hook is shared by the process. Left set, it would end the dialogs of later tests by
    // itself.
    lv::set_session_ending_test(nullptr);
    lv::input::end_script();
}

}
