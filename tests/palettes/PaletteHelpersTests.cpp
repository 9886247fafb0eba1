// The palettes' small shared services: the linked list, geometry conversions, window
// placement and the object palette's list refresh.
#include "foundation/LinkedList.h"
#include "palettes/shapes/PaletteGeometry.h"
#include "palettes/PaletteRedraw.h"
#include "views/HIObjectList.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/popups/PopupPlacement.h"

#include "palettes/OffscreenWorldFixture.h"
#include "palettes/PaletteDocumentFixture.h"
#include "paths/PathNodeList.h"
#include "styles/ColorPalettes.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowHost.h"
#include "platform/core/PascalStrings.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Exercises the palettes' helpers through their visible results: node order and disposal counts
// for lists, numbers for conversions, pixels read back from offscreen worlds for the swatch grids,
// and window frames for placement. Much of the code under test works on program globals, such as
// the current palette, the object list view, the tool palette and the popup table. The tests
// therefore set those globals, call the helper, and put them back or reset the program state. The
// window tests also share a fixture that owns their windows and the File menu.
std::vector<int> values(const LinkedList& list)
{
    std::vector<int> out;
    ListIterator it = nullptr;
    GetListIterator(&list, &it);
    for (; it; NextListItem(&it))
        out.push_back(*static_cast<int*>(GetListItemData(it)));
    return out;
}

// Counts disposals instead of freeing, because the list items point into a local array of the
// test.
int g_disposed = 0;
void count_dispose(void*) { ++g_disposed; }
// Does nothing, and serves as a callback different from count_dispose, which is what makes
// InsertList refuse to join two lists.
void other_dispose(void*) { }

