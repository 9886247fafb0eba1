// The palettes' small shared services: the linked list, geometry conversions, window
// placement and the object palette's list refresh.
#include "palettes/LinkedList.h"
#include "palettes/PaletteGeometry.h"
#include "palettes/PaletteRedraw.h"
#include "palettes/HIObjectList.h"
#include "palettes/PopupWindows.h"
#include "palettes/WindowPlacement.h"

#include "palettes/PaletteDocumentFixture.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> values(const LinkedList& list)
{
    std::vector<int> out;
    ListIterator it = nullptr;
    GetListIterator(&list, &it);
    for (; it; NextListItem(&it))
        out.push_back(*static_cast<int*>(GetListItemData(it)));
    return out;
}

int g_disposed = 0;
void count_dispose(void*) { ++g_disposed; }
void other_dispose(void*) { }

TEST(LinkedList, AddsInsertsAtEachPositionAndDestroys)
{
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
        EXPECT_EQ(*static_cast<int*>(d.tail->data), c.expected.back());
        EXPECT_EQ(s.head, nullptr);
        EXPECT_EQ(s.disposeData, nullptr);
        g_disposed = 0;
        DestroyList(&s);
        EXPECT_EQ(g_disposed, 0) << "the emptied source owns nothing";
        DestroyList(&d);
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
    EXPECT_EQ(g_disposed, 2);
    EXPECT_EQ(b.head, nullptr);
    EXPECT_EQ(b.count, 0u);
}

TEST(PaletteGeometry, ConversionsTruncateTowardZero)
{
    const CGRect r = CGRectMake(10.7, -3.2, 5.6, 4.9);
    Rect q;
    CGRectToRect(&r, &q);
    EXPECT_EQ(q.top, -3);
    EXPECT_EQ(q.left, 10);
    EXPECT_EQ(q.bottom, 1);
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

struct ObjectListRefresh : lv::test::PaletteDocumentTest { };

TEST_F(ObjectListRefresh, RefreshClampsTheScrollAndNeverMarksTheDocumentChanged)
{
    make(9);
    make(9);
    make(8);
    HIObjectList list;
    list.rowHeight = 20;
    list.viewHeight = 100;
    list.scrollV = 40;
    gObjectListView = &list;
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    SendControlRedrawEvent(true);
    EXPECT_TRUE(list.needsRebuild);
    EXPECT_EQ(list.scrollV, 40);
    SendControlRedrawEvent(false);
    EXPECT_EQ(list.rowCount, 4u) << "three objects and the template's row";
    EXPECT_EQ(list.scrollV, 0) << "4 rows of 20 fit a view 100 high";
    EXPECT_FALSE(list.needsRebuild);
    EXPECT_EQ(list.document, gCurDocControlBlock);
    EXPECT_EQ(gCurDocControlBlock->wChangeCount, changes) << "a redraw is no change of the document";
    gObjectListView = nullptr;
}

struct WindowPlacementTest : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        for (WindowRef w : m_windows)
            DisposeWindow(w);
        lv::test::reset_program_state();
    }
    WindowRef make(Rect content)
    {
        WindowRef w = nullptr;
        EXPECT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowNoAttributes, &content, &w), noErr);
        m_windows.push_back(w);
        return w;
    }
    static Rect structure(WindowRef w)
    {
        Rect r;
        GetWindowBounds(w, kWindowStructureRgn, &r);
        return r;
    }
    std::vector<WindowRef> m_windows;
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
    EXPECT_EQ(w.left - p.left, p.right - w.right);
    EXPECT_EQ(w.top - p.top - 5, (p.bottom - p.top - (w.bottom - w.top)) / 2);

    const Rect before = structure(popup);
    EXPECT_EQ(PlaceWindow(popup, nullptr, kWindowAtParentTopLeftOffset, 1, 1), errInvalidWindowRef);
    EXPECT_EQ(structure(popup).left, before.left) << "a missing parent moves nothing";
    EXPECT_EQ(PlaceWindow(nullptr, parent, 1, 0, 0), errInvalidWindowRef);
}

TEST_F(WindowPlacementTest, HidingPopupsKeepsTheExceptedWindow)
{
    WindowRef slider = make({ 10, 10, 50, 50 });
    WindowRef mask = make({ 10, 60, 50, 100 });
    WindowRef palette = make({ 10, 110, 50, 150 });
    for (WindowRef w : { slider, mask, palette })
        ShowWindow(w);
    gPopupWindows.primarySliderPopup = slider;
    gPopupWindows.opacityMaskPopup = mask;
    gPopupWindows.floatingPalettes[2] = palette;
    EXPECT_TRUE(AnyPopupWindowVisible());
    WindowRef hidden = nullptr;
    EXPECT_TRUE(HidePopupWindowsExcept(mask, slider, &hidden));
    EXPECT_TRUE(IsWindowVisible(slider));
    EXPECT_FALSE(IsWindowVisible(mask));
    EXPECT_FALSE(IsWindowVisible(palette));
    EXPECT_EQ(hidden, palette);
    EXPECT_FALSE(HidePopupWindowsExcept(mask, nullptr, nullptr)) << "nothing more to hide of the given window";
    EXPECT_FALSE(AnyPopupWindowVisible());
}

}
