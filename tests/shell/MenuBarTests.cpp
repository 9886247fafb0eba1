// The menu bar built from the program's resources, its command keys, and the enabling of
// its items for the states a document can be in.
#include "support/DocumentFixture.h"
#include "documents/records/PageSetupRecord.h"
#include "documents/ui/DocumentSetupDialog.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Icons.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "shell/menus/MenuEnabling.h"
#include "tools/state/ToolState.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "model/Undo.h"
#include "cocoa/editor/EditorDocumentWindows.h"
#include "cocoa/editor/EncodingManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace {

std::string item_text(MenuRef m, MenuItemIndex i)
{
    Str255 text {};
    GetMenuItemText(m, i, text);
    return lv::pstring_to_std(text);
}

// Builds a key-down event with Command always held. Only the character is put in the message; the
// virtual key code stays zero, so matching has to go by the character.
EventRecord command_key(char c, EventModifiers extra = 0)
{
    EventRecord e {};
    e.what = keyDown;
    e.message = UInt8(c);
    e.modifiers = EventModifiers(cmdKey | extra);
    return e;
}

// Rebuilds the menu bar from freshly opened resources for each test, so a test may remove
// resources, damage icons or disable items without affecting the next.
class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::reopen_application_resources();
        BuildMenus();
    }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(MenuBarTest, EverySlotHoldsItsMenuFromTheResources)
{
    // The message is evaluated only when the check fails, and then the list has an entry, so
    // front() is valid.
    EXPECT_TRUE(lv::missing_menu_resources().empty()) << "first missing: " << lv::missing_menu_resources().front();
    const std::pair<int, MenuID> slots[] = { { kAppleMenuSlot, 1 }, { kFileMenuSlot, 128 }, { kEditMenuSlot, 129 },
        { kObjectMenuSlot, 130 }, { kFontMenuSlot, 140 }, { kTextEffectsMenuSlot, 144 }, { kShapeMenuSlot, 132 },
        { kStyleLibraryMenuSlot, 136 }, { kViewMenuSlot, 131 }, { kShapeOptionsMenuSlot, 139 },
        { kZoomMenuSlot, 134 }, { kObjectNamesMenuSlot, 368 }, { kObjectStatesMenuSlot, 135 } };
    for (auto [slot, id] : slots) {
        ASSERT_TRUE(gMenuHandles[slot]) << "slot " << slot;
        EXPECT_EQ(GetMenuID(gMenuHandles[slot]), id) << "slot " << slot;
    }
    for (MenuRef m : gPopupMenus)
        EXPECT_TRUE(m);
    EXPECT_EQ(CountMenuItems(gMenuHandles[kFontMenuSlot]), 0) << "the font list fills the Font menu later";
    // The presets and Store Document as Preset are reached through the Object menu's last item.
    MenuRef object = gMenuHandles[kObjectMenuSlot];
    MenuID submenu = 0;
    // Menu items count from 1, so the item count is also the number of the last item.
    ASSERT_EQ(GetMenuItemHierarchicalID(object, CountMenuItems(object), &submenu), noErr);
    EXPECT_EQ(submenu, kObjectStatesMenuID);
    EXPECT_EQ(GetMenuHandle(kObjectStatesMenuID), gMenuHandles[kObjectStatesMenuSlot]);
    EXPECT_EQ(CountMenuItems(gMenuHandles[kObjectStatesMenuSlot]), 51);
}

// The saved setups of the document setup dialog follow the fixed items of their menu, and
// every kind knows its default setup there; the dialog's own use of the menu does not
// append them again.
TEST_F(MenuBarTest, SavedSetupsMenuHoldsTheApplicationsSetups)
{
    MenuRef setups = GetMenuHandle(kSavedSetupsMenuID);
    ASSERT_TRUE(setups);
    const UInt16 count = CountMenuItems(setups);
    // The first four items are fixed, so the first saved setup is item 5 and a default setup must
    // have a number above 4.
    ASSERT_GT(count, 4);
    EXPECT_EQ(item_text(setups, 1), "Custom Size");
    EXPECT_EQ(item_text(setups, 5), "US Letter");
    for (UInt8 kind = 1; kind <= 8; ++kind) {
        // Kinds count from 1 and the array from 0: kind 1 reads element 0, kind 8 element 7.
        const SInt16 item = gDocKindDefaultMenuItems[kind - 1];
        EXPECT_GT(item, 4) << "kind " << int(kind);
        EXPECT_LE(item, count) << "kind " << int(kind);
    }
    // rfind with position 0 can match only at the start, so this asks whether the title begins
    // with the words, whatever follows them.
    EXPECT_EQ(item_text(setups, UInt16(gDocKindDefaultMenuItems[kDocKindFoldUpBox - 1])).rfind("Fold-up Box", 0), 0u);
    // Runs the dialog's own path over the menu; the count taken before it shows whether anything
    // was appended a second time.
    SelectDocKindInSetupDialog(kDocKindGiftBag);
    EXPECT_EQ(CountMenuItems(setups), count);
}

