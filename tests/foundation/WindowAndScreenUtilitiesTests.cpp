/*
 * Checks window placement, cascading, window lookups, screen devices and rectangle fitting, using
 * real windows on the main screen. The Screens fixture reads that screen's rectangle, and most
 * placement results are worked out from it, so they do not depend on one resolution. Tests make
 * windows with doc, giving the outer bounds, and read the outcome back with structure. Windows
 * affect each other through the shared window list, so each test has to start without leftovers
 * from the one before.
 */
#include "foundation/ui/ScreenPlacement.h"
#include "foundation/ui/WindowAndScreenUtilities.h"

#include "platform/core/PascalStrings.h"
#include "platform/toolbox/InputScript.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The main screen is QuickDraw's main device; the menu bar is 22 pixels high.
struct Screens : ::testing::Test {
    // Windows that TearDown disposes of. A test that disposes of one itself must also take it out
    // of here, or it would be disposed of twice.
    std::vector<WindowRef> windows;
    Rect screen {};
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        screen = GetMainDevice()->gdRect;
    }
    void TearDown() override
    {
        for (auto w : windows)
            DisposeWindow(w);
        lv::input::end_script();
    }
    // A document window whose structure is width x height at (left, top).
    WindowRef doc(short left, short top, short width, short height, bool visible = true)
    {
        // The title bar takes 22 pixels above the content, so the content starts 22 lower for the
        // structure to start at top. For doc(5, 40, 400, 300) the content runs from 62 to 340 and
        // the structure from 40 to 340.
        Rect content { short(top + 22), left, short(top + height), short(left + width) };
        WindowRef w = nullptr;
        CreateNewWindow(kDocumentWindowClass, 0, &content, &w);
        if (visible)
            ShowWindow(w);
        windows.push_back(w);
        return w;
    }
    static Rect structure(WindowRef w)
    {
        Rect r;
        GetWindowStructureRect(&r, w);
        return r;
    }
};

TEST_F(Screens, CentreAndAlertPositionOnTheMainScreen)
{
    WindowRef w = doc(5, 40, 400, 300);
    // The height left below the menu bar. Centring puts half of the spare height above the window
    // and the alert position a fifth. On a screen 768 high, usable is 746, so a window 300 high
    // goes to 22 + 223 = 245 or to 22 + 89 = 111.
    int usable = screen.bottom - screen.top - 22;
    ASSERT_EQ(RepositionWindowByMethod(w, nullptr, kWindowCenterOnMainScreen), noErr);
    Rect s = structure(w);
    EXPECT_EQ(s.left, (screen.right - 400) / 2);
    EXPECT_EQ(s.top, 22 + (usable - 300) / 2);
    EXPECT_EQ(s.right - s.left, 400);
    ASSERT_EQ(RepositionWindowByMethod(w, nullptr, kWindowAlertPositionOnMainScreen), noErr);
    EXPECT_EQ(structure(w).top, 22 + (usable - 300) / 5);

    // Larger than the screen: the top goes to the screen's top, then 6 pixels inside;
    // centred horizontally, then pulled 6 pixels inside the left edge.
    WindowRef big = doc(0, 30, short(screen.right + 80), short(screen.bottom + 100));
    RepositionWindowByMethod(big, nullptr, kWindowCenterOnMainScreen);
    EXPECT_EQ(structure(big).top, 22 + 6);
    EXPECT_EQ(structure(big).left, 6);

    EXPECT_EQ(RepositionWindowByMethod(nullptr, nullptr, 1), errInvalidWindowRef);
    // A method that needs a parent reports a missing parent with the same error as a missing
    // window; an unknown method number gives paramErr instead.
    EXPECT_EQ(RepositionWindowByMethod(w, nullptr, kWindowCenterOnParentWindow), errInvalidWindowRef);
    EXPECT_EQ(RepositionWindowByMethod(w, nullptr, 10), paramErr);
}

