// The object palette as the user meets it: the window and its rows, clicks on a row's
// zones through the event loop, a name dragged to reorder the document, renaming, and
// what other programs drop on it.
#include "palettes/objects/ObjectPaletteList.h"
#include "palettes/objects/ObjectPaletteWindow.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/Undo.h"
#include "views/HIObjectList.h"
#include "palettes/PaletteDocumentFixture.h"
#include "palettes/objects/ObjectPaletteMenu.h"
#include "palettes/PaletteRedraw.h"
#include "palettes/PaletteTestMenus.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/WindowBarWidgets.h"
#include "render/RenderLevel.h"
#include "shell/events/ApplicationEvents.h"
#include "shell/menus/MenuBar.h"
#include "shell/prefs/PreferencesWindow.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MenuEvents.h"
#include "platform/toolbox/WindowHost.h"
#include "views/SliderPopups.h"
#include "views/ViewServices.h"
#include "views/lists/ObjectListView.h"

#include "palettes/WindowSnapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plays scripted mouse and keyboard input into the object palette and checks the objects, the
// list's data, the change count and undo. A typical test makes three unselected panels, shows the
// window, turns a row and an x into a screen point, queues the input and runs the event loop until
// the script is used up. Rows are 54 high, and the template's row follows the last object. Tests
// share the current document, the palette window and the menu slots, so what a test changes there
// it puts back. Undo brings new records, so handles have to be looked up again after it.
constexpr float kRow = 54;

struct ObjectPaletteTest : lv::test::PaletteDocumentTest {
    void SetUp() override
    {
        PaletteDocumentTest::SetUp();
        lv::input::begin_script();
    }
    // The script ends first and the palette window goes next, while the document it lists still
    // stands; the base fixture takes that down last.
    void TearDown() override
    {
        lv::input::end_script();
        lv::reset_object_palette_window();
        PaletteDocumentTest::TearDown();
    }
    // Three panels, none selected; row r shows objects[r].
    std::vector<ObjectRecHandle> three_panels()
    {
        make(9, { 10, 10, 60, 60 }, false);
        make(9, { 70, 10, 120, 60 }, false);
        make(9, { 130, 10, 180, 60 }, false);
        // New objects have no number yet, and rows() finds them by number, so this has to come
        // first.
        AssignZOrderIndexes();
        return rows();
    }
    // Reads the objects in row order and stops at the first number without an object. A gap in the
    // numbering therefore shortens the result, which a comparison with the expected rows brings
    // out.
    static std::vector<ObjectRecHandle> rows()
    {
        std::vector<ObjectRecHandle> out;
        for (SInt32 r = 0; ObjectRecHandle h = FindObjectByZOrderIndex(r); ++r)
            out.push_back(h);
        return out;
    }
    // The toggle shows the window only because it starts hidden; a second call in the same test
    // would hide it. A failed ASSERT leaves this helper only, and the test itself runs on.
    static void show()
    {
        ASSERT_TRUE(CreateObjectPaletteWindow());
        ToggleObjectPalette(HIRectMake(100, 0, 40, 30));
        ASSERT_TRUE(ObjectPaletteVisible());
    }
    // Adds the corner of the window's content to a local point. Point takes v before h, so callers
    // give y first.
    static Point global(Point local)
    {
        Rect content {};
        GetWindowBounds(gObjectPaletteWindowRef, kWindowContentRgn, &content);
        return { SInt16(content.top + local.v), SInt16(content.left + local.h) };
    }
    // Each pass handles what is ready without waiting. The limit of 40 ends the loop even if the
    // script never empties, and the last pass takes up events still queued after it.
    static void pump()
    {
        for (int i = 0; i < 40 && lv::input::pending(); ++i)
            RunCurrentEventLoop(kEventDurationNoWait);
        RunCurrentEventLoop(kEventDurationNoWait);
    }
    // A click at x in the middle of row `row`.
    static void click_row(SInt16 x, int row, UInt16 modifiers = 0)
    {
        // Row 2 gives y = 2 * 54 + 20 = 128, inside that row's span of 108 to 162. Press and
        // release are both queued before the loop runs, so code that follows the mouse from the
        // press finds its release waiting.
        const Point where = global({ SInt16(row * kRow + 20), x });
        lv::input::mouse_down(where, modifiers);
        lv::input::mouse_up(where);
        pump();
    }
    // Drags by the name, since x = 150 lies in zone 4. From row 0 to row 2 the pointer goes from y
    // = 20 through 74 to 128. The stop halfway and the pauses make it a movement in steps rather
    // than a press and a release far apart.
    static void drag_row(int from, int to)
    {
        const Point start = global({ SInt16(from * kRow + 20), 150 });
        const Point end = global({ SInt16(to * kRow + 20), 150 });
        lv::input::mouse_down(start);
        lv::input::pause(0.02);
        lv::input::mouse_move({ SInt16((start.v + end.v) / 2), start.h });
        lv::input::pause(0.02);
        lv::input::mouse_move(end);
        lv::input::pause(0.02);
        lv::input::mouse_up(end);
        pump();
    }
};