// Each item of the panel-kinds menu shows a colour icon of its own from the program's
// resources: 16 by 16, with colour, transparent outside its shape.
TEST_F(MenuBarTest, PanelKindsItemsHaveTheirColourIcons)
{
    MenuRef kinds = gIconMenus[2];
    ASSERT_TRUE(kinds);
    ASSERT_EQ(CountMenuItems(kinds), 7);
    // Holds the pixels of each icon met so far; insert() reports false for an image already in it,
    // which is how two items sharing an icon are found.
    std::set<std::vector<std::uint32_t>> seen;
    for (MenuItemIndex item = 1; item <= 7; ++item) {
        std::vector<std::uint32_t> pixels;
        int width = 0;
        ASSERT_TRUE(lv::menu_item_icon(kinds, item, &pixels, &width)) << item_text(kinds, item);
        // The icon comes without a height, so it is worked out from the pixel count: 256 pixels at
        // width 16 make 16 rows. The test for a zero width avoids a division by zero.
        const int height = width ? int(pixels.size()) / width : 0;
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 16);
        // Alpha is the top byte, and any value but zero counts, so partly transparent edge pixels
        // are included.
        const auto opaque = std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >> 24; });
        EXPECT_GT(opaque, 20) << item_text(kinds, item);
        // 256 is the full 16 x 16 square, so a smaller count means at least one pixel is fully
        // transparent.
        EXPECT_LT(opaque, 256) << item_text(kinds, item) << ": transparent round its shape";
        const bool coloured = std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // A pixel has colour when red and green, or green and blue, lie more than 40 apart.
            // Grey 0x808080 gives 0 and 0 and fails; 0xC08040 gives 64 and 64 and passes.
            return (p >> 24) && (std::abs(r - g) > 40 || std::abs(g - b) > 40);
        });
        EXPECT_TRUE(coloured) << item_text(kinds, item);
        EXPECT_TRUE(seen.insert(pixels).second) << item_text(kinds, item) << " has an icon of its own";
    }
    // A damaged record is refused, never read past its end, and leaves no icon.
    CIconHandle icon = GetCIcon(10000);
    ASSERT_TRUE(icon);
    // One byte less makes the record shorter than its own data needs, the smallest damage of this
    // kind.
    SetHandleSize(icon, GetHandleSize(icon) - 1);
    EXPECT_EQ(SetMenuItemIconHandle(kinds, 1, kMenuColorIconType, icon), paramErr);
    // Item 1 had an icon in the loop above, so this shows that the refused call also took the old
    // one away. The null pointers ask only whether an icon is there.
    EXPECT_FALSE(lv::menu_item_icon(kinds, 1, nullptr, nullptr));
    DisposeCIcon(icon);
}

TEST_F(MenuBarTest, ViewItemsKeepTheirNumbersInTheWindowMenu)
{
    MenuRef view = GetMenuHandle(kViewMenuID);
    ASSERT_EQ(view, gMenuHandles[kViewMenuSlot]);
    EXPECT_EQ(item_text(view, 4), "Zoom In");
    EXPECT_EQ(item_text(view, 12), "Show Rulers");
    EXPECT_EQ(item_text(view, 18), "Clear Guides");
    MenuCommand command = 0;
    GetMenuItemCommandID(view, 12, &command);
    EXPECT_EQ(command, FOUR_CHAR_CODE("SHHD"));
    // The Help menu is there exactly when gHelpItemWebPage is not zero, so the test holds for
    // either setting.
    EXPECT_EQ(GetMenuHandle(kHelpMenuID) != nullptr, gHelpItemWebPage != 0);
}

