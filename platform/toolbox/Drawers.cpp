// Drawer windows: placed along an edge of their parent when opened.
#include "platform/toolbox/Toolbox_p.h"

#include "platform/quickdraw/Quickdraw.h"

namespace {

// The null test comes first and the class is read last, so a null or stale reference answers false
// before anything is read through it.
bool is_drawer(WindowRef w) { return w && IsValidWindowPtr(w) && w->cls == kDrawerWindowClass; }

// Where the drawer's content goes along the parent's edge.
void place(WindowRef drawer, OptionBits edge)
{
    WindowRef parent = drawer->drawerParent;
    Rect p {}, c {};
    // The structure bounds give the side the drawer touches, so it clears the parent's frame; the
    // content bounds give the corner the leading offset counts from.
    GetWindowBounds(parent, kWindowStructureRgn, &p);
    GetWindowBounds(parent, kWindowContentRgn, &c);
    const SInt16 width = SInt16(drawer->content.right - drawer->content.left);
    const SInt16 height = SInt16(drawer->content.bottom - drawer->content.top);
    const SInt16 lead = SInt16(drawer->drawerLeading);
    Rect r {};
    switch (edge) {
    case kWindowEdgeLeft:
        // Rect order is top, left, bottom, right. With c.top 100, lead 20, p.left 400 and a 150 by
        // 300 drawer, this gives 120, 250, 420, 400.
        r = { SInt16(c.top + lead), SInt16(p.left - width), SInt16(c.top + lead + height), p.left };
        break;
    case kWindowEdgeTop:
        r = { SInt16(p.top - height), SInt16(c.left + lead), p.top, SInt16(c.left + lead + width) };
        break;
    case kWindowEdgeBottom:
        r = { p.bottom, SInt16(c.left + lead), SInt16(p.bottom + height), SInt16(c.left + lead + width) };
        break;
    // Any other edge value lands on the right side, including kWindowEdgeDefault when the stored
    // preference holds it too.
    default:
        r = { SInt16(c.top + lead), p.right, SInt16(c.top + lead + height), SInt16(p.right + width) };
        break;
    }
    SetWindowBounds(drawer, kWindowContentRgn, &r);
}

}

OSStatus SetDrawerParent(WindowRef drawer, WindowRef parent)
{
    // A null parent is accepted and detaches the drawer; OpenDrawer then refuses it until a parent
    // is set.
    if (!is_drawer(drawer) || (parent && !IsValidWindowPtr(parent)))
        return errInvalidWindowRef;
    drawer->drawerParent = parent;
    return noErr;
}

WindowRef GetDrawerParent(WindowRef drawer) { return is_drawer(drawer) ? drawer->drawerParent : nullptr; }

OSStatus SetDrawerPreferredEdge(WindowRef drawer, OptionBits edge)
{
    if (!is_drawer(drawer))
        return errInvalidWindowRef;
    drawer->drawerEdge = edge;
    return noErr;
}

OSStatus SetDrawerOffsets(WindowRef drawer, float leading, float trailing)
{
    if (!is_drawer(drawer))
        return errInvalidWindowRef;
    drawer->drawerLeading = leading;
    drawer->drawerTrailing = trailing;
    return noErr;
}

OSStatus OpenDrawer(WindowRef drawer, OptionBits edge, Boolean)
{
    // The parent is validated again because it may have gone since SetDrawerParent, and place()
    // reads its bounds unchecked.
    if (!is_drawer(drawer) || !drawer->drawerParent || !IsValidWindowPtr(drawer->drawerParent))
        return errInvalidWindowRef;
    // An open drawer sends no events and stays where it is, even when another edge is asked for.
    if (drawer->drawerState == kWindowDrawerOpen)
        return noErr;
    drawer->drawerState = kWindowDrawerOpening;
    lv::send_window_event(drawer, kEventWindowDrawerOpening);
    // Placed before it is shown, so it does not appear at its former position first.
    place(drawer, edge == kWindowEdgeDefault ? drawer->drawerEdge : edge);
    ShowWindow(drawer);
    drawer->drawerState = kWindowDrawerOpen;
    lv::send_window_event(drawer, kEventWindowDrawerOpened);
    return noErr;
}

OSStatus CloseDrawer(WindowRef drawer, Boolean)
{
    if (!is_drawer(drawer))
        return errInvalidWindowRef;
    if (drawer->drawerState == kWindowDrawerClosed)
        return noErr;
    // The state is set before each event is sent, so a handler calling GetDrawerState meets the
    // matching stage.
    drawer->drawerState = kWindowDrawerClosing;
    lv::send_window_event(drawer, kEventWindowDrawerClosing);
    HideWindow(drawer);
    drawer->drawerState = kWindowDrawerClosed;
    lv::send_window_event(drawer, kEventWindowDrawerClosed);
    return noErr;
}

OSStatus ToggleDrawer(WindowRef drawer)
{
    // A window that is no drawer reads as closed, so it goes to OpenDrawer, which answers
    // errInvalidWindowRef.
    return GetDrawerState(drawer) == kWindowDrawerOpen ? CloseDrawer(drawer, false)
                                                       : OpenDrawer(drawer, kWindowEdgeDefault, false);
}

WindowDrawerState GetDrawerState(WindowRef drawer) { return is_drawer(drawer) ? drawer->drawerState : kWindowDrawerClosed; }