TEST_F(ObjectPaletteTest, TheWindowIsBuiltOnceHiddenWithOneRowMoreThanTheObjects)
{
    WindowRef window = CreateObjectPaletteWindow();
    ASSERT_TRUE(window);
    // Asking again returns the window already built, so callers may ask at any time without making
    // a second one.
    EXPECT_EQ(CreateObjectPaletteWindow(), window);
    EXPECT_FALSE(IsWindowVisible(window));
    CFStringRef title = nullptr;
    CopyWindowTitleAsCFString(window, &title);
    ASSERT_TRUE(title);
    EXPECT_EQ(lv::cfstring_utf8(title), "Object Palette");
    CFRelease(title);
    ASSERT_TRUE(gObjectListData);
    EXPECT_EQ(gObjectCount, 0);
    EXPECT_EQ(gObjectListData->itemCount, 1u) << "an empty document shows the template's row";
    three_panels();
    // The list does not follow the document by itself; this event makes it count again, giving
    // three objects and four rows with the template's.
    SendControlRedrawEvent(false);
    EXPECT_EQ(gObjectCount, 3);
    EXPECT_EQ(gObjectListData->itemCount, 4u);

    // The toolbar item shows it below itself, and hides it again; closing only hides it.
    ToggleObjectPalette(HIRectMake(100, 0, 40, 30));
    EXPECT_TRUE(ObjectPaletteVisible());
    ToggleObjectPalette(HIRectMake(100, 0, 40, 30));
    EXPECT_FALSE(ObjectPaletteVisible());
    ToggleObjectPalette(HIRectMake(100, 0, 40, 30));
    // Sends the close event straight to the window, as its close box would. The same window coming
    // back from the create call afterwards shows that it was hidden and not disposed of.
    TCarbonEvent close(kEventClassWindow, kEventWindowClose);
    SendEventToEventTarget(close.GetEventRef(), GetWindowEventTarget(window));
    EXPECT_FALSE(ObjectPaletteVisible());
    EXPECT_EQ(CreateObjectPaletteWindow(), window);
}

// Objects made one after another come with no number of their own: the list numbers
// them when it counts its rows, so that each row shows its object and none stays blank.
TEST_F(ObjectPaletteTest, ObjectsMadeSinceTheLastCountEachGetTheirRow)
{
    // The window comes first, so that the list already exists, counted for an empty document, when
    // the objects are added.
    ASSERT_TRUE(CreateObjectPaletteWindow());
    make(9, { 10, 10, 60, 60 }, false);
    make(8, { 70, 10, 120, 60 }, false);
    make(9, { 130, 10, 180, 60 }, true);
    // AssignZOrderIndexes is left out on purpose here: the count that this event causes has to do
    // the numbering.
    SendControlRedrawEvent(false);
    EXPECT_EQ(gObjectCount, 3);
    std::vector<ObjectRecHandle> inList;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        inList.push_back(h);
    // The linked list is the reference. An object left without a number would cut rows() short,
    // and a wrong number would change the order.
    EXPECT_EQ(rows(), inList);
}