TEST_F(Screens, CentreOnParentAndCascade)
{
    WindowRef parent = doc(100, 100, 600, 500);
    WindowRef child = doc(0, 300, 200, 100);
    RepositionWindowByMethod(child, parent, kWindowCenterOnParentWindow);
    // The spare width is 600 - 200 = 400 and the spare height 500 - 100 = 400, so the child sits
    // 200 in from the parent's left and top.
    EXPECT_EQ(structure(child).left, 100 + 200);
    EXPECT_EQ(structure(child).top, 100 + 200);

    // Both windows go before the cascade, which depends on the windows that are already there. The
    // vector is cleared with them, so TearDown does not dispose of them again.
    DisposeWindow(parent);
    DisposeWindow(child);
    windows.clear();
    // One window already at the screen's top-left: the next goes one step down and right.
    WindowRef first = doc(0, 22, 300, 200);
    // Starts far from the top-left corner, so that it does not itself take up a place in the
    // cascade.
    WindowRef second = doc(700, 700, 300, 200);
    RepositionWindowByMethod(second, nullptr, kWindowCascadeOnMainScreen);
    EXPECT_EQ(structure(second).left, 0 + 3);
    EXPECT_EQ(structure(second).top, 22 + 22 + 3);
    (void)first;
}

TEST_F(Screens, CascadeWrapsWhenEveryPlaceIsTaken)
{
    Rect container { 0, 0, 100, 100 };
    Point offset { 20, 20 };
    // Places (0,0) to (60,60) are taken; a 60 x 60 rect at 80 would be mostly outside.
    for (short i = 0; i < 4; ++i)
        doc(short(i * 20), short(i * 20), 60, 60);
    Rect r { 0, 0, 60, 60 };
    StaggerRectInRect(&r, &container, offset, kDocumentWindowClass);
    EXPECT_EQ(r.left, 0);  // back at the top-left, where one window is now allowed
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 60);
    // A zero step does not loop forever.
    Rect z { 0, 0, 60, 60 };
    StaggerRectInRect(&z, &container, Point { 0, 0 }, kDocumentWindowClass);
    EXPECT_EQ(z.left, 0);

    Rect f { 0, 0, 60, 60 };
    // From the start point the rect moves past the taken places 0, 20 and 40. At 40 it still fits,
    // since 40 + 60 = 100, but at 60 it would reach 120, so the search stops there.
    StaggerRectFromPoint(&f, Point { 0, 0 }, &container, offset, kDocumentWindowClass);
    EXPECT_EQ(f.left, 60);  // the first moved place that no longer fits is used as it is
}

TEST_F(Screens, WindowListLookups)
{
    WindowRef a = doc(10, 30, 100, 100);
    WindowRef b = doc(20, 40, 100, 100);
    Str255 title;
    lv::set_pstring(title, "Untitled");
    SetWTitle(a, title);
    lv::set_pstring(title, "untitled");
    SetWTitle(b, title);
    // A new window opens in front, so b, made last, has index 1. Negative indexes count from the
    // back, and 0 or an index past the end finds nothing.
    EXPECT_EQ(GetWindowAtIndex(1), b);
    EXPECT_EQ(GetWindowAtIndex(-1), a);
    EXPECT_EQ(GetWindowAtIndex(0), nullptr);
    EXPECT_EQ(GetWindowAtIndex(3), nullptr);
    EXPECT_EQ(GetWindowIndex(a), 2);
    EXPECT_EQ(GetWindowIndex(nullptr), 0);
    lv::set_pstring(title, "Untitled");
    // Titles are compared with case: "Untitled" finds a although b, in front of it, is "untitled",
    // and "UNTITLED" finds neither.
    EXPECT_EQ(FindWindowByTitle(title), a);
    lv::set_pstring(title, "UNTITLED");
    EXPECT_EQ(FindWindowByTitle(title), nullptr);

    Rect r;
    // With no window the call still returns the caller's rectangle, with its right edge at 0.
    EXPECT_EQ(GetWindowContentRect(&r, nullptr)->right, 0);
    GetWindowContentRect(&r, a);
    EXPECT_EQ(r.top, 30 + 22);

    // Subtracting the windows in front of a: b's structure leaves a hole.
    RgnHandle rgn = NewRgn();
    Rect all { 0, 0, 400, 400 };
    RectRgn(rgn, &all);
    SubtractWindowsInFront(a, rgn);
    Rect bounds;
    GetRegionBounds(rgn, &bounds);
    // b covers 20 to 120 across and 40 to 140 down. The hole lies inside the region, so the bounds
    // stay at 400, and only a point test at (50, 50) shows that it is there.
    EXPECT_EQ(bounds.right, 400);
    Point inside { 50, 50 };
    EXPECT_FALSE(PtInRgn(inside, rgn));
    DisposeRgn(rgn);
}

