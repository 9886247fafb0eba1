/*
 * Measures the main screen and a port's window, then moves the window to a position worked out
 * from the free space between them. The placements share one measuring step, and when it fails the
 * window stays where it is.
 */
#include "foundation/WindowCentering.h"

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"

namespace {

struct Sizes {
    SInt16 screenWidth, screenHeight, width, height;
};

// Leaves out unset when it answers false, so callers must test the result before they read the
// sizes.
bool sizes(CGrafPtr port, Sizes* out)
{
    GDHandle device = GetMainDevice();
    if (!port || !device || !GetWindowFromPort(port))
        return false;
    Rect bounds;
    GetPortBounds(port, &bounds);
    const Rect screen = (*device).gdRect;
    *out = { SInt16(screen.right - screen.left), SInt16(screen.bottom - screen.top), SInt16(bounds.right - bounds.left),
        SInt16(bounds.bottom - bounds.top) };
    return true;
}

SInt16 even_across(const Sizes& s)
{
    // An odd position moves one pixel right: a 1002-pixel window on a 1280-pixel screen gives 278
    // / 2 = 139, then 140.
    SInt16 h = SInt16((s.screenWidth - s.width) / 2);
    return SInt16(h % 2 ? h + 1 : h);
}

}

void CenterWindowOnScreen(CGrafPtr port)
{
    Sizes s;
    if (sizes(port, &s))
        MoveWindow(GetWindowFromPort(port), even_across(s), SInt16((s.screenHeight - s.height) / 3 + GetMBarHeight()),
            false);
}

void CenterWindowOnScreenMiddle(CGrafPtr port)
{
    Sizes s;
    if (sizes(port, &s))
        MoveWindow(GetWindowFromPort(port), even_across(s),
            SInt16((s.screenHeight - s.height) / 2 + GetMBarHeight() - 10), false);
}

void PlaceWindowAtScreenTopRight(CGrafPtr port)
{
    Sizes s;
    if (!sizes(port, &s))
        return;
    // Rounding up to an even pixel can reduce the right margin from 12 to 11.
    SInt16 h = SInt16(s.screenWidth - s.width - 12);
    if (h % 2)
        ++h;
    MoveWindow(GetWindowFromPort(port), h, SInt16(GetMBarHeight() + 12), false);
}
