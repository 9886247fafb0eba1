// Object menu items that open the option dialogs or edit paths, and the Shape menu's shape
// options, through the menu dispatcher on objects drawn with the tools: the flip dialogs,
// picture options, closing and joining paths, and the shape options sheet. The dialogs
// are answered with scripted keys.
#include "PageClickFixture.h"

#include "export/PictureImportOptions.h"
#include "foundation/AlertRequests.h"
#include "model/ActiveObject.h"
#include "model/ImageFills.h"
#include "model/ObjectAccess.h"
#include "model/ObjectDeletion.h"
#include "model/SizeLimits.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "paths/PathEngineState.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "platform/core/FixMath.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "shell/menus/EditCommands.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "shell/menus/ObjectMenu.h"
#include "model/WindowTable.h"
#include "styles/ui/FlipDialogs.h"
#include "support/ImagePredicate.h"
#include "platform/toolbox/WindowHost.h"
#include "tools/AlignPalette.h"
#include "palettes/objects/ObjectPaletteWindow.h"

#include <vector>

namespace {

struct ObjectMenuCommands : lv::test::PageClickTest {
    static void command(SInt16 menu, SInt16 item) { HandleMenuCommand(SInt32(menu) << 16 | UInt16(item)); }
    static void press_return()
    {
        lv::input::push_key(true, kVK_Return, 13, 0);
        lv::input::push_key(false, kVK_Return, 13, 0);
    }
    static void press_tab()
    {
        lv::input::push_key(true, kVK_Tab, 9, 0);
        lv::input::push_key(false, kVK_Tab, 9, 0);
    }
    ObjectRecHandle draw(SInt32 tool, SInt32 variant, Point from, Point to)
    {
        choose(tool, variant);
        drag(from, { to });
        choose(kMoverTool);
        return gTopObjectHandle;
    }
    // A path object of the given points, open or closed, selected alone.
    ObjectRecHandle make_path(std::initializer_list<Point> points, bool close)
    {
        ResetPathNodeList();
        bool first = true;
        for (Point p : points) {
            EXPECT_TRUE(AppendPathNodeWithFlags(Long2Fix(p.h), Long2Fix(p.v), first ? kPathMove : kPathLine, 0));
            first = false;
        }
        if (close) {
            const Point p = *points.begin();
            EXPECT_TRUE(AppendPathNodeWithFlags(Long2Fix(p.h), Long2Fix(p.v), kPathClose, 0));
        }
        EXPECT_TRUE(NewPathObject());
        return gTopObjectHandle;
    }
    static void select_only(std::initializer_list<ObjectRecHandle> objects)
    {
        for (ObjectRecHandle h : live())
            (*h)->set_active(0);
        for (ObjectRecHandle h : objects)
            (*h)->set_active(1);
        SetActiveObject(*objects.begin());
    }
    static std::vector<UInt16> stored_kinds(ObjectRecHandle h)
    {
        std::vector<UInt16> kinds;
        auto record = TypedHandle<CustomPathRecord>((*h)->customPathHandle);
        if (!record)
            return kinds;
        const StoredPathNode* nodes = (*record)->nodes;
        for (SInt32 i = 0; i < (*record)->nodeCount; ++i)
            kinds.push_back(UInt16(nodes[i].kind));
        return kinds;
    }
};

// Item 18 opens the flip dialog of the one selected text or panel (the circle flip dialog
// for circle panels); Return takes the first choice, which flips across or reverses the
// arc. Nothing selected, or two objects, opens nothing.
TEST_F(ObjectMenuCommands, FlipItemFlipsTheOneSelectedObject)
{
    ObjectRecHandle panel = draw(kShapeTool, kRectangleVariant, { 100, 100 }, { 200, 260 });
    DistortionRec& shape = lv::panel_data(panel)->shape;
    shape.topPt1 = { SInt16(shape.boundsR.top + 10), SInt16(shape.boundsR.left + 20) };
    const Rect b = shape.boundsR;
    select_only({ panel });
    press_return();
    command(kObjectMenuID, kObjectMenuFlipItem);
    EXPECT_EQ(lv::panel_data(panel)->shape.topPt1.h, b.left + b.right - (b.left + 20)) << "flipped across";
    EXPECT_EQ(lv::panel_data(panel)->shape.topPt1.v, b.top + 10);

    ObjectRecHandle arc = draw(kShapeTool, kArcVariant, { 300, 100 }, { 400, 200 });
    ASSERT_EQ(lv::kind_of(arc), kCirclePanelObject);
    select_only({ arc });
    const UInt8 reversed = lv::panel_data(arc)->shape.buildFromTop;
    press_return();
    command(kObjectMenuID, kObjectMenuFlipItem);
    EXPECT_NE(lv::panel_data(arc)->shape.buildFromTop, reversed) << "the arc reversed";

    // Two selected: no dialog takes the key waiting for it.
    select_only({ panel, arc });
    press_return();
    command(kObjectMenuID, kObjectMenuFlipItem);
    EXPECT_GT(lv::input::pending(), 0) << "no dialog opened";
    lv::input::end_script();
    lv::input::begin_script();
    EXPECT_EQ(lv::panel_data(panel)->shape.topPt1.h, b.left + b.right - (b.left + 20));
}

// Item 22 closes the open subpaths of the first selected path object: a line back to the
// start and a close, or only a close when the path ends where it began; undo takes it back.
TEST_F(ObjectMenuCommands, CloseOpenPathsItemClosesTheSelectedPath)
{
    struct Case {
        const char* name;
        std::initializer_list<Point> points;
        std::vector<UInt16> kinds;
    } const cases[] = {
        { "open", { { 100, 100 }, { 100, 200 }, { 200, 200 } }, { kPathMove, kPathLine, kPathLine, kPathLine, kPathClose } },
        { "ends on its start", { { 100, 100 }, { 100, 200 }, { 200, 200 }, { 100, 100 } },
            { kPathMove, kPathLine, kPathLine, kPathLine, kPathClose } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecHandle path = make_path(c.points, false);
        select_only({ path });
        const std::vector<UInt16> before = stored_kinds(path);
        command(kObjectMenuID, kObjectMenuCloseSubpathsItem);
        EXPECT_EQ(stored_kinds(path), c.kinds);
        EXPECT_TRUE(gFileIsDirty);
        PerformUndo();
        ObjectRecHandle back = gTopObjectHandle;
        EXPECT_EQ(stored_kinds(back), before) << "undo gives the open path back";
        DeleteAllObjects();
    }
    // A plain panel is not a path: nothing happens.
    ObjectRecHandle panel = draw(kShapeTool, kRectangleVariant, { 100, 100 }, { 200, 260 });
    select_only({ panel });
    command(kObjectMenuID, kObjectMenuCloseSubpathsItem);
    EXPECT_FALSE((*panel)->customPathHandle);
}

// Item 33 joins the selected path objects into one holding all their subpaths; with one
// path selected nothing happens; undo brings both back.
TEST_F(ObjectMenuCommands, JoinPathsItemMakesOnePathOfTheSelection)
{
    ObjectRecHandle a = make_path({ { 100, 100 }, { 100, 200 }, { 200, 150 } }, true);
    ObjectRecHandle b = make_path({ { 300, 100 }, { 300, 200 }, { 400, 150 } }, true);
    select_only({ a });
    command(kObjectMenuID, kObjectMenuJoinPathsItem);
    EXPECT_EQ(live().size(), 2u) << "one path alone is not joined";

    select_only({ a, b });
    command(kObjectMenuID, kObjectMenuJoinPathsItem);
    ASSERT_EQ(live().size(), 1u);
    const std::vector<UInt16> kinds = stored_kinds(live().front());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kPathMove), 2) << "both subpaths";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kPathClose), 2);
    PerformUndo();
    EXPECT_EQ(live().size(), 2u);
}

