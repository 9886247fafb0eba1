/*
 * Measures windows and screens, looks windows up in the window list, and works out where a window
 * should go. RepositionWindowByMethod ties most of this together: it picks a container rectangle
 * and a screen, lets a centring, alert or stagger helper move a copy of the window's structure
 * rectangle, and turns the result into a content position for MoveWindow. Those helpers change
 * only the rectangle, not the window. The desktop port is separate shared state, made on first
 * request and kept until it is disposed of.
 */
#include "foundation/ui/WindowAndScreenUtilities.h"

#include "foundation/QDStateSavers.h"
#include "platform/fonts/TextUtilities.h"

#include <cstdlib>

CGrafPtr gDesktopPort = nullptr;

namespace {

int width_of(const Rect& r) { return r.right - r.left; }
int height_of(const Rect& r) { return r.bottom - r.top; }

void move_rect_to(Rect* r, int left, int top)
{
    OffsetRect(r, short(left - r->left), short(top - r->top));
}

Rect structure_of(WindowRef w)
{
    Rect r { 0, 0, 0, 0 };
    GetWindowBounds(w, kWindowStructureRgn, &r);
    return r;
}

// Visible windows of the class whose structure top-left lies within 3 pixels of (h, v).
int windows_near(short h, short v, WindowClass cls)
{
    int count = 0;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
        WindowClass c = 0;
        GetWindowClass(w, &c);
        if (!IsWindowVisible(w) || c != cls)
            continue;
        Rect s = structure_of(w);
        if (std::abs(s.left - h) <= 3 && std::abs(s.top - v) <= 3)
            ++count;
    }
    return count;
}

}

// A null device gives an empty rectangle, and only the main device loses the menu bar's height.
Rect UsableScreenRect(GDHandle device)
{
    Rect r = device ? device->gdRect : Rect { 0, 0, 0, 0 };
    if (device && device == GetMainDevice())
        r.top = short(r.top + GetMBarHeight());
    return r;
}

void CreateDesktopPort()
{
    if (gDesktopPort)
        return;
    StSaveGWorld saved;
    gDesktopPort = CreateNewPort();
    // The pointer stays null after a failure, so the next GetDesktopPort tries again.
    if (!gDesktopPort)
        return;
    RgnHandle gray = GetGrayRgn();
    Rect r;
    GetRegionBounds(gray, &r);
    // Local coordinates equal global ones: the port covers the gray region's bounds.
    SetPortBounds(gDesktopPort, &r);
    SetPortClipRegion(gDesktopPort, gray);
    SetPortVisibleRegion(gDesktopPort, gray);
}

void DisposeDesktopPort()
{
    if (!gDesktopPort)
        return;
    DisposePort(gDesktopPort);
    // Clearing the pointer lets a later GetDesktopPort build a new port.
    gDesktopPort = nullptr;
}

CGrafPtr GetDesktopPort()
{
    if (!gDesktopPort)
        CreateDesktopPort();
    return gDesktopPort;
}

Boolean IsActiveScreenDevice(GDHandle device)
{
    return device && TestDeviceAttribute(device, screenDevice) && TestDeviceAttribute(device, screenActive);
}

Rect* GetWindowContentRect(Rect* out, WindowRef window)
{
    *out = Rect { 0, 0, 0, 0 };
    if (window)
        GetWindowBounds(window, kWindowContentRgn, out);
    return out;
}

Rect* GetWindowStructureRect(Rect* out, WindowRef window)
{
    *out = Rect { 0, 0, 0, 0 };
    if (window)
        GetWindowBounds(window, kWindowStructureRgn, out);
    return out;
}

// Picks the active screen whose usable part shares the largest area with the rectangle, or null
// when none overlaps. A rectangle lying wholly under the menu bar therefore matches no screen.
GDHandle GetDeviceForRect(const Rect* rect)
{
    GDHandle best = nullptr;
    long bestArea = 0;
    for (GDHandle d = GetDeviceList(); d; d = GetNextDevice(d)) {
        if (!IsActiveScreenDevice(d))
            continue;
        Rect screen = UsableScreenRect(d), common;
        if (!SectRect(&screen, rect, &common))
            continue;
        long area = long(width_of(common)) * long(height_of(common));
        // The strict comparison keeps the earlier device in the list when two areas are equal.
        if (area > bestArea) {
            bestArea = area;
            best = d;
        }
    }
    return best;
}

WindowRef GetWindowAtIndex(short index)
{
    if (index == 0)
        return nullptr;
    std::vector<WindowRef> list;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w))
        list.push_back(w);
    // Positive indexes count from 1 at the front and negative ones from the back: with five
    // windows, 1 gives slot 0 and -1 gives slot 4. Hidden windows count as well.
    int i = index > 0 ? index - 1 : int(list.size()) + index;
    return (i >= 0 && i < int(list.size())) ? list[std::size_t(i)] : nullptr;
}

