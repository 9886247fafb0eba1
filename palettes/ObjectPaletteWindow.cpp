/*
 * Keeps one floating window around the object list view and shows or hides it from the toolbar.
 * The window is created on first demand and kept in a global that the event handler, the toggle
 * and the reset share. Closing only hides it, so its list view survives until the reset disposes
 * of the window. Resizing is passed on to the list view.
 */
#include "palettes/ObjectPaletteWindow.h"

#include "palettes/PopupWindows.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "views/IconView.h"
#include "views/ObjectListView.h"
#include "views/ToolbarWindow.h"

#include <cmath>

WindowRef gObjectPaletteWindowRef = nullptr;

namespace {

// Rect order is top, left, bottom, right: the content is 434 wide and 418 high, within the resize
// limits set below.
constexpr Rect kInitialContent { 320, 320, 738, 754 };

OSStatus palette_event(EventHandlerCallRef callRef, EventRef event, void*)
{
    switch (GetEventKind(event)) {
    case kEventWindowClose:
        // The palette is never closed for good.
        HideWindow(gObjectPaletteWindowRef);
        // Reporting the close as handled keeps the standard window handler from going on to
        // dispose of the window.
        return noErr;
    case kEventWindowBoundsChanged: {
        // The remaining handlers run first, so the list is fitted after they have dealt with the
        // new bounds; their result is passed on unchanged.
        const OSStatus result = CallNextEventHandler(callRef, event);
        ResizeObjectListView(gObjectPaletteWindowRef);
        return result;
    }
    default:
        return eventNotHandledErr;
    }
}

}

WindowRef CreateObjectPaletteWindow()
{
    if (gObjectPaletteWindowRef)
        return gObjectPaletteWindowRef;
    WindowRef window = nullptr;
    if (CreateNewWindow(kFloatingWindowClass,
            kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute | kWindowResizableAttribute
                | kWindowCompositingAttribute | kWindowStandardHandlerAttribute | kWindowLiveResizeAttribute,
            &kInitialContent, &window)
            != noErr
        || !window)
        return nullptr;
    // Set before the handler is installed, because palette_event takes the window from this global
    // and not from the event.
    gObjectPaletteWindowRef = window;
    SetWindowTitleWithCFString(window, CFSTR("Object Palette"));
    const HISize smallest { 214, 124 }, largest { 450, 32000 };
    SetWindowResizeLimits(window, &smallest, &largest);
    static const EventTypeSpec kEvents[] = { { kEventClassWindow, kEventWindowClose },
        { kEventClassWindow, kEventWindowBoundsChanged } };
    InstallWindowEventHandler(window, palette_event, 2, kEvents, nullptr, nullptr);
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
    if (content)
        CreateObjectListView(window, content);
    ResizeObjectListView(window);
    return window;
}

void ToggleObjectPalette(const HIRect& anchor)
{
    WindowRef window = CreateObjectPaletteWindow();
    if (!window)
        return;
    if (IsWindowVisible(window)) {
        HideWindow(window);
        return;
    }
    HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    Rect structure {};
    GetWindowBounds(window, kWindowStructureRgn, &structure);
    // Centres the structure, frame included, on the anchor: an anchor at x 500, 40 wide, with a
    // structure 434 wide gives 520 - 217 = 303.
    const auto h = SInt16(std::trunc(anchor.origin.x + anchor.size.width * 0.5f - (structure.right - structure.left) / 2));
    const auto v = SInt16(std::trunc(anchor.origin.y + anchor.size.height));
    MoveWindowStructure(window, h, v);
    (void)ConstrainWindowToScreen(window, kWindowStructureRgn, kWindowConstrainMoveRegardlessOfFit, nullptr, nullptr); // a palette that cannot move stays where it hangs
    ResizeObjectListView(window);
    ShowWindow(window);
    SelectWindow(window);
    SetUserFocusWindow(window);
}

void BindObjectPaletteToToolbar()
{
    // The whole action set is read, changed in one member and written back, so actions bound by
    // others are kept.
    ToolbarClientActions actions = GetToolbarClientActions();
    actions.toggleObjectList = [](const HIRect* button) {
        HIRect anchor {};
        if (ToolbarButtonBoundsOnScreen(button, &anchor))
            ToggleObjectPalette(anchor);
    };
    SetToolbarClientActions(actions);
}

void lv::reset_object_palette_window()
{
    if (gObjectPaletteWindowRef)
        DisposeWindow(gObjectPaletteWindowRef);
    // Cleared so that the next create call makes a fresh window instead of answering the disposed
    // one.
    gObjectPaletteWindowRef = nullptr;
}
