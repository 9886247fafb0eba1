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

// The drag in progress carries a flavour every item has.
extern UInt8 gDragAcceptable;
extern UInt8 gDragHiliteShown;
// The dragged items' bounds at the last two positions (window coordinates), for the
// ruler marks that follow a drag.
extern Rect gDragRect;
extern Rect gPreviousDragRect;
// The window whose selection is being dragged out (set by the tools' drag-out).
extern WindowRef gDragSourceWindow;

// Where the last drop of the program's own objects landed; valid while
// gDropInDocumentWindow is set.
extern UInt8 gDropInDocumentWindow;
extern WindowRef gDropTargetWindow;
extern Point gDropPointLocal;   // window-local less the page view's scroll values
extern Point gDropPointGlobal;
extern Rect gDropItemBounds;    // global