TEST_F(MenuBarTest, MissingMenuResourceIsReportedAndItsSlotHoldsAnEmptyMenu)
{
    // SetUp has already built the bar with every menu present, so it is cleared before the
    // resource goes and the second build starts from nothing.
    lv::reset_menu_bar();
    SetResLoad(true);
    Handle zoom = GetResource(FOUR_CHAR_CODE("MENU"), kZoomMenuID);
    ASSERT_TRUE(zoom);
    RemoveResource(zoom);
    BuildMenus();
    // Reopened before the checks, so an ASSERT that ends the test early still leaves the Zoom
    // menu's resource available. The list of missing menus outlasts the reopening.
    lv::reopen_application_resources();
    // Compares the whole list, so a second menu reported missing fails the test as well.
    ASSERT_EQ(lv::missing_menu_resources(), std::vector<MenuID> { kZoomMenuID });
    ASSERT_TRUE(gMenuHandles[kZoomMenuSlot]);
    EXPECT_EQ(GetMenuID(gMenuHandles[kZoomMenuSlot]), kZoomMenuID);
    EXPECT_EQ(CountMenuItems(gMenuHandles[kZoomMenuSlot]), 0);
}

// Command is Ctrl, Option is Alt and Control is Meta: the keys with their modifiers reach
// the item the Parts give them, and the shown shortcut says so.
TEST_F(MenuBarTest, CommandKeysFollowTheirModifiers)
{
    struct Case {
        char key;
        EventModifiers modifiers;
        MenuID menu;
        MenuItemIndex item;
    };
    // Menu 0 stands for a key that reaches no item. Command-R is such a key because Show Rulers
    // wants Shift too, and adding Control to Command-C keeps it from matching Copy.
    const Case cases[] = {
        { 's', 0, kFileMenuID, 9 },
        { 'S', shiftKey, kFileMenuID, 10 },
        { 'o', 0, kFileMenuID, 2 },
        { 'O', shiftKey, kFileMenuID, 4 },
        { 'z', 0, kEditMenuID, 1 },
        { 'Z', shiftKey, kEditMenuID, 2 },
        { 'c', 0, kEditMenuID, 5 },
        { 'c', optionKey, kEditMenuID, 15 },
        { 'r', shiftKey, kViewMenuID, 12 },
        { 'r', 0, 0, 0 },
        { 'f', shiftKey, kObjectMenuID, 5 },
        { 'f', 0, kObjectMenuID, 6 },
        { '1', 0, kViewMenuID, 7 },
        { '[', shiftKey, kShapeOptionsMenuID, 7 },
        { 'c', controlKey, 0, 0 },
    };
    for (const Case& c : cases) {
        EventRecord e = command_key(c.key, c.modifiers);
        UInt32 result = MenuEvent(&e);
        // The result packs the menu ID above the item: menu 128, item 9 gives 0x00800009. Going
        // through UInt16 keeps the sign of an ID from spreading into the upper bits.
        EXPECT_EQ(result, c.menu ? (UInt32(UInt16(c.menu)) << 16 | c.item) : 0u)
            << "key " << c.key << " modifiers " << c.modifiers;
    }
    // Starts with every bit set, so a call that wrote nothing could not pass for the Option
    // modifier.
    UInt8 modifiers = 0xFF;
    GetMenuItemModifiers(gMenuHandles[kEditMenuSlot], 15, &modifiers);
    EXPECT_EQ(modifiers, kMenuOptionModifier);
}

// ---- Enabling ---------------------------------------------------------------------------

class MenuEnablingTest : public lv::test::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        BuildMenus();
        gCurrentTool = 1;
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
    }
    // Takes the selection once and hands the same counts and mode to each menu's routine, so the
    // menus agree with each other. Nothing calls it on a change: a test calls it again after
    // altering objects, tool, zoom or open documents.
    void adjust()
    {
        MenuSelectionState s = lv::menu_selection_state(true);
        AdjustFileMenu(s.selectedCount, s.liveCount, s.selectionMode);
        AdjustEditMenu(s.selectedCount, s.liveCount, s.selectionMode);
        AdjustShapeOptionsMenu(s.selectedCount, s.liveCount, s.selectionMode);
        AdjustObjectMenu(s.selectedCount, s.liveCount, s.selectionMode);
        AdjustViewMenu(s.selectedCount, s.liveCount, s.selectionMode);
        AdjustTextEffectsMenu(s.selectedCount, s.liveCount, s.selectionMode);
    }
};

