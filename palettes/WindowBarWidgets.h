// The small dots at the top of the palettes that take the place of title-bar buttons: the
// menu widget (a grey dot at the right that pops up the window's menu: the style
// workshop, the colour popup and the star palette), the mini menu widget (a smaller one
// for the object palette and the style library popup) and, in WindowCloseWidget.h, the
// close widget. The window system draws the title bar on this platform, so the dots sit
// at the top of the window's content, where the title bar's corner would be.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"

// The part a widget answers for a hit inside it.
constexpr ControlPartCode kWindowWidgetPart = 127;
constexpr OSType kWindowWidgetSignature = FOUR_CHAR_CODE("wind");
constexpr SInt32 kWindowBarMenuWidgetID = 1010;
constexpr SInt32 kWindowBarMiniMenuWidgetID = 1111;
// The menus the widgets carry: the workshop's (slot 8 of gPopupMenus), the colour
// popup's (slot 11) and the star palette's (slot 15).
constexpr MenuID kWorkshopWidgetMenuID = 153;
constexpr MenuID kColorPopupWidgetMenuID = 143;
constexpr MenuID kStarPaletteWidgetMenuID = 163;
constexpr int kWorkshopWidgetMenuSlot = 8;
constexpr int kColorPopupWidgetMenuSlot = 11;
constexpr int kStarPaletteWidgetMenuSlot = 15;

// The instance record of a menu widget.
struct WindowBarWidgetData {
    HIViewRef view;
    EventHandlerRef windowHandler;  // the owning window's bounds handler; null when none
    MenuRef menu;                   // not owned
};

// Each adds its widget with the menu to the window; nothing happens when the view cannot
// be made. The widget found by its control ID, or null.
HIViewRef CreateWindowBarMenuWidget(WindowRef window, MenuRef menu);
HIViewRef CreateWindowBarMiniMenuWidget(WindowRef window, MenuRef menu);

// The widget's frame in its window (x from the window's structure width).
HIRect WindowBarMenuWidgetFrame(WindowRef window, bool mini);

// Carries out item `item` of the menu a menu widget popped up over `window`: the
// workshop's render levels, line options and "add style to the library", the colour
// popup's beeps; any other menu does nothing.
void HandleWindowBarMenuChoice(MenuRef menu, MenuItemIndex item, WindowRef window);

namespace lv {

// What the three widget classes share.
// The picture of a widget by name, stretched over the view's bounds; nothing when the
// image is missing.
void draw_widget_image(CGContextRef context, HIViewRef view, const char* name);
// Moves a bounds handler from the old owning window to the view's new one (on the view's
// owning-window changed event); *handler is null when the view has no window.
void follow_owning_window(EventRef event, EventHandlerUPP boundsHandler, void* userData, EventHandlerRef* handler);
// A window without the standard handler passes a mouse-down on the widget to it.
void install_widget_mouse_handler(WindowRef window, HIViewRef widget);
// True when the bounds change carried a new size.
bool bounds_size_changed(EventRef event);
// The hit test of a widget whose frame is `frame`: part 127 inside it.
OSStatus widget_hit_test(EventRef event, HIViewRef view, const HIRect& frame);

}