TEST(LinkedList, AddsInsertsAtEachPositionAndDestroys)
{
    // Each value equals its index, so an expected order such as 0, 4, 5, 1 names the items
    // directly.
    int v[6] = { 0, 1, 2, 3, 4, 5 };
    LinkedList a, b;
    InitLinkedList(&a, count_dispose);
    InitLinkedList(&b, count_dispose);
    EXPECT_EQ(AddToTail(&a, nullptr), paramErr);
    EXPECT_EQ(AddToTail(nullptr, &v[0]), paramErr);
    ASSERT_EQ(AddToTail(&a, &v[0]), noErr);
    ASSERT_EQ(AddToTail(&a, &v[1]), noErr);

    struct Case {
        int where; // 0 head, 1 tail, 2 after the first node
        std::vector<int> expected;
    };
    // The destination starts as 0, 1 and the source as 4, 5. A null position puts the source in
    // front, and a node puts it right after that node, so the head gives 0, 4, 5, 1.
    for (const Case& c : { Case { 0, { 4, 5, 0, 1 } }, Case { 1, { 0, 1, 4, 5 } }, Case { 2, { 0, 4, 5, 1 } } }) {
        LinkedList d, s;
        InitLinkedList(&d, count_dispose);
        InitLinkedList(&s, count_dispose);
        AddToTail(&d, &v[0]);
        AddToTail(&d, &v[1]);
        AddToTail(&s, &v[4]);
        AddToTail(&s, &v[5]);
        ListIterator position = c.where == 0 ? nullptr : c.where == 1 ? d.tail : d.head;
        InsertList(&d, &s, position);
        EXPECT_EQ(values(d), c.expected) << c.where;
        EXPECT_EQ(d.count, 4u);
        // The tail has to follow the splice: it becomes 5 when inserting after the old tail and
        // stays 1 in the other two cases. A stale tail would misplace the next AddToTail.
        EXPECT_EQ(*static_cast<int*>(d.tail->data), c.expected.back());
        EXPECT_EQ(s.head, nullptr);
        // The source loses its callback along with its nodes, so a caller refilling it has to set
        // one again if its items need disposal.
        EXPECT_EQ(s.disposeData, nullptr);
        g_disposed = 0;
        DestroyList(&s);
        EXPECT_EQ(g_disposed, 0) << "the emptied source owns nothing";
        DestroyList(&d);
        // Two original nodes plus two spliced ones: the destination now owns the source's nodes
        // and disposes them.
        EXPECT_EQ(g_disposed, 4);
    }

    // Lists with different disposal callbacks are left alone.
    LinkedList other;
    InitLinkedList(&other, other_dispose);
    AddToTail(&other, &v[3]);
    InsertList(&a, &other, nullptr);
    EXPECT_EQ(values(a), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(other.count, 1u);
    // An empty destination takes the source's nodes.
    InsertList(&b, &a, nullptr);
    EXPECT_EQ(values(b), (std::vector<int> { 0, 1 }));
    g_disposed = 0;
    DestroyList(&b);
    DestroyList(&a);
    DestroyList(&other);
    // Only the two nodes moved from a into b are counted. By now a is empty, and the item in other
    // goes to the callback that counts nothing.
    EXPECT_EQ(g_disposed, 2);
    EXPECT_EQ(b.head, nullptr);
    EXPECT_EQ(b.count, 0u);
}

TEST(PaletteGeometry, ConversionsTruncateTowardZero)
{
    const CGRect r = CGRectMake(10.7, -3.2, 5.6, 4.9);
    Rect q;
    CGRectToRect(&r, &q);
    // Truncation gives -3 where rounding down would give -4.
    EXPECT_EQ(q.top, -3);
    EXPECT_EQ(q.left, 10);
    EXPECT_EQ(q.bottom, 1);
    // Origin and size are truncated separately: 10 + 5 = 15. Truncating the summed edge, 10.7 +
    // 5.6 = 16.3, would give 16.
    EXPECT_EQ(q.right, 15);
    CGRect back;
    RectToCGRect(&q, &back);
    EXPECT_EQ(back.origin.x, 10);
    EXPECT_EQ(back.size.height, 4);
    const CGPoint p { -2.9, 7.99 };
    Point pt;
    CGPointToPoint(&p, &pt);
    EXPECT_EQ(pt.h, -2);
    EXPECT_EQ(pt.v, 7);
}

TEST(PaletteGeometry, TheOutlineListIsMappedBetweenRectangles)
{
    lv::test::reset_program_state();
    AllocatePathNodeArrays();
    ResetQDOutlineList();
    // Point lists v before h, while AddQDOutlinePoint takes h first, hence the swapped arguments.
    for (Point p : { Point { 0, 0 }, Point { 10, 5 }, Point { -5, 20 } })
        ASSERT_TRUE(AddQDOutlinePoint(p.h, p.v, 2));
    const Rect from { 0, 0, 10, 10 }, to { 100, 50, 120, 90 }; // twice as tall, four times as wide
    MapPointListBetweenRects(&from, &to);
    std::vector<Point> mapped;
    // A negative index ends the walk.
    for (SInt32 i = FirstQDOutlineNode(); i >= 0; i = QDOutlineNext(i))
        mapped.push_back({ GetQDOutlineNode(i)->v, GetQDOutlineNode(i)->h });
    ASSERT_EQ(mapped.size(), 3u);
    EXPECT_EQ(mapped[0].v, 100);
    EXPECT_EQ(mapped[0].h, 50);
    // For the point at v 10, h 5: v becomes 100 + 10 * 2 = 120 and h becomes 50 + 5 * 4 = 70.
    EXPECT_EQ(mapped[1].v, 120);
    EXPECT_EQ(mapped[1].h, 70);
    // This point lies outside the source rectangle and is extrapolated, not clamped: v is 100 - 5
    // * 2 = 90 and h is 50 + 20 * 4 = 130.
    EXPECT_EQ(mapped[2].v, 90);
    EXPECT_EQ(mapped[2].h, 130);
    ReleasePathNodeArrays();
    lv::test::reset_program_state();
}

struct SwatchGrid : lv::test::OffscreenWorldTest {
    static UInt32 rgb(const RGBColor& c) { return UInt32(c.red >> 8) << 16 | UInt32(c.green >> 8) << 8 | (c.blue >> 8); }
    // The middle of entry n's swatch in a grid drawn at (0, 0).
    UInt32 swatch(int n) const { return pixel(2 + (n % 16) * 9 + 4, 38 + (n / 16) * 9 + 4); }
};

// Entry n at row n / 16, column n % 16; the gap between swatches and the frame's shadow
// are left to the frame and background.
TEST_F(SwatchGrid, EveryEntryHasItsSquareAndTheFrameItsShadow)
{
    // Wide enough for two grids of 150 side by side, the second starting at x = 160.
    make_world(320, 190);
    const Rect r { 0, 0, 186, 150 };
    DrawPaletteSwatchGrid(&r, false);
    // Beside it the same grid without its frame.
    const Rect bare { 0, 160, 186, 310 };
    DrawPaletteSwatchGrid(&bare, true);
    save("palette-swatch-grid.png");
    // Covers the first and last entries, a neighbour in the same row, and later rows: 130 is row
    // 8, column 2.
    for (int n : { 0, 1, 17, 130, 255 }) {
        RGBColor c {};
        Index2Color(n, &c);
        EXPECT_EQ(swatch(n), rgb(c)) << "entry " << n;
    }
    // The first swatch starts at x = 2 and the next at 11, so x = 10 is the gap column.
    EXPECT_EQ(pixel(10, 42), 0xFFFFFFu) << "the pixel between two swatches";
    EXPECT_EQ(pixel(0, 20), 0u) << "the frame's left edge";
    EXPECT_EQ(pixel(148, 100), 0u) << "the frame's shadow at the right";
    EXPECT_EQ(pixel(160, 20), 0xFFFFFFu) << "no frame";
    // x = 166 is 160 + 6, so leaving out the frame does not shift the swatches.
    EXPECT_EQ(pixel(166, 42), pixel(6, 42)) << "the same first swatch";
}

TEST_F(SwatchGrid, TheDocumentPalettesGridGoesIntoTheGivenWorld)
{
    // This small world is only the current one, there to show that drawing into the other world
    // switches back to it.
    make_world(40, 40);
    GWorldPtr grid = nullptr;
    const Rect bounds { 0, 0, 190, 160 };
    ASSERT_EQ(NewGWorld(&grid, 32, &bounds, nullptr, nullptr, 0), noErr);
    // The document palette is a global, so the old one is kept aside and put back once the test's
    // own palette is disposed.
    PaletteHandle saved = gDocumentPalette;
    gDocumentPalette = NewPalette(2, nullptr, pmTolerant, 0);
    const RGBColor red { 0xFFFF, 0, 0 }, green { 0, 0xFFFF, 0 };
    SetEntryColor(gDocumentPalette, 0, &red);
    SetEntryColor(gDocumentPalette, 1, &green);
    const Rect r { 0, 0, 186, 150 };
    DrawPaletteGridIntoGWorld(&r, grid);
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    EXPECT_EQ(port, m_world) << "the current world is put back";
    PixMapHandle pm = GetGWorldPixMap(grid);
    // Reads from grid, because the fixture's pixel reads m_world. The x values 6, 15 and 24 below
    // are the middles of entries 0, 1 and 2.
    auto at = [&](int x, int y) { return reinterpret_cast<UInt32*>((*pm)->baseAddr + y * GetPixRowBytes(pm))[x] & 0xFFFFFF; };
    EXPECT_EQ(at(6, 42), 0xFF0000u);
    EXPECT_EQ(at(15, 42), 0x00FF00u);
    EXPECT_EQ(at(24, 42), 0xFFFFFFu) << "entries past the palette stay blank";
    EXPECT_EQ(at(0, 20), 0u) << "the grid is framed";
    DisposePalette(gDocumentPalette);
    gDocumentPalette = saved;
    DisposeGWorld(grid);
}

TEST(PaletteGeometry, ColourIsCapableOnlyWithColourOutputOnADeepScreen)
{
    lv::test::reset_program_state();
    struct Case {
        UInt8 output;
        SInt16 depth;
        UInt8 capable;
    } cases[] = { { 1, 32, 1 }, { 0, 32, 0 }, { 1, 1, 0 } };
    // Both conditions are needed: the second case fails on output alone and the third on depth
    // alone.
    for (const Case& c : cases) {
        gColorOutputEnabled = c.output;
        gScreenDepth = c.depth;
        UpdateColorCapableFlag();
        EXPECT_EQ(gColorCapable, c.capable) << int(c.output) << " " << c.depth;
    }
    lv::test::reset_program_state();
    // The flag is derived from the output and depth settings, so it is computed again after the
    // reset, whose values give 1.
    UpdateColorCapableFlag();
    EXPECT_EQ(gColorCapable, 1);
}

struct ObjectListRefresh : lv::test::PaletteDocumentTest { };

TEST_F(ObjectListRefresh, RefreshClampsTheScrollAndNeverMarksTheDocumentChanged)
{
    make(9);
    make(9);
    make(8);
    HIObjectList list;
    list.rowHeight = 20;
    list.viewHeight = 100;
    // Two rows down, which is valid only while the content is taller than the view.
    list.scrollV = 40;
    gObjectListView = &list;
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    // With true the list is only marked for a rebuild and its scroll stays at 40. With false the
    // rebuild happens within the call: rows are counted, the scroll is clamped and the mark is
    // cleared.
    SendControlRedrawEvent(true);
    EXPECT_TRUE(list.needsRebuild);
    EXPECT_EQ(list.scrollV, 40);
    SendControlRedrawEvent(false);
    EXPECT_EQ(list.rowCount, 4u) << "three objects and the template's row";
    EXPECT_EQ(list.scrollV, 0) << "4 rows of 20 fit a view 100 high";
    EXPECT_FALSE(list.needsRebuild);
    EXPECT_EQ(list.document, gCurDocControlBlock);
    EXPECT_EQ(gCurDocControlBlock->wChangeCount, changes) << "a redraw is no change of the document";
    // The list is a local variable, so the global must let go of it before the test returns.
    gObjectListView = nullptr;
}

struct WindowPlacementTest : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        // Still set when a test ended before its own clear_menus, for example at a failed
        // assertion.
        if (m_file)
            clear_menus();
        for (WindowRef w : m_windows)
            DisposeWindow(w);
        lv::test::reset_program_state();
    }
    // The rectangle is the content area in top, left, bottom, right order. The fixture keeps the
    // window and disposes it in TearDown, so a test must not dispose it itself.
    WindowRef make(Rect content)
    {
        WindowRef w = nullptr;
        EXPECT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowNoAttributes, &content, &w), noErr);
        m_windows.push_back(w);
        return w;
    }
    // The whole frame including any title bar, which is what the placement checks compare.
    static Rect structure(WindowRef w)
    {
        Rect r;
        GetWindowBounds(w, kWindowStructureRgn, &r);
        return r;
    }
    // With no document, a File menu in the bar shows the menus' own small window: its
    // frame, or false (nothing left in the bar) where the desktop has a global menu.
    bool show_menus_alone(Rect* bar)
    {
        Str255 title {}, items {};
        lv::set_pstring(title, "File");
        // A semicolon separates items and a slash gives the command key, so this makes New with
        // the key N, and Open.
        lv::set_pstring(items, "New/N;Open");
        m_file = NewMenu(130, title);
        AppendMenu(m_file, items);
        InsertMenu(m_file, 0);
        DrawMenuBar();
        std::vector<lv::ShownMenu> shown;
        // Both must hold: the host lists the bar's menus, and the bar has a window frame of its
        // own to measure against.
        if (lv::host_menu_bar(shown) && lv::main_menu_bar_window_frame(bar))
            return true;
        clear_menus();
        return false;
    }
    void clear_menus()
    {
        ClearMenuBar();
        // Clearing the pointer in the same step keeps TearDown from disposing the menu a second
        // time.
        DisposeMenu(std::exchange(m_file, nullptr));
    }
    std::vector<WindowRef> m_windows;
    MenuRef m_file = nullptr;
};

