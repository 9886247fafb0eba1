// The element tabs of the workshop's main and shadow pages: three tabs (fill, inline,
// outline) whose faces show the element's name and a swatch of its fill. The tab value
// is 1-3; choosing a tab calls the page's chooser with the element (0-2).
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

using ElementTabChooser = void (*)(SInt32 page, SInt32 element);

// Makes the tabs at `frame` in the parent; `content` receives the rectangle, in the tabs'
// own coordinates, that the element panes fill.
ControlRef MakeElementTabs(WindowRef window, HIViewRef parent, const Rect& frame, SInt32 page, ElementTabChooser chooser,
    Rect* content);
// The tab (1-3) under a point in the tabs' coordinates; 0 for none.
SInt32 ElementTabAt(ControlRef tabs, Point local);

// The look every tab strip of the workshop shares, in the tabs' coordinates: the pane
// framed below a strip `stripHeight` high, and one tab's face, the chosen one lighter and
// open into the pane. The face leaves grey 0.6 as the stroke colour.
void DrawWorkshopTabPane(CGContextRef context, const HIRect& bounds, SInt16 stripHeight);
void DrawWorkshopTabFace(CGContextRef context, const Rect& tab, bool chosen, SInt16 stripHeight);

namespace lv {
// Forgets every tab control (their window is gone).
void forget_element_tabs();
}