// The pairs stand on both sides of the borders: 27 and 28, 57 and 58, 119 and 120, 205 and 206.
// The last zone has no right end, so 400 is still zone 5. The x values clicked in the other tests
// follow from this: 10 is zone 0, 40 zone 1, 70 zone 2 and 150 zone 4.
TEST_F(ObjectPaletteTest, ZonesFollowTheClicksX)
{
    const struct {
        float x;
        UInt32 zone;
    } cases[] = { { 0, 0 }, { 27, 0 }, { 28, 1 }, { 57, 1 }, { 58, 2 }, { 88, 3 }, { 119, 3 }, { 120, 4 }, { 205, 4 },
        { 206, 5 }, { 400, 5 } };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectListZoneAt(c.x), c.zone) << "x = " << c.x;
}

TEST_F(ObjectPaletteTest, ClicksSelectHideAndLockTheRowsObject)
{
    three_panels();
    show();
    ObjectRecHandle first = rows()[0];

    click_row(10, 0);
    EXPECT_TRUE((*first)->active()) << "the selection box selects";
    EXPECT_EQ(gCurObjectHandle, first);
    click_row(10, 0);
    EXPECT_FALSE((*first)->active()) << "and deselects";

    // Hiding a selected object deselects it; showing it again selects it again and has its
    // caches made anew. A change of the document, and undoable.
    click_row(10, 0);
    // Read after the object is selected again, so that the rise checked below comes from hiding
    // it.
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    click_row(40, 0);
    // The row is looked up again after the click, so the checks hold for whichever record now
    // stands in row 0.
    first = rows()[0];
    EXPECT_TRUE((*first)->hidden());
    EXPECT_FALSE((*first)->active());
    EXPECT_GT(gCurDocControlBlock->wChangeCount, changes);
    (*first)->set_needsCacheReMade(0);
    // The cache flag was cleared just before, so finding it set afterwards shows that this click
    // set it.
    click_row(40, 0);
    first = rows()[0];
    EXPECT_FALSE((*first)->hidden());
    EXPECT_TRUE((*first)->active());
    EXPECT_TRUE((*first)->needsCacheReMade());

    // Locking behaves the same, without the cache flags.
    click_row(70, 1);
    // Row 1 was never selected, so this also shows that the lock works on the clicked row and not
    // on the selection.
    ObjectRecHandle second = rows()[1];
    EXPECT_TRUE((*second)->locked());
    click_row(70, 1);
    EXPECT_FALSE((*rows()[1])->locked());

    // Hide, then undo: the object is shown again.
    click_row(40, 2);
    EXPECT_TRUE((*rows()[2])->hidden());
    // Undo replaces the records, so the check below asks for row 2 anew instead of keeping a
    // handle.
    PerformUndo();
    EXPECT_FALSE((*rows()[2])->hidden()) << "undo brings the hidden object back";
}

TEST_F(ObjectPaletteTest, NameClicksSelectOnlyOrToggleWithShift)
{
    const std::vector<ObjectRecHandle> objects = three_panels();
    show();
    (*objects[0])->set_active(1);
    (*objects[1])->set_active(1);
    // Rows 0 and 1 were selected directly, without clicks, so this is the first click to meet a
    // selection.
    click_row(150, 0);
    EXPECT_TRUE((*objects[0])->active() && (*objects[1])->active()) << "a click on a selected name keeps the selection";
    click_row(150, 2);
    EXPECT_TRUE((*objects[2])->active());
    EXPECT_FALSE((*objects[0])->active() || (*objects[1])->active()) << "an unselected name becomes the only selection";
    // Shift is held as a key over both clicks, not passed as a modifier of the press. The
    // selection goes from row 2 alone, to rows 0 and 2, to row 0 alone.
    lv::input::key_down(kVK_Shift);
    click_row(150, 0);
    EXPECT_TRUE((*objects[0])->active() && (*objects[2])->active()) << "shift adds";
    click_row(150, 2);
    lv::input::key_up(kVK_Shift);
    // No click follows the key's release, so the loop has to be run here, or Shift would still be
    // down in the script's view.
    pump();
    EXPECT_FALSE((*objects[2])->active()) << "shift takes a selected one away";
}