// Gives the 1-based position that GetWindowAtIndex accepts, or 0 when the window is not in the
// list.
short GetWindowIndex(WindowRef window)
{
    short i = 1;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w), ++i) {
        if (w == window)
            return i;
    }
    return 0;
}

WindowRef FindWindowByTitle(ConstStr255Param title)
{
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
        Str255 t;
        GetWTitle(w, t);
        // IdenticalString answers 0 for a match, and the frontmost matching window wins.
        if (IdenticalString(t, title, nullptr) == 0)
            return w;
    }
    return nullptr;
}

void CenterRectInRect(Rect* rect, const Rect* container)
{
    int left = container->left + (width_of(*container) - width_of(*rect)) / 2;
    // A rectangle taller than the container starts at the container's top, so its upper edge stays
    // in view.
    int top = height_of(*container) >= height_of(*rect) ? container->top + (height_of(*container) - height_of(*rect)) / 2
                                                       : container->top;
    move_rect_to(rect, left, top);
}

// Centres horizontally but leaves only a fifth of the spare height above: a height of 500 in a
// container of 1000 starts 100 below the top.
void AlertPositionRectInRect(Rect* rect, const Rect* container)
{
    int left = container->left + (width_of(*container) - width_of(*rect)) / 2;
    int top = height_of(*container) > height_of(*rect) ? container->top + (height_of(*container) - height_of(*rect)) / 5
                                                      : container->top;
    move_rect_to(rect, left, top);
}

// Keeps a 6 pixel margin inside the usable screen. On a screen ending at 1024, a rectangle 300
// wide that reaches 1100 gets a left of 718. The left and top edges are tested first, so they win
// when both sides overhang.
void ConstrainRectToDevice(Rect* rect, GDHandle device)
{
    Rect screen = UsableScreenRect(device);
    int left = rect->left, top = rect->top;
    if (left < screen.left + 6)
        left = screen.left + 6;
    else if (rect->right > screen.right - 6)
        left = screen.right - width_of(*rect) - 6;
    if (top < screen.top + 6)
        top = screen.top + 6;
    else if (rect->bottom > screen.bottom - 6)
        top = screen.bottom - height_of(*rect) - 6;
    move_rect_to(rect, left, top);
}

Boolean IsStaggerPositionTaken(short h, short v, WindowClass windowClass, short limit)
{
    // The limit is the number of windows tolerated at the place: with 0 a single window takes it,
    // with 1 it needs two.
    return windows_near(h, v, windowClass) > limit;
}

void SubtractWindowsInFront(WindowRef window, RgnHandle region)
{
    RgnHandle s = NewRgn();
    // The list runs front to back, so stopping at the window leaves it and those behind it out. A
    // null window means every visible window is subtracted.
    for (WindowRef w = GetWindowList(); w && w != window; w = GetNextWindow(w)) {
        if (!IsWindowVisible(w))
            continue;
        Rect r = structure_of(w);
        RectRgn(s, &r);
        DiffRgn(region, s, region);
    }
    DisposeRgn(s);
}

void SubtractHilitedFrontWindows(RgnHandle region)
{
    RgnHandle s = NewRgn();
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
        if (!IsWindowVisible(w))
            continue;
        // Stops at the first visible window that is not highlighted; highlighted windows behind it
        // are not subtracted.
        if (!IsWindowHilited(w))
            break;
        Rect r = structure_of(w);
        RectRgn(s, &r);
        DiffRgn(region, s, region);
    }
    DisposeRgn(s);
}

// Answers 1 as soon as any edge of a rectangle placed at (h, v) passes the container; touching an
// edge is still inside.
short StaggerPositionOutside(short h, short v, short width, short height, const Rect* c)
{
    return (h < c->left || v < c->top || h + width > c->right || v + height > c->bottom) ? 1 : 0;
}

// Answers 1 when less than half the height or width fits before the container's bottom or right
// edge. A height of 300 with 100 left counts as outside (300 > 200), while one with 150 left does
// not. The top and left edges are not tested.
short StaggerPositionMostlyOutside(short h, short v, short width, short height, const Rect* c)
{
    bool bottom = v + height > c->bottom && height > 2 * (c->bottom - v);
    bool right = h + width > c->right && width > 2 * (c->right - h);
    return (bottom || right) ? 1 : 0;
}

// Walks diagonally from the container's top-left corner to the first place that is not taken. A
// container too small to show half the rectangle even there gets the corner at once.
void StaggerRectInRect(Rect* rect, const Rect* container, Point offset, WindowClass windowClass)
{
    short w = short(width_of(*rect)), h = short(height_of(*rect));
    short ch = container->left, cv = container->top;
    if (StaggerPositionMostlyOutside(ch, cv, w, h, container)) {
        move_rect_to(rect, ch, cv);
        return;
    }
    short limit = 0;
    for (;;) {
        if (!IsStaggerPositionTaken(ch, cv, windowClass, limit))
            break;
        if (offset.h == 0 && offset.v == 0) {
            // A zero step could never leave a taken place: allow one more window there.
            ++limit;
            continue;
        }
        ch = short(ch + offset.h);
        cv = short(cv + offset.v);
        if (StaggerPositionMostlyOutside(ch, cv, w, h, container)) {
            // Having run off the container, the walk restarts at the corner and tolerates one more
            // window per place. The limit thus grows past the number of windows present, which
            // ends the loop.
            ch = container->left;
            cv = container->top;
            ++limit;
        }
    }
    move_rect_to(rect, ch, cv);
}

