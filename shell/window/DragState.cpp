/*
 * Holds the one drag record and answers flavour questions by asking the Drag Manager for an item's
 * flavour flags, where noErr means the flavour is present.
 */
#include "shell/window/DragState.h"

DragState gDragState;

bool lv::all_drag_items_have(DragRef drag, FlavorType flavor)
{
    UInt16 count = 0;
    if (CountDragItems(drag, &count) != noErr || count == 0)
        return false;
    // Drag items are numbered from 1.
    for (UInt16 i = 1; i <= count; ++i) {
        DragItemRef item = 0;
        FlavorFlags flags = 0;
        if (GetDragItemReferenceNumber(drag, i, &item) != noErr || GetFlavorFlags(drag, item, flavor, &flags) != noErr)
            return false;
    }
    return true;
}

bool lv::drag_item_has(DragRef drag, DragItemRef item, FlavorType flavor)
{
    FlavorFlags flags = 0;
    return GetFlavorFlags(drag, item, flavor, &flags) == noErr;
}
