// The object model's calls into the services of the shell, renderer, tools and Cocoa
// layer: that each editing path reaches the service, and what the service does.
#include "DocumentFixture.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/TypesettingPalette.h"
#include "model/Grouping.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectTransforms.h"
#include "model/SelectionQueries.h"
#include "model/StackingOrder.h"
#include "model/Undo.h"
#include "render/ActiveShape.h"
#include "render/SelectionServices.h"
#include "shell/FontLookup.h"
#include "shell/PaletteRefresh.h"
#include "tools/AlignObjects.h"
#include "tools/ToolState.h"

#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Menus.h"

#include <cstring>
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

TEST_F(ServiceCallsTest, SelectAllSkipsHiddenLockedAndDeletedAndDeselectAllReachesStates)
{
    ObjectRecHandle plain = make(kPanelObject, { 0, 0, 10, 10 }, false);
    ObjectRecHandle hidden = make(kPanelObject, { 0, 20, 10, 30 }, true);
    ObjectRecHandle locked = make(kPanelObject, { 0, 40, 10, 50 }, true);
    ObjectRecHandle deleted = make(kPanelObject, { 0, 60, 10, 70 }, false);
    (*hidden)->set_hidden(1);
    (*locked)->set_locked(1);
    (*deleted)->set_deleted(1);
    auto series = make_series(plain, 1, { true, true });
    ObjectRecHandle state = (*series)->states[1];

    SelectAllObjects(true);
    EXPECT_EQ((*plain)->active(), 1);
    EXPECT_EQ((*state)->active(), 1) << "a series is selected with its states";
    EXPECT_EQ((*hidden)->active(), 0);
    EXPECT_EQ((*locked)->active(), 0);
    EXPECT_EQ((*deleted)->active(), 0);

    SelectAllObjects(false);
    for (ObjectRecHandle h : { plain, state, hidden, locked, deleted })
        EXPECT_EQ((*h)->active(), 0);
}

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

TEST_F(ServiceCallsTest, UndoOfAnAlignmentMovesGroupsWithTheirMembersAndOnlyTheLastMoves)
{
    ObjectRecHandle lone = make(kPanelObject, { 100, 10, 120, 30 }, true);
    ObjectRecHandle m1 = make(kPanelObject, { 10, 50, 30, 70 }, true);
    ObjectRecHandle m2 = make(kPanelObject, { 40, 60, 60, 80 }, true);
    SetAllObjectsSelected(false);
    (*m1)->set_active(1);
    (*m2)->set_active(1);
    GroupSelection();
    SetAllObjectsSelected(true);

    AlignSelectedObjects(false, 1, 8); // left edges: the group moves 40 to the left
    ASSERT_EQ((*m1)->totalImageRect.left, 10);
    ASSERT_EQ((*m2)->totalImageRect.left, 20);
    PerformUndo();
    EXPECT_EQ((*m1)->totalImageRect.left, 50) << "the members come back with their group";
    EXPECT_EQ((*m2)->totalImageRect.left, 60);
    EXPECT_EQ((*lone)->totalImageRect.left, 10);
    PerformUndo(); // redo
    EXPECT_EQ((*m1)->totalImageRect.left, 10);

    // A later alignment of other objects: taking it back leaves the earlier one alone.
    ObjectRecHandle x = make(kPanelObject, { 200, 0, 210, 10 }, false);
    ObjectRecHandle y = make(kPanelObject, { 220, 30, 230, 40 }, false);
    SetAllObjectsSelected(false);
    (*x)->set_active(1);
    (*y)->set_active(1);
    AlignSelectedObjects(false, 0, 9); // tops
    ASSERT_EQ((*x)->totalImageRect.top, 200);
    PerformUndo();
    EXPECT_EQ((*x)->totalImageRect.top, 200);
    EXPECT_EQ((*y)->totalImageRect.top, 220);
    EXPECT_EQ((*m1)->totalImageRect.left, 10) << "an older alignment is not taken back twice";
}

TEST_F(ServiceCallsTest, RevertLastAlignmentTakesSelectedOrAllAndClearsTheOffset)
{
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 10, 10 }, false);
    ObjectRecHandle b = make(kPanelObject, { 0, 40, 10, 50 }, true);
    (*a)->curLastAlign = { 5, 7 };
    (*b)->curLastAlign = { 0, 10 };
    RevertLastAlignment(false, false);
    EXPECT_EQ((*b)->totalImageRect.left, 30);
    EXPECT_EQ((*a)->totalImageRect.left, 0) << "not selected";
    RevertLastAlignment(true, true);
    EXPECT_EQ((*a)->totalImageRect.left, -7);
    EXPECT_EQ((*a)->totalImageRect.top, -5);
    EXPECT_EQ((*b)->totalImageRect.left, 30) << "its offset was used up";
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

TEST_F(ServiceCallsTest, ActiveShapeFFollowsTheIntegerRecord)
{
    ObjectRecHandle h = make(kPanelObject, { 10, 20, 60, 120 }, true);
    SetActiveObject(h);
    PanelObjectData* d = lv::styled_prefix(h);
    OffsetRect(&d->shape.boundsR, 5, 7);
    d->shape.topPt1 = { 17, 25 };
    RefreshActiveShapeF();
    DistortionRecF* f = lv::shape_f_of(h);
    EXPECT_EQ(f->boundsF.top, Long2Fix(d->shape.boundsR.top));
    EXPECT_EQ(f->boundsF.left, Long2Fix(d->shape.boundsR.left));
    EXPECT_EQ(f->topPt1.v, Long2Fix(17));
    EXPECT_EQ(f->topPt1.h, Long2Fix(25));
    EXPECT_EQ(std::memcmp(&gCurDistortionF, f, sizeof(DistortionRecF)), 0);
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