TEST_F(Screens, DevicesAndFitting)
{
    EXPECT_TRUE(IsActiveScreenDevice(GetMainDevice()));
    Rect off { short(screen.bottom + 10), short(screen.right + 10), short(screen.bottom + 50), short(screen.right + 50) };
    EXPECT_EQ(GetDeviceForRect(&off), nullptr);
    EXPECT_EQ(FindScreenAtPoint(Point { short(screen.bottom + 5), 10 }), nullptr);
    EXPECT_EQ(FindScreenAtPoint(Point { 10, 10 }), GetMainDevice());

    // Sticks out 20 pixels on the right. Fitting moves the rectangle left without making it
    // narrower.
    Rect hanging { 100, short(screen.right - 80), 200, short(screen.right + 20) }, out;
    FitRectOnScreen(&hanging, &out, nullptr);
    EXPECT_EQ(out.right, screen.right);
    EXPECT_EQ(out.right - out.left, 100);
    // The height is 45, so moving the top from 5 to just below the menu bar at 22 takes the bottom
    // to 67.
    Rect underBar { 5, 10, 50, 60 };
    FitRectOnScreen(&underBar, &out, GetMainDevice());
    EXPECT_EQ(out.top, 22);
    EXPECT_EQ(out.bottom, 67);

    Rect c { 0, 0, 100, 200 }, r { 0, 0, 50, 60 };
    CenterRectInRect(&r, &c);
    // The container is 200 wide and 100 high, so a 60 x 50 rect gets (200 - 60) / 2 = 70 and (100
    // - 50) / 2 = 25.
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 25);
    Rect tall { 0, 0, 150, 60 };
    CenterRectInRect(&tall, &c);
    EXPECT_EQ(tall.top, 0);  // taller than the container: its top
    Rect wide { 0, 0, 10, 300 };
    CenterRectInRect(&wide, &c);
    EXPECT_EQ(wide.left, -50);  // may lie left of the container
}

TEST_F(Screens, DesktopPortCoversTheScreens)
{
    CGrafPtr port = GetDesktopPort();
    ASSERT_NE(port, nullptr);
    // A second call gives the same port again, so callers share one. After DisposeDesktopPort the
    // global is null and a pointer obtained earlier must not be used.
    EXPECT_EQ(GetDesktopPort(), port);
    Rect b;
    GetPortBounds(port, &b);
    EXPECT_EQ(b.right, screen.right);
    EXPECT_EQ(b.bottom, screen.bottom);
    DisposeDesktopPort();
    EXPECT_EQ(gDesktopPort, nullptr);
}

TEST(ColorTables, EntryByValueFromTheEnd)
{
    // ColorTable already contains one ColorSpec, so two more make room for three. ctSize holds the
    // last index, which is why it is set to 2 for three entries.
    Handle h = NewHandleClear(sizeof(ColorTable) + 2 * sizeof(ColorSpec));
    CTabHandle table(h);
    (*table)->ctSize = 2;
    (*table)->ctTable[0] = { 5, { 1, 2, 3 } };
    (*table)->ctTable[1] = { 7, { 4, 5, 6 } };
    (*table)->ctTable[2] = { 5, { 7, 8, 9 } };
    RGBColor rgb {};
    // Value 5 is in entries 0 and 2. The red of 7 shows that the search runs from the end and
    // takes entry 2.
    EXPECT_EQ(GetColorTableEntryRGB(table, 5, &rgb), 1);
    EXPECT_EQ(rgb.red, 7);
    EXPECT_EQ(GetColorTableEntryRGB(table, 6, &rgb), 0);
    EXPECT_EQ(GetColorTableEntryRGB(nullptr, 5, &rgb), 0);
    DisposeHandle(h);
}

}