// A click on a row's opacity box opens the opacity popup beside it, for that row (the
// template's row edits the template's opacity); a second click closes it again.
TEST_F(ObjectPaletteTest, AClickOnTheOpacityBoxOpensThePopupAndASecondClosesIt)
{
    three_panels();
    show();
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(gObjectPaletteWindowRef, pixels, width, height)); // the rows place their boxes
    CreatePrimarySliderPopupWindow(); // as start-up makes it
    ASSERT_TRUE(gPrimarySliderPopupWindow);
    // Has to be read after the drawing above, which sets the box's place. The 6 moves the point
    // inside the box, off its edge.
    const SInt16 boxX = SInt16(gObjectListData->sliderIconX + 6);
    // Three objects fill rows 0 to 2, so row 3 is the template's.
    for (int row : { 1, 3 }) {
        SCOPED_TRACE(row == 3 ? "the template's row" : "an object's row");
        const Point box = global({ SInt16(row * kRow + gObjectListData->sliderIconY + 6), boxX });
        lv::input::mouse_down(box);
        lv::input::mouse_up(box);
        pump();
        ASSERT_TRUE(IsWindowVisible(gPrimarySliderPopupWindow)) << "the click opens the popup";
        EXPECT_EQ(gObjectListData->hitIndex, UInt32(row));
        SliderPopupButtonData* record = GetSliderPopupButtonData(gObjectOpacityButton);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->rowIndex, row);
        // The popup learns its target from this record: an object's row carries the object's
        // handle, the template's row carries null and is known by its row number alone.
        EXPECT_EQ(record->object, row == 3 ? nullptr : Handle(rows()[std::size_t(row)]));
        Rect popup {};
        GetWindowBounds(gPrimarySliderPopupWindow, kWindowStructureRgn, &popup);
        EXPECT_LT(std::abs(popup.top - box.v), 200) << "the popup opens beside the box";
        // The same point is pressed again while the popup is open, so the press has to close it
        // and not open it anew. This also leaves it closed for the next row.
        lv::input::mouse_down(box);
        lv::input::mouse_up(box);
        pump();
        EXPECT_FALSE(IsWindowVisible(gPrimarySliderPopupWindow)) << "a second click closes it";
    }
    // The popup's window goes before the fixture counts what the documents left.
    DisposeWindow(gPrimarySliderPopupWindow);
    // The global would otherwise keep pointing to a window that is gone.
    gPrimarySliderPopupWindow = nullptr;
}

// The zones of an object's row hold here too, but act on gCurDocTemplate: x = 10 switches drawing
// in the overlay, x = 40 switches hiding. Only a change from the earlier value is checked, so the
// test does not depend on how the template starts.
TEST_F(ObjectPaletteTest, TheTemplateRowTogglesTheTemplate)
{
    three_panels();
    show();
    const bool overlay = gCurDocTemplate.drawContructionTemplateInOverlay();
    click_row(10, 3);
    EXPECT_NE(gCurDocTemplate.drawContructionTemplateInOverlay(), overlay);
    const bool hidden = gCurDocTemplate.templateIsHidden();
    click_row(40, 3);
    EXPECT_NE(gCurDocTemplate.templateIsHidden(), hidden);
    // Puts both switches back, since the template's record is global and later tests read it.
    gCurDocTemplate.set_drawContructionTemplateInOverlay(overlay);
    gCurDocTemplate.set_templateIsHidden(hidden);
}