TEST_F(WindowPlacementTest, OwnMethodsPlaceRelativeToTheParent)
{
    WindowRef parent = make({ 200, 300, 500, 700 });
    WindowRef popup = make({ 10, 10, 110, 210 });
    ASSERT_EQ(PlaceWindow(popup, parent, kWindowAtParentTopLeftOffset, 20, 30), noErr);
    EXPECT_EQ(structure(popup).left, structure(parent).left + 20);
    EXPECT_EQ(structure(popup).top, structure(parent).top + 30);

    ASSERT_EQ(PlaceWindow(popup, parent, kWindowCenterOnParentOffset, 0, 5), noErr);
    const Rect p = structure(parent), w = structure(popup);
    // Centred means equal margins left and right, as the horizontal offset is 0. Vertically the
    // popup sits at half the spare height plus the offset of 5.
    EXPECT_EQ(w.left - p.left, p.right - w.right);
    EXPECT_EQ(w.top - p.top - 5, (p.bottom - p.top - (w.bottom - w.top)) / 2);

    const Rect before = structure(popup);
    EXPECT_EQ(PlaceWindow(popup, nullptr, kWindowAtParentTopLeftOffset, 1, 1), errInvalidWindowRef);
    EXPECT_EQ(structure(popup).left, before.left) << "a missing parent moves nothing";
    EXPECT_EQ(PlaceWindow(nullptr, parent, 1, 0, 0), errInvalidWindowRef);
}

