// The close widget of the floating shape palettes and the opacity popup: a blue dot near
// the left of the title area that hides the window (or closes it, when it is a drawer)
// together with the other popups.
#pragma once

#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

constexpr SInt32 kWindowCloseWidgetID = 1000;

// The instance record of a close widget.
struct CustomWindowWidgetData {
    HIViewRef view;
    EventHandlerRef boundsHandler;  // on the owning window; null when none
};

// Adds the widget to the window; null when the view cannot be made.
HIViewRef CreateCustomWindowWidget(WindowRef window);
// The widget's rectangle in the window: (4, 4, 22, 22) when the window shows no title
// text of its own, else 18 x 18 just right of the title text; false when the title
// leaves no room for it at the right.
Boolean GetWindowWidgetRect(WindowRef window, Rect* outRect);

OSStatus CustomWindowWidgetConstruct(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus CustomWindowWidgetHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus CustomWindowWidgetBoundsHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