TEST_F(ObjectPaletteTest, DraggingANameMovesTheSelectionInTheStackingOrderAndUndoPutsItBack)
{
    const std::vector<ObjectRecHandle> objects = three_panels();
    show();
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    drag_row(0, 2);
    // Rows 0, 1, 2 become 1, 2, 0: the dragged object takes the row it was let go on and the
    // others move up.
    EXPECT_EQ(rows(), (std::vector<ObjectRecHandle> { objects[1], objects[2], objects[0] }))
        << "the row ends where it was let go";
    EXPECT_GT(gCurDocControlBlock->wChangeCount, changes);
    // The flag has to be clear once the button is up, or the palette would still count as
    // dragging.
    EXPECT_EQ(gObjectPaletteDragging, 0);
    drag_row(2, 1);
    EXPECT_EQ(rows(), (std::vector<ObjectRecHandle> { objects[1], objects[0], objects[2] })) << "and upward";

    // Undo reads the document back as it was before the last drag: new records, old order.
    const SInt16 tops[] = { (*objects[1])->rect.top, (*objects[2])->rect.top, (*objects[0])->rect.top };
    PerformUndo();
    // The records read back are numbered again before rows() looks them up.
    AssignZOrderIndexes();
    const std::vector<ObjectRecHandle> undone = rows();
    ASSERT_EQ(undone.size(), 3u);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ((*undone[std::size_t(r)])->rect.top, tops[r]) << "row " << r;
}

// The result is a place between rows, not a row: dragging down gives the place behind the row
// under the centre, dragging up the place in front of it. With a scroll of 54 and a centre of 64,
// the list position is 118, which is row 2, so the drop is 3. Centres outside the list are held to
// 0 and to the template's row.
TEST_F(ObjectPaletteTest, TheDropRowCountsTheScrollAndTheRowHeight)
{
    three_panels();
    show();
    ASSERT_TRUE(gObjectListData);
    ObjectListData& list = *gObjectListData;
    const struct {
        float scroll;
        UInt32 dragged;
        float centre;
        UInt32 drop;
    } cases[] = {
        { 0, 0, 27, 0 },             // let go where it was
        { 0, 0, 2 * kRow + 10, 3 },  // down over row 2: behind it
        { 0, 2, 10, 0 },             // up over row 0: in front of it
        { kRow, 0, kRow + 10, 3 },   // one row scrolled away: over row 2
        { 0, 0, 99 * kRow, 3 },      // no further than the template's row
        { 0, 2, -40, 0 },
    };
    for (const auto& c : cases) {
        // The scroll is set straight in the list's data, so no scrolling or redrawing takes part
        // in the result.
        list.originY = c.scroll;
        EXPECT_EQ(ObjectListDropRow(&list, c.dragged, c.centre), c.drop) << c.dragged << " to " << c.centre;
    }
    list.originY = 0;
}

TEST_F(ObjectPaletteTest, RenamingKeepsTwentyThreeCharactersAndAnEmptyNameKeepsTheOldOne)
{
    ObjectRecHandle h = make(9);
    ApplyObjectRename(h, u"Label");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>((*h)->objectName.unicode), (*h)->objectName.length), u"Label");
    EXPECT_TRUE((*h)->objectHadUserEnteredName());
    // Thirty characters go in; the first 23, a to w, are kept and the rest is dropped without an
    // error.
    ApplyObjectRename(h, u"abcdefghijklmnopqrstuvwxyz1234");
    EXPECT_EQ((*h)->objectName.length, 23);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>((*h)->objectName.unicode), 23), u"abcdefghijklmnopqrstuvw");
    ApplyObjectRename(h, u"");
    EXPECT_EQ((*h)->objectName.length, 23) << "an empty entry keeps the name";
    // The empty entry still has an effect: the old text stays, but it no longer counts as entered
    // by the user.
    EXPECT_FALSE((*h)->objectHadUserEnteredName());
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    ApplyObjectRename(h, u"Badge");
    EXPECT_GT(gCurDocControlBlock->wChangeCount, changes);
    PerformUndo();
    // The document holds a single object, so the top one is the renamed object's new record.
    ObjectRecHandle back = gTopObjectHandle;
    EXPECT_EQ((*back)->objectName.length, 23) << "undo brings the old name back";
}