// With no document the menus stand in a small window of their own below the toolbar: a
// palette placed near the top of the screen keeps below that window, across the whole
// width, as it keeps below a document window's title and menu bars.
TEST_F(WindowPlacementTest, WithNoDocumentPalettesKeepBelowTheMenuBarsOwnWindow)
{
    if (!lv::host_available())
        GTEST_SKIP() << "no Qt application";
    ASSERT_EQ(gCurDocControlBlock, nullptr);
    Rect bar {};
    if (!show_menus_alone(&bar))
        GTEST_SKIP() << "the desktop shows the bar in a global menu";
    ASSERT_GT(bar.bottom, bar.top);
    struct Case {
        const char* where;
        Rect palette;
        SInt16 top;
    } const cases[] = {
        { "over the bar", { SInt16(bar.top - 20), bar.left, SInt16(bar.top + 180), SInt16(bar.left + 200) }, SInt16(bar.bottom + 8) },
        { "beside the bar, as high", { bar.top, SInt16(bar.right + 40), SInt16(bar.top + 200), SInt16(bar.right + 240) },
            SInt16(bar.bottom + 8) },
        { "already below", { SInt16(bar.bottom + 30), bar.left, SInt16(bar.bottom + 230), SInt16(bar.left + 200) },
            SInt16(bar.bottom + 30) },
    };
    // For a bar from 60 to 84, tops of 40 and 60 both become 84 + 8 = 92, while 114 stays. The
    // second case lies wholly to the right of the bar and is moved all the same.
    for (const Case& c : cases) {
        const Rect placed = BelowDocumentBars(c.palette);
        EXPECT_EQ(placed.top, c.top) << c.where;
        EXPECT_EQ(placed.left, c.palette.left) << c.where;
        // The height is kept, so the bottom edge moves down with the top.
        EXPECT_EQ(placed.bottom - placed.top, c.palette.bottom - c.palette.top) << c.where;
    }
    clear_menus();
    EXPECT_FALSE(lv::main_menu_bar_window_frame(&bar)) << "no menus, no window of its own";
}