// Item 3 asks how a picture is placed: a picture becomes a panel filled with it when the
// dialog asks for panels; a panel made from a picture takes the transparency chosen. With
// anything else selected the alert says what the command needs.
TEST_F(ObjectMenuCommands, PictureOptionsNeedAPictureAndChangeItsPlacement)
{
    lv::note_alert_shown(0);
    ObjectRecHandle panel = draw(kShapeTool, kRectangleVariant, { 100, 100 }, { 200, 260 });
    select_only({ panel });
    command(kObjectMenuID, kObjectMenuPictureOptionsItem);
    EXPECT_EQ(lv::last_alert_shown(), kPictureOptionsAlertID);

    // A panel converted from a picture: the transparency ticked in the dialog goes into it.
    (*panel)->set_convertedPictObject(1);
    (*panel)->set_makeTransparentPict(0);
    (*panel)->set_needsCacheReMade(0);
    lv::note_alert_shown(0);
    const Point transparentBox { SInt16(120 + 179), SInt16(120 + 30) }; // dialog 308 at (120, 120)
    lv::input::mouse_down(transparentBox);
    lv::input::mouse_up(transparentBox);
    press_return();
    command(kObjectMenuID, kObjectMenuPictureOptionsItem);
    EXPECT_EQ(lv::last_alert_shown(), 0);
    EXPECT_TRUE((*panel)->makeTransparentPict());
    EXPECT_TRUE((*panel)->needsCacheReMade()) << "drawn again with its white transparent";
    EXPECT_TRUE(gFileIsDirty);

    // Cancel changes nothing.
    const Point cancel { SInt16(120 + 234), SInt16(120 + 250) };
    lv::input::mouse_down(transparentBox);
    lv::input::mouse_up(transparentBox);
    lv::input::mouse_down(cancel);
    lv::input::mouse_up(cancel);
    command(kObjectMenuID, kObjectMenuPictureOptionsItem);
    EXPECT_TRUE((*panel)->makeTransparentPict());
}