void StaggerRectFromPoint(Rect* rect, Point start, const Rect* container, Point offset, WindowClass windowClass)
{
    short w = short(width_of(*rect)), h = short(height_of(*rect));
    short ch = start.h, cv = start.v;
    if (!StaggerPositionOutside(ch, cv, w, h, container)) {
        // A zero step would test the same place forever, so the loop needs a nonzero part in the
        // offset.
        while (windows_near(ch, cv, windowClass) > 0 && (offset.h || offset.v)) {
            ch = short(ch + offset.h);
            cv = short(cv + offset.v);
            // The walk ends on the first place that sticks out, and that place is kept;
            // RepositionWindowByMethod pulls it back on screen afterwards.
            if (StaggerPositionOutside(ch, cv, w, h, container))
                break;
        }
    }
    move_rect_to(rect, ch, cv);
}

// Methods 1 to 3 centre, 4 to 6 stagger and 7 to 9 use the alert position. Within each group the
// container is the main screen, then the parent's structure, then the parent's screen.
OSStatus RepositionWindowByMethod(WindowRef window, WindowRef parent, WindowPositionMethod method)
{
    if (!IsValidWindowPtr(window))
        return errInvalidWindowRef;
    if (method < 1 || method > 9)
        return paramErr;
    Rect s = structure_of(window), content;
    GetWindowBounds(window, kWindowContentRgn, &content);
    // The placement works on the structure rectangle but MoveWindow takes the content corner, so
    // these borders are added back at the end.
    int leftBorder = content.left - s.left, topBorder = content.top - s.top;
    bool parentValid = IsValidWindowPtr(parent);
    GDHandle device = GetMainDevice();
    Rect container = UsableScreenRect(device);
    switch (method) {
    case 2: case 5: case 8: {
        // These methods measure the parent itself and need a valid one; 3, 6 and 9 fall back to
        // the main screen instead.
        if (!parentValid)
            return errInvalidWindowRef;
        container = structure_of(parent);
        GDHandle d = GetDeviceForRect(&container);
        device = d ? d : GetMainDevice();
        break;
    }
    case 3: case 6: case 9: {
        Rect ps = parentValid ? structure_of(parent) : Rect { 0, 0, 0, 0 };
        GDHandle d = parentValid ? GetDeviceForRect(&ps) : nullptr;
        device = d ? d : GetMainDevice();
        container = UsableScreenRect(device);
        break;
    }
    default:
        break;
    }
    WindowClass cls = 0;
    GetWindowClass(window, &cls);
    // Each step clears the top border by 3 pixels: a border of 22 gives a vertical step of 25,
    // leaving the title bar behind visible.
    Point offset { short(topBorder + 3), short(leftBorder + 3) };
    switch (method) {
    case 1: case 2: case 3:
        CenterRectInRect(&s, &container);
        break;
    case 7: case 8: case 9:
        AlertPositionRectInRect(&s, &container);
        break;
    case 4: case 6:
        StaggerRectInRect(&s, &container, offset, cls);
        MoveWindow(window, short(s.left + leftBorder), short(s.top + topBorder), false);
        // Returns before ConstrainRectToDevice, so a staggered window may sit right in the
        // container's corner without the 6 pixel margin.
        return noErr;
    case 5: {
        Rect pc;
        GetWindowBounds(parent, kWindowContentRgn, &pc);
        Rect screen = UsableScreenRect(device);
        // Starts 3 pixels inside the parent's content but is bounded by the parent's screen, so
        // the window may extend past the parent.
        StaggerRectFromPoint(&s, Point { short(pc.top + 3), short(pc.left + 3) }, &screen, offset, cls);
        break;
    }
    }
    ConstrainRectToDevice(&s, device);
    MoveWindow(window, short(s.left + leftBorder), short(s.top + topBorder), false);
    return noErr;
}

short GetColorTableEntryRGB(CTabHandle table, short value, RGBColor* rgb)
{
    if (!table || !*table)
        return 0;
    const ColorTable* t = *table;
    // ctSize is the entry count less one, so it is itself the last valid index. Searching
    // downwards makes the last of several equal values win; without a match rgb is left untouched.
    for (int i = t->ctSize; i >= 0; --i) {
        if (t->ctTable[i].value == value) {
            *rgb = t->ctTable[i].rgb;
            return 1;
        }
    }
    return 0;
}
