// The object palette's list view, as the object model sees it.
//
// LV_STANDIN("palettes") FIXME: the least the object model needs; the palettes complete it.
#pragma once

#include "platform/core/MacTypes.h"

struct HIObjectList {
    // Set when the document's list changed in a way the view must rebuild from.
    Boolean needsRebuild = false;
};

// The list view while the object list window exists; null otherwise.
extern HIObjectList* gObjectListView;