// Shape menu item 1 opens the shape options sheet for the one selected text or panel; the
// mode chosen there (Tab from flexible to parallel) reaches the object's envelope flags.
// Without a styled object alone the shape options alert comes instead.
TEST_F(ObjectMenuCommands, ShapeOptionsSheetSetsTheEnvelopesCharacterMode)
{
    ObjectRecHandle panel = draw(kShapeTool, kRectangleVariant, { 100, 100 }, { 200, 260 });
    select_only({ panel });
    gParallelCharacters = gSquareShapeSides = 0;
    press_tab();
    press_return();
    command(kShapeMenuID, 1);
    EXPECT_EQ(gParallelCharacters, 1);
    EXPECT_TRUE(lv::panel_data(panel)->shape.parallelCharacters()) << "the envelope takes the mode";
    EXPECT_FALSE(lv::panel_data(panel)->shape.squareShapeSides());

    lv::note_alert_shown(0);
    for (ObjectRecHandle h : live())
        (*h)->set_active(0);
    command(kShapeMenuID, 1);
    EXPECT_EQ(lv::last_alert_shown(), 472);
}

// Item 2 shows the align and distribute palette; its Apply aligns the selection by the
// operations chosen in its popups, with undo.
TEST_F(ObjectMenuCommands, AlignPaletteAlignsTheSelection)
{
    ObjectRecHandle a = draw(kShapeTool, kRectangleVariant, { 100, 100 }, { 160, 200 });
    ObjectRecHandle b = draw(kShapeTool, kRectangleVariant, { 220, 140 }, { 300, 260 });
    command(kObjectMenuID, kObjectMenuAlignPaletteItem);
    ASSERT_TRUE(gAlignPaletteWindow);
    EXPECT_TRUE(IsWindowVisible(gAlignPaletteWindow));
    EXPECT_EQ(AlignPaletteHorizontalCode(), 0);
    EXPECT_EQ(AlignPaletteVerticalCode(), 8);
    SetAlignPaletteItems(2, 1); // left edges, no vertical change
    EXPECT_EQ(AlignPaletteHorizontalCode(), 1);
    select_only({ a, b });
    const Rect before = (*b)->rect;
    ApplyAlignPalette();
    EXPECT_EQ((*a)->rect.left, (*b)->rect.left);
    EXPECT_EQ((*b)->rect.top, before.top) << "no vertical change";
    PerformUndo();
    EXPECT_EQ((*b)->rect.left, before.left);

    std::vector<UInt32> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(lv::render_window_pixels(gAlignPaletteWindow, pixels, w, h));
    lv::test::write_png(lv::test::test_output_dir() + "/align-palette.png", { pixels.data(), w, h, w });
}

// Item 1 shows the object palette with the document's objects listed, and hides it again.
TEST_F(ObjectMenuCommands, ObjectListItemShowsAndHidesTheObjectPalette)
{
    draw(kShapeTool, kRectangleVariant, { 100, 100 }, { 160, 200 });
    draw(kShapeTool, kOvalVariant, { 220, 140 }, { 300, 260 });
    command(kObjectMenuID, 1);
    ASSERT_TRUE(gObjectPaletteWindowRef);
    EXPECT_TRUE(IsWindowVisible(gObjectPaletteWindowRef));
    run();
    std::vector<UInt32> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(lv::render_window_pixels(gObjectPaletteWindowRef, pixels, w, h));
    lv::test::write_png(lv::test::test_output_dir() + "/object-palette.png", { pixels.data(), w, h, w });
    command(kObjectMenuID, 1);
    EXPECT_FALSE(IsWindowVisible(gObjectPaletteWindowRef));
}

}
