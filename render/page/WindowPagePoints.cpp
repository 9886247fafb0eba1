/*
 * Takes points from global to window-local coordinates by arithmetic, and from there to the page
 * through an installed routine.
 */
#include "render/page/WindowPagePoints.h"

lv::UpwardCall<Point(WindowControlBlock*, Point)> lv::window_to_page_call;

namespace lv {

Point window_to_page(WindowControlBlock* block, Point local)
{
    if (!window_to_page_call.routine())
        return local;
    return window_to_page_call(block, local);
}

Point global_to_window(WindowRef window, Point global)
{
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // With the content's left edge at 200, a global h of 260 becomes 60.
    return { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

}