enum class Selection { NoSelection, OneObject, SeveralObjects, LockedObject };

TEST_F(MenuEnablingTest, ItemsFollowTheSelection)
{
    struct Expect {
        Selection setup;
        SInt16 mode;
        bool group, bringToFront, lock, unlockAll, hide, shapeArrangement, copyStyle;
    };
    // The mode is 1 for a single object, locked or not, and 3 for the panel and text selected
    // together. A lock changes only Unlock All; Group wants several objects, while the shape
    // arrangement and Copy Style want exactly one.
    const Expect table[] = {
        { Selection::NoSelection, 0, false, false, false, false, false, false, false },
        { Selection::OneObject, 1, false, true, true, false, true, true, true },
        { Selection::SeveralObjects, 3, true, true, true, false, true, false, false },
        { Selection::LockedObject, 1, false, true, true, true, true, true, true },
    };
    for (const Expect& row : table) {
        SCOPED_TRACE(int(row.setup));
        // Each row starts from an empty list, so that a selection or lock from the row before
        // can't count again.
        lv::test::dispose_current_list();
        // All three objects exist in each row and only their selection differs, so Select All has
        // something to act on even when nothing is selected.
        make(kPanelObject, { 0, 0, 50, 50 }, false);
        ObjectRecHandle a = make(kPanelObject, { 60, 0, 110, 50 }, row.setup != Selection::NoSelection);
        ObjectRecHandle b = make(kTextObject, { 120, 0, 170, 50 }, row.setup == Selection::SeveralObjects);
        (void)b;
        if (row.setup == Selection::LockedObject)
            (*a)->set_locked(1);
        adjust();
        EXPECT_EQ(lv::menu_selection_state(true).selectionMode, row.mode);
        MenuRef object = gMenuHandles[kObjectMenuSlot], edit = gMenuHandles[kEditMenuSlot];
        EXPECT_EQ(IsMenuItemEnabled(object, 10), row.group);
        EXPECT_EQ(IsMenuItemEnabled(object, 5), row.bringToFront);
        EXPECT_EQ(IsMenuItemEnabled(object, 13), row.lock);
        EXPECT_EQ(IsMenuItemEnabled(object, 14), row.unlockAll);
        EXPECT_EQ(IsMenuItemEnabled(object, 15), row.hide);
        EXPECT_EQ(IsMenuItemEnabled(object, 18), row.shapeArrangement);
        EXPECT_EQ(IsMenuItemEnabled(edit, 15), row.copyStyle);
        EXPECT_TRUE(IsMenuItemEnabled(edit, 6)) << "Paste never looks at the clipboard";
        EXPECT_TRUE(IsMenuItemEnabled(edit, 9)) << "Select All with objects and a selecting tool";
        EXPECT_FALSE(IsMenuItemEnabled(gMenuHandles[kFileMenuSlot], 11)) << "a never-saved document has no Revert";
    }
}

// The text editor's own File items: those that act on an editor document are off while
// none is open, and on once one is; opening, a new one and the preferences always work.
TEST_F(MenuEnablingTest, TheTextDocumentItemsWantATextDocumentOpen)
{
    MenuRef file = gMenuHandles[kFileMenuSlot];
    const std::set<MenuCommand> always { lv::editor::kCommandNewTextDocument, lv::editor::kCommandOpenTextDocument,
        lv::editor::kCommandEditorPreferences };
    // The ASSERT in here leaves only the lambda, not the test, so the checks after a failed call
    // still run.
    auto check_items = [&](bool documentOpen) {
        adjust();
        int items = 0;
        for (MenuItemIndex item = 30; item <= CountMenuItems(file); ++item) {
            MenuCommand command = 0;
            ASSERT_EQ(GetMenuItemCommandID(file, item, &command), noErr);
            EXPECT_EQ(IsMenuItemEnabled(file, item), documentOpen || always.count(command) != 0) << item;
            ++items;
        }
        // Items 30 to 40 make 11. Without this count a shorter menu would let the loop pass having
        // checked little or nothing.
        EXPECT_EQ(items, 11);
    };
    check_items(false);
    // mkdtemp writes the chosen name over the Xs, so this has to be a writable array, not a
    // pointer to a literal.
    char folder[] = "/tmp/lv-menu-text-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string note = std::string(folder) + "/note.txt";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the editor opens it.
    std::ofstream(note) << "Notes";
    ASSERT_EQ(lv::editor::open_documents({ note }, lv::editor::kNoEncoding, false, false), 1u);
    check_items(true);
    // Closes every open text document, so the check that follows shows the items going off again
    // and not just starting off.
    for (WindowRef w : lv::editor::document_windows_front_to_back())
        lv::editor::close_document_window_unsaved(w);
    check_items(false);
    std::filesystem::remove_all(folder);
}

