// Points of a document window and of its page. Page points are the page view's: relative
// to the page's top-left at the current zoom, the space the objects' rect and
// totalImageRect live in. Taking scroll, rulers and zoom off is the page view's work; it
// installs it in `lv::window_to_page_call`.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/toolbox/MacWindows.h"

struct WindowControlBlock;

namespace lv {

// The page point under a window-local point of the document window; the point as it
// stands while no page view is installed.
Point window_to_page(WindowControlBlock* block, Point local);
// The window-local point of a global point: the window's content origin taken off.
Point global_to_window(WindowRef window, Point global);

extern UpwardCall<Point(WindowControlBlock* block, Point local)> window_to_page_call;

}
