#include "palettes/ObjectPaletteWindow.h"

#include "palettes/PaletteRedraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "views/ObjectListView.h"

WindowRef gObjectPaletteWindowRef = nullptr;

namespace {

OSStatus hide_on_close(EventHandlerCallRef, EventRef, void*)
{
    HideWindow(gObjectPaletteWindowRef);
    return noErr;
}

}

WindowRef CreateObjectPaletteWindow()
{
    if (gObjectPaletteWindowRef)
        return gObjectPaletteWindowRef;
    // The content is 434 by 418 with its top-left at (100, 142) on the screen.
    Rect bounds { 142, 100, 142 + 418, 100 + 434 };
    WindowRef window = nullptr;
    if (CreateNewWindow(kFloatingWindowClass,
            kWindowCompositingAttribute | kWindowStandardHandlerAttribute | kWindowCloseBoxAttribute
                | kWindowResizableAttribute,
            &bounds, &window)
            != noErr
        || !window)
        return nullptr;
    gObjectPaletteWindowRef = window;
    SetWindowTitleWithCFString(window, CFSTR("Object Palette"));
    static const EventTypeSpec kClose[] = { { kEventClassWindow, kEventWindowClose } };
    InstallWindowEventHandler(window, hide_on_close, 1, kClose, nullptr, nullptr);
    HIViewRef content = nullptr;
    HIViewRef pane = nullptr;
    if (HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content) == noErr && content
        && HIObjectCreate(kHIViewClassID, nullptr, &pane) == noErr && pane) {
        HIViewAddSubview(content, pane);
        HIViewSetVisible(pane, true);
        (void)CreateObjectListView(window, pane); // without its list the window shows empty
        ResizeObjectListView(window);
    }
    return window;
}

void ToggleObjectPaletteWindow()
{
    if (gObjectPaletteWindowRef && IsWindowVisible(gObjectPaletteWindowRef)) {
        HideWindow(gObjectPaletteWindowRef);
        return;
    }
    WindowRef window = CreateObjectPaletteWindow();
    if (!window)
        return;
    ResizeObjectListView(window);
    SendControlRedrawEvent(false);
    ShowWindow(window);
    BringToFront(window);
}

void lv::reset_object_palette_window()
{
    if (gObjectPaletteWindowRef)
        DisposeWindow(gObjectPaletteWindowRef);
    gObjectPaletteWindowRef = nullptr;
}