TEST_F(ObjectPaletteTest, TheRenameSheetTakesWhatIsTyped)
{
    ObjectRecHandle h = make(9);
    show();
    ApplyObjectRename(h, u"Old");
    // Clear the field, type a name, press Return for the default button.
    for (int i = 0; i < 3; ++i) {
        // Three deletions, one for each letter of the old name.
        lv::input::key_down(0x33, 8);
        lv::input::key_up(0x33);
    }
    for (char c : std::string("Badge")) {
        // The key code is 0 for every letter; the character given with it is what reaches the
        // field.
        lv::input::key_down(0, UInt8(c));
        lv::input::key_up(0);
    }
    lv::input::key_down(0x24, 13);
    lv::input::key_up(0x24);
    // The keys were queued beforehand because this call returns only when the sheet has been
    // answered; nothing could be typed after it.
    EXPECT_EQ(RenameObject(h, gObjectPaletteWindowRef), noErr);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>((*h)->objectName.unicode), (*h)->objectName.length), u"Badge");
    // The script holds no more keys by now, so a sheet opened here would get no answer.
    EXPECT_EQ(RenameObject(nullptr, gObjectPaletteWindowRef), noErr) << "no object, no sheet";
}

// The flavor needs at least four characters, which make_drag packs into a type code. The data is a
// std::string so that it can be empty or hold zero bytes.
struct DropCase {
    const char* flavor;
    std::string data;
};

// Each entry becomes a drag item of its own, numbered from 1. The first character goes into the
// highest byte, so "TEXT" gives 0x54455854; the UInt8 casts keep a character above 127 from
// spreading its sign into the other bytes. The caller owns the drag and has to dispose of it.
DragRef make_drag(const std::vector<DropCase>& items)
{
    DragRef drag = nullptr;
    EXPECT_EQ(NewDrag(&drag), noErr);
    DragItemRef ref = 1;
    for (const DropCase& item : items) {
        const char* f = item.flavor;
        const FlavorType type = FlavorType(UInt8(f[0])) << 24 | FlavorType(UInt8(f[1])) << 16 | FlavorType(UInt8(f[2])) << 8 | UInt8(f[3]);
        EXPECT_EQ(AddDragItemFlavor(drag, ref++, type, item.data.data(), Size(item.data.size()), 0), noErr);
    }
    return drag;
}

// Calls the handlers in the order a real drag does, entering before receiving. The answer to
// entering is ignored, so the status returned is that of the drop alone.
OSErr drop(WindowRef window, DragRef drag)
{
    (void)ObjectPaletteDragTracking(kDragTrackingEnterHandler, window, nullptr, drag);
    return ObjectPaletteDragReceive(window, nullptr, drag);
}

TEST_F(ObjectPaletteTest, DroppedTextOnlyBeepsAndUnreadableArtworkChangesNothing)
{
    const std::vector<ObjectRecHandle> objects = three_panels();
    show();
    const Rect before = (*objects[0])->rect;
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    // A flavor the palette knows gives noErr even if nothing can be made of its data; only an
    // unknown one is refused with dragNotAcceptedErr. One PICT is six bytes, shorter than a
    // picture's ten-byte header. The other is given its length of 10, as the string would
    // otherwise end at its first zero.
    const struct {
        DropCase item;
        OSErr status;
    } cases[] = {
        { { "TEXT", "Hello" }, noErr },
        { { "AICB", "%!PS-Adobe-3.0\nthis is no artwork\n" }, noErr },
        { { "AICB", "" }, noErr },
        { { "PICT", std::string(6, '\0') }, noErr },
        { { "PICT", std::string("\0\x20\0\0\0\0\0\0\0\0", 10) }, noErr },
        { { "utf8", "not a flavour the palette takes" }, dragNotAcceptedErr },
    };
    for (const auto& c : cases) {
        DragRef drag = make_drag({ c.item });
        EXPECT_EQ(drop(gObjectPaletteWindowRef, drag), c.status) << c.item.flavor;
        DisposeDrag(drag);
        // Compared with the state before the first case, so a small effect of one drop would also
        // show in the cases after it.
        EXPECT_EQ(CountObjects(), 3) << c.item.flavor << ": nothing is made";
        EXPECT_EQ((*objects[0])->rect.top, before.top) << c.item.flavor << ": nothing moves";
        EXPECT_EQ(gCurDocControlBlock->wChangeCount, changes) << c.item.flavor;
    }
}

