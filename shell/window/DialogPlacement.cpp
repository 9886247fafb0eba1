/*
 * Positions windows either through the toolbox's repositioning methods, after turning ports into
 * windows, or by centring them arithmetically on the deepest screen.
 */
#include "shell/window/DialogPlacement.h"

#include "foundation/ui/WindowAndScreenUtilities.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"

void NoOpDialogHook(DialogRef, SInt16) { }

namespace {

WindowRef window_of_port(CGrafPtr port) { return port ? GetWindowFromPort(port) : nullptr; }

// The rectangle spans nearly the whole 16-bit coordinate space, so that the search for the
// greatest pixel depth takes in the screens wherever they are arranged.
GDHandle deepest_device()
{
    const Rect everywhere { -32000, -32000, 32000, 32000 };
    return GetMaxDevice(&everywhere);
}

}

OSStatus ShowCocoaAlertForWindow(CGrafPtr port, CGrafPtr parentPort)
{
    return RepositionWindowByMethod(window_of_port(port), window_of_port(parentPort), kWindowCenterOnParentWindow);
}

OSStatus AlertPositionWindowOnParent(CGrafPtr port, CGrafPtr parentPort)
{
    return RepositionWindowByMethod(window_of_port(port), window_of_port(parentPort),
        kWindowAlertPositionOnParentWindow);
}

void GetDeepestScreenRect(Rect* out)
{
    if (!out)
        return;
    // The main screen is only the fallback and is overwritten when a deepest device is found; with
    // neither, the result is an empty rectangle.
    GDHandle main = GetMainDevice();
    *out = main ? main->gdRect : Rect {};
    if (GDHandle deepest = deepest_device())
        *out = deepest->gdRect;
}

void CenterWindowOnDeepestScreen(WindowRef window)
{
    GDHandle deepest = window ? deepest_device() : nullptr;
    if (!deepest)
        return;
    const Rect screen = deepest->gdRect;
    Rect bounds {};
    GetWindowPortBounds(window, &bounds);
    // Only the size is taken from the port bounds. A window 400 wide on a screen from 0 to 1440
    // gets left = 520; one larger than the screen overhangs equally on both sides.
    const SInt16 width = SInt16(bounds.right - bounds.left), height = SInt16(bounds.bottom - bounds.top);
    MoveWindow(window, SInt16(screen.left + (screen.right - screen.left - width) / 2),
        SInt16(screen.top + (screen.bottom - screen.top - height) / 2), false);
    BringToFront(window);
    SetPort(GrafPtr(GetWindowPort(window)));
}
