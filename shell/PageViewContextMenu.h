// The page view's contextual menu: a Control-click in the page offers the Edit menu's
// commands for the selection at the click.
// LV_STANDIN("shell") FIXME: the least the canvas tools need; the page view completes its own contextual menu and the ruler-guide handling of a click in an empty document.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/WindowControlBlock.h"

// With objects in the document: shows the menu at the click (window-local), performs the
// chosen command and answers false, so that the click goes on; `chosen` receives the menu
// result (0 when the menu was left without a choice). With none: answers whether the
// click was taken, and shows nothing.
Boolean ShowPageViewContextMenu(WindowRef window, EventRef event, WindowControlBlock* block, Point click,
    SInt32* chosen = nullptr);
