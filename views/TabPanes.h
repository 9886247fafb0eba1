// Tab pane switching for windows built from control resources: the tab control
// {'tabs', 128} and its panes {'tabs', id} are found by control id, and only the pane of
// the selected tab is shown and enabled.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

// The pane count, then the pane ids in tab order; tab value n selects the n-th pane.
extern SInt32 gTabPaneIDs[4];
// The tab value last acted on; 1 at start.
extern SInt32 gLastTabValue;

// Installs the hit handler on the window's tab control and shows its selected pane.
void InstallTabPaneSwitching(WindowRef window);
OSStatus TabControlHitHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
// Hides every other pane first, then shows and enables the selected one; a value outside
// the tabs leaves every pane hidden and disabled.
void ShowSelectedTabPane(ControlRef tabControl);

namespace lv {
void reset_tab_panes();
}
