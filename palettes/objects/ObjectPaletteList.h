// What the user does in the object palette's list: a row's zones select, hide, lock or
// style its object (or, on the template row, the template); a press on the name and
// dragged up or down moves the selected objects to another place in the document's
// stacking order, scrolling the list while the pointer is above or below it; the opacity
// box opens the opacity slider; text, artwork and pictures dropped from elsewhere are
// taken in (text only beeps). Hiding, locking, moving and renaming are undoable and
// mark the document changed; selecting is not a change of the document.
#pragma once

#include "model/ObjectKinds.h"
#include "palettes/objects/ObjectPaletteState.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/MacWindows.h"
#include "views/lists/ObjectListRecord.h"

// The hit zones of a row, by the click's x in the window: selection, visibility, lock,
// thumbnail, name, name and opacity box; 6 marks a click that opened the opacity popup.
enum : UInt32 {
    kObjectSelectColumn = 0,
    kObjectVisibilityColumn = 1,
    kObjectLockColumn = 2,
    kObjectThumbnailColumn = 3,
    kObjectNameColumn = 4,
    kObjectNameOpacityColumn = 5,
    kObjectOpacityPopupColumn = 6,
};
UInt32 ObjectListZoneAt(float windowX);

inline EventLoopTimerRef& gObjectListScrollTimer = gObjectPalette.scrollTimer;
inline UInt8& gObjectPaletteDragAccepted = gObjectPalette.dragAccepted;
inline UInt8& gObjectPaletteHiliteShown = gObjectPalette.hiliteShown;
inline UInt8& gObjectPaletteDragging = gObjectPalette.dragging;
inline SInt32& gAutoscrollStep = gObjectPalette.autoscrollStep;

// The list view's client routines: its clicks come to ObjectListMouseDown.
void BindObjectListClient();
// The opacity slider reads and stores the opacity of the row's object (or the template's).
void BindObjectOpacityButton(ControlRef button);

// A mouse-down in row `row` of the list; true when the palette took the click, with the
// final row in *outRow.
Boolean ObjectListMouseDown(ObjectListData* list, EventRef event, SInt16 row, SInt16* outRow);
// The zone actions for a point in the list view's coordinates (act), or only the
// recording of the row under it.
void ObjectRowClick(ObjectListData* list, HIPoint where, Boolean act);
// Opens (or, when it is open, closes) the opacity popup for a click in the current row's
// opacity box; false for a point outside the box.
Boolean OpenRowOpacityPopup(ObjectListData* list, HIPoint where, ObjectRecHandle object);
// Copies the selection, hidden, locked and saved-selection flags to the objects that
// form one unit with `object` (a contained text's container and group markers).
void SyncContainerPartnerFlags(ObjectRecHandle object);

void SetObjectListAutoScroll(WindowRef window, Boolean on);
void ObjectListAutoScrollTimer(EventLoopTimerRef timer, void* data);

// The row in front of which the rows dragged from `draggedRow` are dropped when the
// dragged row's centre is at `centre` (the list view's coordinates): the row ends where
// it was let go, for the list's scroll and row height. The template's row (the last)
// stands for the end of the list.
UInt32 ObjectListDropRow(const ObjectListData* list, UInt32 draggedRow, float centre);
// Moves the selected objects in front of the object of `dropRow` (after the last object
// for the template row), as one step of undo.
void DropSelectedObjectsAtRow(UInt32 dropRow);

OSErr ObjectPaletteDragTracking(DragTrackingMessage message, WindowRef window, void* refCon, DragRef drag);
OSErr ObjectPaletteDragReceive(WindowRef window, void* refCon, DragRef drag);
void InstallObjectPaletteDragHandlers(WindowRef window);
void RemoveObjectPaletteDragHandlers(WindowRef window);

namespace lv {
void reset_object_palette_list();
}
