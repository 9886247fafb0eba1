// What the object palette keeps of its list between refreshes: the document the rows
// show, and a stale flag that a change of the document's list sets so that the next
// redraw counts the rows again. The rows themselves are the list view's
// (views/lists/ObjectListView.h); the palette window owns this record while it exists.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"

struct WindowControlBlock;

struct HIObjectList {
    // The document the rows show.
    WindowControlBlock* document = nullptr;
    HIViewRef view = nullptr;
    // Set when the rows must be counted again from the document's list before the next
    // drawing.
    Boolean needsRebuild = false;
    float scrollV = 0;
    float rowHeight = 54;
    // The document's drawable objects and the template's row.
    UInt32 rowCount = 0;
    // Height of the visible part of the list.
    float viewHeight = 0;
};

// The palette's record while the object palette exists; null otherwise.
extern HIObjectList* gObjectListView;
