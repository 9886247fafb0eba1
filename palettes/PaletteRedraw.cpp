/*
 * Brings the object list's row count, scroll position and document up to date, then asks its view
 * to redraw. A deferred request only sets a flag and leaves the rest for later. The two objects at
 * the end hand these functions to the lv hooks.
 */
#include "palettes/PaletteRedraw.h"

#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "views/HIObjectList.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "platform/toolbox/CarbonEvents.h"

namespace {

void redraw_object_list(Boolean deferred)
{
    HIObjectList* list = gObjectListView;
    if (!list)
        return;
    if (deferred) {
        list->needsRebuild = true;
        return;
    }
    if (list->view) {
        // The list view keeps its own scroll within its rows as their count changes.
        UpdateObjectListRowCount();
        HIRect bounds {};
        HIViewGetBounds(list->view, &bounds);
        list->viewHeight = float(bounds.size.height);
    } else {
        // A negative count is raised to 0 before the unsigned conversion, which would otherwise
        // wrap to a huge row count.
        list->rowCount = UInt32(std::max<SInt32>(CountLiveDrawableObjects(), 0)) + 1;
    }
    const float total = float(list->rowCount) * list->rowHeight;
    // Ten rows of 20 in a view of 150 scrolled to 80 pull back to 50; a list shorter than the view
    // would go negative and is set to 0.
    if (total < list->viewHeight + list->scrollV)
        list->scrollV = total - list->viewHeight;
    if (list->scrollV < 0)
        list->scrollV = 0;
    if (list->view) {
        EventRef event = nullptr;
        if (CreateEvent(nullptr, kEventClassScrollable, kEventScrollableInfoChanged, GetCurrentEventTime(),
                kEventAttributeUserEvent, &event)
            == noErr) {
            (void)SendEventToEventTarget(event, GetControlEventTarget(list->view)); // the list draws either way
            ReleaseEvent(event);
        }
        HIViewSetNeedsDisplay(list->view, true);
    }
    list->document = gCurDocControlBlock;
    list->needsRebuild = false;
}

bool object_list_is_open() { return gObjectListView != nullptr; }

}

const lv::InstallUpwardCall g_install_redraw_object_list(lv::redraw_object_list, redraw_object_list);
const lv::InstallUpwardCall g_install_object_list_is_open(lv::object_list_is_open, object_list_is_open);
