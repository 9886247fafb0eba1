// What a click in the page view does with the mover (the arrow): resize the selection by a
// handle, pick and drag objects, or rubber-band a marquee; and the clicks of the rotate
// tools and the Control-click object menu. The loops themselves are the canvas tools';
// these decide which one runs and what the click leaves selected.
//
// Points are window-local (the page view's content), as the mouse comes in.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"
#include "model/WindowControlBlock.h"

// The click in page coordinates (window point less the page offset).
extern Point gClickPointInPage;

// The whole selection: a handle of the selection's bounds resizes it; a click on a
// selected object drags the selection. False when neither applies (no objects, nothing
// selected under the click), and the object-by-object half runs next. *moreClicks says
// whether a further mouse-down was waiting when the click ended.
Boolean TrackMoverHandleClick(WindowRef window, EventRef event, Point local, WindowControlBlock* block,
    Boolean* moreClicks);
// One object at a time: a handle of a selected object resizes it; an unselected object is
// selected (added with Shift) and dragged; a guide is dragged; anything else starts a
// marquee. True when something changed.
Boolean TrackMoverClick(WindowRef window, EventRef event, Point local, WindowControlBlock* block, Boolean* moreClicks);


namespace lv {
// The selection of the source document dropped on the target's window at a global point:
// a copy of it lands in the target with the point at which it was grabbed (the source's
// page point) under the drop, sizes and offsets scaled from the source's zoom to the
// target's. The desktop's clipboard and the undo of either document before the drop stay
// as they were; one undo in the target takes the copy away.
void copy_selection_to_window(WindowControlBlock* source, WindowControlBlock* target, Point grab, Point dropGlobal);
}
