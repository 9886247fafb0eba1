// The drag in progress over the program's windows and where the last drop of the
// program's own objects landed: the drop handlers (shell/events/DragAndDrop.h) write it,
// the tools and palettes that start a drag read it once the drag returns. Also the two
// questions the drag handlers and the palettes ask of a drag's items.
#pragma once

#include "platform/toolbox/Drag.h"
#include "platform/toolbox/MacWindows.h"

namespace lv {
// Whether every item of the drag offers the flavour (false for a drag without items).
bool all_drag_items_have(DragRef drag, FlavorType flavor);
// Whether the item offers the flavour.
bool drag_item_has(DragRef drag, DragItemRef item, FlavorType flavor);
}

// The drag in progress and the last drop, as one record with one reset
// (lv::reset_drag_and_drop); the program's names are references to its fields.
struct DragState {
    UInt8 acceptable {};
    UInt8 hiliteShown {};
    Rect dragRect {};
    Rect previousDragRect {};
    WindowRef sourceWindow {};
    UInt8 dropInDocumentWindow {};
    WindowRef dropTargetWindow {};
    Point dropPointLocal {};
    Point dropPointGlobal {};
    Rect dropItemBounds {};
};
extern DragState gDragState;

// The drag in progress carries a flavour every item has.
inline UInt8& gDragAcceptable = gDragState.acceptable;
inline UInt8& gDragHiliteShown = gDragState.hiliteShown;
// The dragged items' bounds at the last two positions (window coordinates), for the
// ruler marks that follow a drag.
inline Rect& gDragRect = gDragState.dragRect;
inline Rect& gPreviousDragRect = gDragState.previousDragRect;
// The window whose selection is being dragged out (set by the tools' drag-out).
inline WindowRef& gDragSourceWindow = gDragState.sourceWindow;

// Where the last drop of the program's own objects landed; valid while
// gDropInDocumentWindow is set.
inline UInt8& gDropInDocumentWindow = gDragState.dropInDocumentWindow;
inline WindowRef& gDropTargetWindow = gDragState.dropTargetWindow;
inline Point& gDropPointLocal = gDragState.dropPointLocal;   // window-local less the page view's scroll values
inline Point& gDropPointGlobal = gDragState.dropPointGlobal;
inline Rect& gDropItemBounds = gDragState.dropItemBounds;    // global
