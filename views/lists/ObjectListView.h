// The object palette's list: one row per drawable object of the current document in
// z-order, then a last row for the document template. A row shows the selection box, the
// eye and lock, the edit badge, a preview, the link to the row above, the name and the
// opacity with its popup slider icon. The list measures, draws and hands clicks over: what
// a click does is the object palette's (through its client routines), and a press on the
// opacity icon drags the opacity live (TrackObjectOpacityButton).
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "views/lists/ObjectListRecord.h"

// What the object palette does with the list's clicks.
struct ObjectListClient {
    // Sets the record's hitColumn (and selection, row drags) for the click; answers true
    // when it handled it, with the palette's new row selection in `out`.
    Boolean (*click)(ObjectListData* list, EventRef event, SInt16 current, SInt16* out) = nullptr;
    // Whether rows are being dragged (the drop line shows at dropIndex).
    Boolean (*rowDragActive)() = nullptr;
};
void SetObjectListClient(const ObjectListClient& client);

extern HIObjectClassRef gObjectListClass;
// The palette's current row selection value, as its click routine last gave it.
extern SInt16 gObjectListRowSelection;

// The list in its scroll view, added to `parent` with the parent's bounds; null (reported
// as " CreateListView failed") when it cannot be made.
HIViewRef CreateObjectListView(WindowRef window, HIViewRef parent);
OSStatus CreateObjectListScrollView(HIViewRef* outView);
// Follows the document: the row count, the pane and the list's frame in the window.
void ResizeObjectListView(WindowRef window);
CFStringRef RegisterObjectListClass();
OSStatus ObjectListFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus ObjectListEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus ObjectListCommandHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus DrawObjectList(CGContextRef context, const HIRect* bounds, ObjectListData* data);

// Row geometry: the column of a point at x (from the view's left edge) in a row, as the
// palette's click routine reads it: 0 selection box, 1 eye, 2 lock, 3 edit, 4 preview,
// 5 name, 6 the opacity slider icon (given the icon's position in the row).
UInt32 ObjectListColumnAt(float x, float y, float sliderIconX, float sliderIconY);

namespace lv {
void reset_object_list_view();
}