// The menu dot opens the object menu through the event loop; the menu tracking handler
// brings it up to date as it opens: the active object's render level and the live-update
// preference are checked, and the 3D contour item, which needs one selected path object,
// cannot be chosen.
TEST_F(ObjectPaletteTest, TheMenuDotShowsTheObjectMenuCheckedForTheActiveObject)
{
    MenuRef menu = lv::test::make_plain_menu(kObjectPaletteMenuID, kLastObjectPaletteItem);
    gPopupMenus[kObjectPopupMenuSlot] = menu;
    const EventTypeSpec kinds[] = { { kEventClassMenu, kEventMenuOpening }, { kEventClassMenu, kEventMenuEnableItems } };
    EventHandlerRef tracking = nullptr;
    // The test installs the tracking handler itself, for just the two menu events that bring the
    // items up to date.
    ASSERT_EQ(InstallApplicationEventHandler(HandleMenuTrackingEvent, 2, kinds, nullptr, &tracking), noErr);

    ObjectRecHandle h = make(9, { 20, 20, 120, 140 }, true);
    ASSERT_EQ(gCurObjectHandle, h);
    SetObjectRenderLevel(h, 2);
    SetHotUpdatesWhileMouseTracking(true);
    CheckMenuItem(menu, 2, true); // a stale mark from an earlier object
    show();
    const HIRect dot = WindowBarMenuWidgetFrame(gObjectPaletteWindowRef, true);
    const Point where = global({ SInt16(dot.origin.y + dot.size.height / 2), SInt16(dot.origin.x + dot.size.width / 2) });
    auto open_and_choose = [&](MenuItemIndex item) {
        // The choice is queued ahead of the press, because the menu opens and is answered while
        // the press is being handled.
        lv::input::menu_choice(kObjectPaletteMenuID, item);
        lv::input::mouse_down(where);
        lv::input::mouse_up(where);
        pump();
    };
    // Item 52 is chosen although it cannot be: the opening has to disable it before the choice is
    // taken, so the command never runs.
    open_and_choose(52);
    auto checked = [menu](MenuItemIndex item) { return lv::test::item_checked(menu, item); };
    EXPECT_TRUE(checked(3)) << "render level 2 is item 3";
    EXPECT_FALSE(checked(2));
    EXPECT_TRUE(checked(7)) << "live updates are on";
    EXPECT_FALSE(IsMenuItemEnabled(menu, 52));
    EXPECT_FALSE((*h)->meshContourSource()) << "a disabled item runs nothing";
    EXPECT_TRUE(IsMenuItemEnabled(menu, 50)) << "a styled object is selected";

    // Item 7 chosen there turns live updates off, and the next opening shows it unchecked.
    open_and_choose(7);
    EXPECT_FALSE(GetPreferenceFlag10());
    // Opens the menu without choosing anything, which is enough to bring the checks up to date.
    open_and_choose(0);
    EXPECT_FALSE(checked(7));

    // Everything that could still reach the menu goes before the menu does: the handler, the
    // window with its dot, then the slot. TearDown resets the window once more, so that reset has
    // to bear being called twice.
    RemoveEventHandler(tracking);
    lv::reset_object_palette_window();
    gPopupMenus[kObjectPopupMenuSlot] = nullptr;
    DisposeMenu(menu);
}

TEST_F(ObjectPaletteTest, ThePaletteLooksLikeAListOfObjects)
{
    // One object is selected and named, the other neither, so the picture shows both kinds of row
    // above the template's.
    ObjectRecHandle h = make(9, { 20, 20, 120, 140 }, true);
    ApplyObjectRename(h, u"Blue Panel");
    make(9, { 40, 200, 90, 300 }, false);
    AssignZOrderIndexes();
    show();
    SendControlRedrawEvent(false);
    lv::test::snapshot_window(gObjectPaletteWindowRef, "object-palette");
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(gObjectPaletteWindowRef, pixels, width, height));
    // These are least sizes, so a larger window still passes.
    EXPECT_GE(width, 214);
    EXPECT_GE(height, 124);
}

}
