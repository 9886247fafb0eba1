// The object model's calls into the services of the shell, renderer, tools and Cocoa
// layer: that each editing path reaches the service, and what the service does.
#include "support/DocumentFixture.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/TypesettingPalette.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectTransforms.h"
#include "model/SelectionQueries.h"
#include "model/StackingOrder.h"
#include "model/Undo.h"
#include "text/FontLookup.h"
#include "shell/PaletteRefresh.h"
#include "tools/state/ToolState.h"

#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Menus.h"

#include <string>

namespace {

using lv::test::DocumentTest;

class ServiceCallsTest : public DocumentTest {
protected:
    void TearDown() override
    {
        lv::set_cocoa_text_editor_visible(false);
        gEditorTargetObject = nullptr;
        DocumentTest::TearDown();
    }
};

TEST_F(ServiceCallsTest, UnlockingSelectsTheFreedObjectsAndRefreshesTheActiveOne)
{
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 10, 10 }, false);
    ObjectRecHandle b = make(kPanelObject, { 0, 20, 10, 30 }, false);
    (*a)->set_locked(1);
    SetActiveObject(b);
    LockOrUnlockSelection(false);
    EXPECT_EQ((*a)->active(), 1);
    EXPECT_EQ((*a)->locked(), 0);
    EXPECT_EQ((*b)->active(), 1) << "the active object is selected again";

    // Locking the active object leaves it unselected.
    SetAllObjectsSelected(false);
    (*b)->set_active(1);
    LockOrUnlockSelection(true);
    EXPECT_EQ((*b)->locked(), 1);
    EXPECT_EQ((*b)->active(), 0);
}

TEST_F(ServiceCallsTest, PageObjectsStartFromAnEmptySelection)
{
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 10, 10 }, true);
    NewAlignmentTestObject();
    EXPECT_EQ((*a)->active(), 0);
    ASSERT_TRUE(gTopObjectHandle != a);
    EXPECT_EQ((*gTopObjectHandle)->active(), 1);
}

TEST_F(ServiceCallsTest, SecondSingleObjectBracketKeepsItsOwnSaves)
{
    ObjectRecHandle a = make(kPanelObject);
    ObjectRecHandle b = make(kTextObject);
    ObjectRecHandle c = make(kPanelObject);
    SetSingleObjectContextB(a, true, false);
    EXPECT_TRUE(gTopObjectHandle == a);
    EXPECT_EQ(gSingleObjectContextActiveB, 1);
    EXPECT_EQ(gSingleObjectContextActive, 0);
    SetSingleObjectContext(b, true, false);
    SetSingleObjectContextB(nullptr, true, false); // nested begin of the second bracket
    EXPECT_EQ(CountObjects(), 0);
    SetSingleObjectContextB(nullptr, false, false);
    EXPECT_TRUE(gTopObjectHandle == b);
    SetSingleObjectContext(nullptr, false, false);
    EXPECT_TRUE(gTopObjectHandle == a);
    EXPECT_EQ(gSingleObjectContextActive, 0);
    EXPECT_EQ(gSingleObjectContextActiveB, 1);
    SetSingleObjectContextB(nullptr, false, false);
    EXPECT_TRUE(gTopObjectHandle == c);
    EXPECT_EQ(gSingleObjectContextActiveB, 0);
    expect_equal_list_block();
}

TEST_F(ServiceCallsTest, NothingSelectedEmptiesTheTypesettingPalette)
{
    ObjectRecHandle h = make(kTextObject, { 10, 20, 60, 120 }, false);
    unsigned resets = lv::typesetting_palette_reset_count();
    ActivateFirstSelectedObject();
    EXPECT_EQ(lv::typesetting_palette_reset_count(), resets + 1);
    FlipCircleObject(true, false, false);
    EXPECT_EQ(lv::typesetting_palette_reset_count(), resets + 2);
    (*h)->set_active(1);
    ActivateFirstSelectedObject();
    EXPECT_EQ(lv::typesetting_palette_reset_count(), resets + 2);
    EXPECT_TRUE(gCurObjectHandle == h);
}

TEST_F(ServiceCallsTest, HyphenationSyncsTheVisibleTextEditor)
{
    ObjectRecHandle h = make(kTextObject, { 10, 20, 60, 120 }, true);
    unsigned syncs = lv::cocoa_text_editor_sync_count();
    SetTextHyphenation(1);
    EXPECT_EQ(lv::cocoa_text_editor_sync_count(), syncs) << "hidden editor";
    lv::set_cocoa_text_editor_visible(true);
    SetTextHyphenation(2);
    EXPECT_EQ((*h)->hyphenationRadioSetting(), 2u);
    EXPECT_EQ(lv::cocoa_text_editor_sync_count(), syncs + 1);
    EXPECT_TRUE(gEditorTargetObject == h);
}

TEST_F(ServiceCallsTest, ClearingToTheMoverRefreshesThePalettes)
{
    make(kPanelObject, { 0, 0, 10, 10 }, true);
    unsigned refreshes = lv::palette_refresh_count();
    ClearSelectedObjects(false);
    EXPECT_EQ(lv::palette_refresh_count(), refreshes);
    make(kPanelObject, { 0, 0, 10, 10 }, true);
    gCurrentTool = gEffectiveTool = kShaperTool;
    ClearSelectedObjects(true);
    EXPECT_EQ(lv::palette_refresh_count(), refreshes + 1);
    EXPECT_EQ(gCurrentTool, kMoverTool);
    EXPECT_EQ(gEffectiveTool, kMoverTool);
}

std::string current_font_name()
{
    Str255 name;
    lv::current_font_menu_name(name);
    return lv::pstring_to_std(name);
}

TEST_F(ServiceCallsTest, ActivatingATextNotesTheFontMenuItem)
{
    Str255 title, item;
    lv::set_pstring(title, "Font");
    // The menu system keeps a few blocks of its own after its first menu.
    MenuRef warm = NewMenu(kFontMenuID, title);
    InsertMenu(warm, 0);
    DeleteMenu(kFontMenuID);
    DisposeMenu(warm);
    m_handles = lv::live_handle_count();
    MenuRef menu = NewMenu(kFontMenuID, title);
    for (const char* name : { "Courier", "Times" }) {
        lv::set_pstring(item, name);
        AppendMenu(menu, item);
    }
    InsertMenu(menu, 0);
    ObjectRecHandle text = make(kTextObject);
    gCurFontMenuItem = 2;
    SetActiveObject(text);
    EXPECT_EQ(current_font_name(), "Times");
    EXPECT_TRUE(IsCurrentFontMenuItem(1));
    EXPECT_EQ(current_font_name(), "Courier");
    EXPECT_TRUE(IsCurrentFontMenuItem(9)) << "an item the menu lacks changes nothing";
    EXPECT_EQ(current_font_name(), "Courier");

    // A font menu item of 0 does not ask the menu.
    gCurFontMenuItem = 0;
    SetActiveObject(text);
    EXPECT_EQ(current_font_name(), "Courier");
    DeleteMenu(kFontMenuID);
    DisposeMenu(menu);
}

} // namespace