// The typesetting palette opens with or without a text selected.
TEST_F(MenuEnablingTest, TypesettingPaletteCommandIsEnabled)
{
    MenuRef text = gMenuHandles[kTextEffectsMenuSlot];
    for (bool selected : { false, true }) {
        SCOPED_TRACE(selected);
        lv::test::dispose_current_list();
        make(kTextObject, { 0, 0, 50, 100 }, selected);
        adjust();
        EXPECT_TRUE(IsMenuItemEnabled(text, kTypesettingPaletteItem));
        EXPECT_TRUE(IsMenuItemEnabled(text, 1)) << "Show Fonts stays on";
    }
}

TEST_F(MenuEnablingTest, ZoomStepIsCheckedOnlyForAStep)
{
    MenuRef zoom = gMenuHandles[kZoomMenuSlot];
    // Item 0 does not exist, so 125 percent, which is no step of the menu, expects all 18 items
    // without a mark.
    const std::pair<SInt32, MenuItemIndex> cases[] = { { 25, 1 }, { 100, 4 }, { 800, 18 }, { 125, 0 } };
    for (auto [percent, item] : cases) {
        set_zoom(percent);
        adjust();
        // Every item is looked at, not just the expected one, so a mark left from the previous
        // percentage is found.
        for (MenuItemIndex i = 1; i <= 18; ++i) {
            CharParameter mark = 0;
            GetItemMark(zoom, i, &mark);
            EXPECT_EQ(mark != 0, i == item) << percent << "% item " << i;
        }
    }
}

// With the Shaper on one text or panel, the curve items show the active content's
// envelope: Curve Top and Curve Bottom checked as set, the second Bezier set offered only
// while an edge is curved, and its smooth joins only while that set is on.
TEST_F(MenuEnablingTest, ShaperCurveItemsFollowTheActiveEnvelope)
{
    // The numbers in the names are item numbers of the Shape Options menu: 7 and 8 the two curves,
    // 10 the second Bezier set, 11 its smooth joins.
    struct Case {
        const char* name;
        bool top, bottom, doubled, smooth;
        bool check7, check8, enable10, check10, enable11, check11;
    };
    // Item 10 is on when either edge is curved, and checked if doubled is set too; only then is
    // item 11 on, and smooth checks it. The first row sets doubled and smooth on straight edges to
    // show that they count for nothing there.
    const Case cases[] = {
        { "straight edges", false, false, true, true, false, false, false, false, false, false },
        { "curved top", true, false, false, false, true, false, true, false, false, false },
        { "curved bottom, doubled", false, true, true, false, false, true, true, true, true, false },
        { "both curved, doubled and smooth", true, true, true, true, true, true, true, true, true, true },
    };
    MenuRef options = gMenuHandles[kShapeOptionsMenuSlot];
    auto checked = [&](MenuItemIndex i) {
        CharParameter mark = 0;
        GetItemMark(options, i, &mark);
        return mark != 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lv::test::dispose_current_list();
        ObjectRecHandle h = make(kPanelObject, { 0, 0, 50, 50 }, true);
        SetActiveObject(h);
        // This refers into the object's own record, so the assignments below change the object
        // itself and adjust() reads them from there.
        DistortionRec& shape = lv::styled_prefix(h)->shape;
        shape.curveTop = c.top;
        shape.curveBottom = c.bottom;
        shape.set_doubleBeziers(c.doubled);
        shape.set_smoothCurveJoins(c.smooth);
        gCurrentTool = 10;
        adjust();
        EXPECT_EQ(checked(7), c.check7);
        EXPECT_EQ(checked(8), c.check8);
        EXPECT_EQ(bool(IsMenuItemEnabled(options, 10)), c.enable10);
        EXPECT_EQ(checked(10), c.check10);
        EXPECT_EQ(bool(IsMenuItemEnabled(options, 11)), c.enable11);
        EXPECT_EQ(checked(11), c.check11);
        // Without the Shaper the items are left unchecked.
        gCurrentTool = 1;
        adjust();
        // The marks were set moments ago with tool 10, so this shows that changing the tool
        // removes them.
        EXPECT_FALSE(checked(7) || checked(8) || checked(10) || checked(11));
    }
}