// The last document closed, the tool palette (placed for that document's bars) moves down
// out of the menu bar's own window, and keeps its place when it already lies below it or
// while a document is current.
TEST_F(WindowPlacementTest, TheToolPaletteMovesBelowTheMenuBarsOwnWindow)
{
    if (!lv::host_available())
        GTEST_SKIP() << "no Qt application";
    Rect bar {};
    if (!show_menus_alone(&bar))
        GTEST_SKIP() << "the desktop shows the bar in a global menu";
    gToolPaletteWindow = make({ SInt16(bar.top + 10), 20, SInt16(bar.top + 310), 80 });
    // It has to be visible, since a hidden palette is not moved, as the last step shows.
    ShowWindow(gToolPaletteWindow);
    const Rect before = structure(gToolPaletteWindow);

    MoveToolPaletteBelowMenuBarWindow();
    EXPECT_EQ(structure(gToolPaletteWindow).top, bar.bottom + 8) << "over the bar's window, it moves below it";
    EXPECT_EQ(structure(gToolPaletteWindow).left, before.left) << "it moves straight down";
    EXPECT_EQ(structure(gToolPaletteWindow).bottom - structure(gToolPaletteWindow).top, before.bottom - before.top);

    (void)MoveWindowStructure(gToolPaletteWindow, 20, SInt16(bar.bottom + 40));
    MoveToolPaletteBelowMenuBarWindow();
    // The palette is only pushed down to the 8 pixel gap, never pulled up to it: a distance of 40
    // is left alone.
    EXPECT_EQ(structure(gToolPaletteWindow).top, bar.bottom + 40) << "already below, it stays";

    (void)MoveWindowStructure(gToolPaletteWindow, 20, bar.top);
    HideWindow(gToolPaletteWindow);
    MoveToolPaletteBelowMenuBarWindow();
    EXPECT_EQ(structure(gToolPaletteWindow).top, bar.top) << "a hidden palette is left where it is";

    // The window belongs to m_windows and is disposed in TearDown, so the global must not keep
    // pointing at it.
    gToolPaletteWindow = nullptr;
    clear_menus();
}

