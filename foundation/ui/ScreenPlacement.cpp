/*
 * Finds the screen under a point and shifts a rectangle until its overhanging edge meets the
 * usable screen area.
 */
#include "foundation/ui/ScreenPlacement.h"

#include "foundation/ui/WindowAndScreenUtilities.h"

GDHandle FindScreenAtPoint(Point global)
{
    // Tests the full device rectangle, so a point in the menu bar still finds its screen.
    for (GDHandle d = GetDeviceList(); d; d = GetNextDevice(d)) {
        if (IsActiveScreenDevice(d) && PtInRect(global, &d->gdRect))
            return d;
    }
    return nullptr;
}

void FitRectOnScreen(const Rect* rect, Rect* out, GDHandle device)
{
    *out = *rect;
    if (!device)
        device = GetDeviceForRect(rect);
    if (!device)
        device = GetMainDevice();
    if (!device)
        return;
    Rect screen = UsableScreenRect(device), common;
    SectRect(&screen, rect, &common);
    // The intersection equals the rectangle only when nothing sticks out, so it stays put.
    if (EqualRect(&common, rect))
        return;
    // With the screen's left at 0, a left of -20 shifts the rectangle right by 20.
    if (rect->left < screen.left)
        OffsetRect(out, short(screen.left - rect->left), 0);
    else if (rect->right > screen.right)
        OffsetRect(out, short(-(rect->right - screen.right)), 0);
    if (rect->top < screen.top)
        OffsetRect(out, 0, short(screen.top - rect->top));
    else if (rect->bottom > screen.bottom)
        OffsetRect(out, 0, short(-(rect->bottom - screen.bottom)));
}

// The window's port bounds in global coordinates: its content area.
void GetWindowGlobalBounds(WindowRef window, Rect* out)
{
    *out = Rect { 0, 0, 0, 0 };
    GetWindowBounds(window, kWindowContentRgn, out);
}
