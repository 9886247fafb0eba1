// The style library browser as the Cocoa layer's start-up reaches it.
//
// LV_STANDIN("panels") FIXME: the least the Cocoa layer's start-up needs; the style browser completes its window, grid and commands.
#pragma once

#include "platform/toolbox/MacWindows.h"

class ZQStyleBrowser {
public:
    // The one browser, made on first use.
    static ZQStyleBrowser* sharedStyleBrowser();
    // The browser's floating window; none until the browser has its window.
    WindowRef window() const { return nullptr; }
};