TEST_F(WindowPlacementTest, HidingPopupsKeepsTheExceptedWindow)
{
    WindowRef slider = make({ 10, 10, 50, 50 });
    WindowRef mask = make({ 10, 60, 50, 100 });
    WindowRef palette = make({ 10, 110, 50, 150 });
    for (WindowRef w : { slider, mask, palette })
        ShowWindow(w);
    // The popups are found through this table, so the windows are entered in two named slots and
    // one of the floating palette slots.
    gPopupWindows.primarySliderPopup = slider;
    gPopupWindows.opacityMaskPopup = mask;
    gPopupWindows.floatingPalettes[2] = palette;
    EXPECT_TRUE(AnyPopupWindowVisible());
    WindowRef hidden = nullptr;
    // The second argument is the window to keep. The result tells whether the first one was
    // hidden, and the last argument receives another window hidden along the way, here the
    // palette.
    EXPECT_TRUE(HidePopupWindowsExcept(mask, slider, &hidden));
    EXPECT_TRUE(IsWindowVisible(slider));
    EXPECT_FALSE(IsWindowVisible(mask));
    EXPECT_FALSE(IsWindowVisible(palette));
    EXPECT_EQ(hidden, palette);
    // With no exception the slider is hidden too, yet the result is false because the mask was
    // already hidden.
    EXPECT_FALSE(HidePopupWindowsExcept(mask, nullptr, nullptr)) << "nothing more to hide of the given window";
    EXPECT_FALSE(AnyPopupWindowVisible());
}

}
