// The object menu's own commands: the die-cut switch of the one selected styled object,
// the 3D model contour, the shaper tool, and the items' states before the menu opens.
#include "palettes/objects/ObjectPaletteMenu.h"

#include "foundation/ToolSelection.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "palettes/PaletteDocumentFixture.h"
#include "palettes/PaletteTestMenus.h"
#include "palettes/popups/PopupWindows.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Menus.h"
#include "render/RenderLevel.h"
#include "shell/menus/MenuBar.h"
#include "shell/prefs/PreferencesWindow.h"
#include "model/WindowControlBlock.h"

#include <gtest/gtest.h>

namespace {

// Runs the object menu's commands by number, with no menu open and no event loop, and reads the
// effect back from the object, the document or the tool global. HandleObjectPaletteMenu acts on
// the current selection, so each test first makes the objects that its command will find. Checks
// and enabled states are a separate matter: they change only when UpdateObjectPaletteMenu runs on
// the menu held in gPopupMenus.
struct ObjectPaletteMenuTest : lv::test::PaletteDocumentTest { };

TEST_F(ObjectPaletteMenuTest, DieCutTogglesOnlyForOneSelectedStyledObject)
{
    ObjectRecHandle a = make(kPanelObject);
    // Taken after the panel is made, so that only the die-cut command can raise the count.
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    HandleObjectPaletteMenu(kObjectPaletteMenuID, 50, nullptr);
    EXPECT_EQ((*a)->isDieCutObject(), 1u);
    EXPECT_GT(gCurDocControlBlock->wChangeCount, changes);
    HandleObjectPaletteMenu(kObjectPaletteMenuID, 50, nullptr);
    EXPECT_EQ((*a)->isDieCutObject(), 0u);
    // With two selected objects the command does nothing.
    ObjectRecHandle b = make(kPanelObject, { 100, 100, 150, 150 });
    HandleObjectPaletteMenu(kObjectPaletteMenuID, 50, nullptr);
    EXPECT_EQ((*a)->isDieCutObject(), 0u);
    EXPECT_EQ((*b)->isDieCutObject(), 0u);
    // Another menu's item 50 is not this command.
    (*a)->set_active(0);
    // Only b is selected now, a choice the command would accept; the menu ID alone makes it do
    // nothing.
    HandleObjectPaletteMenu(kObjectPaletteMenuID + 1, 50, nullptr);
    EXPECT_EQ((*b)->isDieCutObject(), 0u);
}

TEST_F(ObjectPaletteMenuTest, TheMenuShowsTheActiveObjectsStateAndWhatTheSelectionAllows)
{
    MenuRef menu = lv::test::make_plain_menu(kObjectPaletteMenuID, kLastObjectPaletteItem);
    ASSERT_TRUE(menu);
    // The update finds its menu through this slot, so the slot has to be filled before the first
    // call.
    gPopupMenus[kObjectPopupMenuSlot] = menu;
    auto checked = [menu](MenuItemIndex item) { return lv::test::item_checked(menu, item); };
    ObjectRecHandle panel = make(kPanelObject);
    // Levels sit one item lower in the menu than their number: level 3 checks item 4, and items 2,
    // 3 and 5 stay clear.
    SetObjectRenderLevel(panel, 3);
    gLinkTopAndBot = 1;
    SetHotUpdatesWhileMouseTracking(true);
    UpdateObjectPaletteMenu();
    EXPECT_TRUE(checked(4)) << "render level 3 is item 4";
    EXPECT_TRUE(checked(7)) << "the live-update preference is on";
    EXPECT_FALSE(checked(2) || checked(3) || checked(5));
    EXPECT_TRUE(checked(39)) << "link top and bottom";
    EXPECT_FALSE(checked(38)) << "'no linking' only when no option is set";
    EXPECT_TRUE(IsMenuItemEnabled(menu, 44));
    EXPECT_FALSE(IsMenuItemEnabled(menu, 47)) << "double Beziers need a curved edge";
    EXPECT_TRUE(IsMenuItemEnabled(menu, 50)) << "a styled object is selected";
    EXPECT_FALSE(IsMenuItemEnabled(menu, 52)) << "no path object is selected";
    lv::styled_prefix(panel)->shape.curveTop = 1;
    // The command changes the preference only; the check on item 7 goes at the next update.
    HandleObjectPaletteMenu(kObjectPaletteMenuID, 7, nullptr);
    EXPECT_FALSE(GetPreferenceFlag10()) << "item 7 turns the preference off";
    UpdateObjectPaletteMenu();
    EXPECT_TRUE(IsMenuItemEnabled(menu, 47));
    EXPECT_FALSE(checked(7));
    // Both globals outlive the test. The slot is emptied before the menu is disposed of, so that
    // it never holds a dead menu.
    gLinkTopAndBot = 0;
    gPopupMenus[kObjectPopupMenuSlot] = nullptr;
    DisposeMenu(menu);
}

TEST_F(ObjectPaletteMenuTest, AOnePathSelectionBecomesTheModelContour)
{
    ObjectRecHandle h = make(kPanelObject);
    HandleObjectPaletteMenu(kObjectPaletteMenuID, 52, nullptr);
    EXPECT_FALSE((*h)->meshContourSource()) << "a panel without a path is no contour";
    (*h)->customPathHandle = TypedHandle<CustomPathRecord>(NewHandleClear(sizeof(CustomPathRecord)));
    // A zero-filled path record is enough: the same command that was refused above now accepts the
    // panel.
    HandleObjectPaletteMenu(kObjectPaletteMenuID, 52, nullptr);
    EXPECT_TRUE((*h)->meshContourSource());
    // The name is a counted string, so its length is passed on and no ending zero is relied on.
    const UniStr23& name = (*h)->objectName;
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name.unicode), name.length), u"3D Model Contour");
    EXPECT_EQ(gCurDocControlBlock->wDocumentWindow.wVisualizerSettings.modelCategory, kMeshContourModelCategory);
}

TEST_F(ObjectPaletteMenuTest, ShapeToolItemChoosesTheShaper)
{
    make(kPanelObject);
    HandleObjectPaletteMenu(kObjectPaletteMenuID, 36, nullptr);
    EXPECT_EQ(gCurrentTool, kShaperTool);
}

}
