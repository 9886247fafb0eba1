// What every tracking loop of the canvas tools shares: the mouse step with the loops'
// time-out, the conversions between window-local points and page points, and the flipped
// overlay drawing of rubber bands.
//
// Page points are the page view's: relative to the page's top-left at the current zoom,
// the space the objects' rect and totalImageRect live in, so that a dragged object stays
// under the mouse at every zoom. Keeping the anchor of a drag in page points lets it
// follow the page when auto-scroll moves it.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "model/WindowControlBlock.h"
#include "render/page/WindowPagePoints.h"

namespace lv {

// One pass of a loop: the next mouse (window-local) and result. A time-out with the
// button already up (its release consumed elsewhere) reads as mouse-up, so that no loop
// outlives the button.
MouseTrackingResult next_tracking_step(WindowRef window, Point* mouse);

// True for the results that end a loop: mouse-up, cancel, and a move without the button.
inline bool ends_tracking(MouseTrackingResult r)
{
    return r == kMouseTrackingMouseUp || r == kMouseTrackingUserCancelled || r == kMouseTrackingMouseMoved;
}

// What one pass of a drag loop does next.
enum class DragStep {
    End,  // mouse-up, cancel or a move without the button: the loop is over
    Wait, // a report that changes nothing (a key, a second press): wait again
    Step, // the mouse was dragged or the wait timed out: redraw for the mouse
    Left, // the button is held outside `area` (see below): nothing scrolled
};

// The pass every drag loop shares: the next mouse (window-local), the auto-scroll kept
// going from it when `inner` is given, and what to do with it. `result`, when given,
// receives the tracking result (a loop that tells cancel from mouse-up reads it). With
// `area`, a held mouse outside it is reported as Left before any auto-scroll (a loop that
// hands the drag on when it leaves the window).
DragStep next_drag_step(WindowRef window, Point* mouse, const Rect* inner, MouseTrackingResult* result = nullptr,
    const Rect* area = nullptr);

// Runs a drag loop: `step` is called for every pass that should redraw for the mouse,
// until the mouse is let go (or the drag cancelled).
template<typename Step>
void track_drag(WindowRef window, Point* mouse, const Rect* inner, Step&& step)
{
    for (;;) {
        const DragStep next = next_drag_step(window, mouse, inner);
        if (next == DragStep::End)
            return;
        if (next == DragStep::Step)
            step();
    }
}

// The end of a drag drawn in the per-document overlay: the auto-scroll stops, the overlay
// goes when the drag made it (else only the drag's feedback leaves it), the arrow again.
void end_overlay_drag(WindowRef window, WindowControlBlock* block, bool created);

// Leaves a loop's final rectangle on its mouse event ('zqNS'), for the page view's
// handler that reads it after the click.
void put_feedback_rect(EventRef event, const Rect& r);

Point page_to_window(WindowControlBlock* block, Point page);
Rect page_rect_to_window(WindowControlBlock* block, Rect page);

// The rectangle spanned by two points (either corner first).
Rect rect_from_points(Point a, Point b);

// The rubber band: filled 0.0, 0.45, 0.95 at half alpha, stroked 0.4, 0.0, 1.0 at 1.5.
void draw_rubber_band(CGContextRef context, Rect r, bool fill);

// The live feedback of the object drag and the resize: the page is drawn again with the
// objects where the drag has put them, under the overlay.
void redraw_page_now(WindowControlBlock* block);
// The same for a change that stays inside two page rectangles (what moved, before and
// after): only their area of the window is drawn again.
void redraw_page_area(WindowControlBlock* block, const Rect& before, const Rect& after);

// Overlay pixels changed: the window composes them over its content.
void show_overlay(WindowRef window, CGContextRef context);
void clear_overlay(WindowRef window, CGContextRef context);

// Makes the working path a new path object (NewPathObject) and says whether it did. An
// open path (`stroked`) gets the style of a stroke: its outline, inline and fills follow
// the line instead of filling it; a closed one keeps the library style as it is.
bool new_path_object(bool stroked);

}