// Item 1 names what Undo will do, or is off; the document's undo and redo take turns on
// it, so Redo (item 2) stays off, even after the text editor had turned it on.
TEST_F(MenuEnablingTest, UndoItemNamesTheOperationOrIsDisabled)
{
    UndoRecord* undo = CurrentUndoRecord();
    ASSERT_TRUE(undo);
    struct Case {
        UInt8 valid;
        SInt16 op;
        const char* text;
    };
    // An operation is named only if the record is valid and its code is known; otherwise the title
    // is the bare word. The row with kUndoMove but valid 0 shows that the code alone is not
    // enough.
    const Case cases[] = {
        { 1, kUndoMove, "Undo Move" },
        { 1, kRedoMove, "Redo Move" },
        { 1, kUndoRotate, "Undo Rotate" },
        { 1, kRedoAlign, "Redo Align" },
        { 1, kUndoSnapshot, "Undo Change" },
        { 1, kRedoSnapshot, "Redo Change" },
        { 1, kUndoPaste, "Undo Paste" },
        { 1, kRedoPaste, "Redo Paste" },
        { 1, kUndoNone, "Undo" },      // a creation without a way back
        { 1, 17, "Undo" },             // a code nothing records
        { 0, kUndoMove, "Undo" },      // a fresh record: all zeros, which is not a move
        { 0, kUndoSnapshot, "Undo" },  // emptied
    };
    MenuRef edit = gMenuHandles[kEditMenuSlot];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        undo->undoIsValid = c.valid;
        undo->operation = c.op;
        // Turned on by hand first, so the check below proves that the update turns it off.
        EnableMenuItem(edit, 2);
        UpdateUndoMenuItem(IsUndoAvailable());
        EXPECT_EQ(item_text(edit, 1), c.text) << c.op;
        // The bare title doubles as the sign of nothing to undo, so the expected state follows
        // from the text: "Redo Move" is on, "Undo" is off.
        EXPECT_EQ(IsMenuItemEnabled(edit, 1), std::string(c.text) != "Undo") << c.op;
        EXPECT_EQ(item_text(edit, 2), "Redo");
        EXPECT_FALSE(IsMenuItemEnabled(edit, 2)) << c.op;
    }
}

// Select All and Select None are on only where they act: objects on the page and a tool
// that selects them.
TEST_F(MenuEnablingTest, SelectAllAndNoneFollowTheToolAndTheObjects)
{
    struct Case {
        const char* name;
        SInt32 tool;
        bool objects, enabled;
    };
    // Both conditions are needed: tool 9 is off on an empty page, and tools 7 and 32 are off
    // although an object is there. The object is never selected, so Select None does not depend on
    // a selection.
    const Case cases[] = {
        { "mover with objects", 9, true, true },
        { "text tool", 7, true, false },
        { "shape tool", 32, true, false },
        { "empty page", 9, false, false },
        { "direct selection", 21, true, true },
    };
    MenuRef edit = gMenuHandles[kEditMenuSlot];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lv::test::dispose_current_list();
        if (c.objects)
            make(kPanelObject, { 0, 0, 50, 50 }, false);
        gCurrentTool = c.tool;
        adjust();
        EXPECT_EQ(IsMenuItemEnabled(edit, 9), c.enabled);
        EXPECT_EQ(IsMenuItemEnabled(edit, 10), c.enabled);
    }
}

} // namespace
