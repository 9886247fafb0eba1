// The object palette's list view: one row for each object of the document it shows.
//
// LV_STANDIN("palettes") FIXME: the object palette window is not built yet; the record and
// its refresh are the list's, the view that draws the rows comes with the palette.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"

struct WindowControlBlock;

struct HIObjectList {
    // The document the rows show.
    WindowControlBlock* document = nullptr;
    HIViewRef view = nullptr;
    // Set when the rows must be rebuilt from the document's list before the next drawing.
    Boolean needsRebuild = false;
    float scrollV = 0;
    float rowHeight = 54;
    UInt32 rowCount = 0;
    // Height of the visible part of the list.
    float viewHeight = 0;
};

// The list view while the object list window exists; null otherwise.
extern HIObjectList* gObjectListView;
