// Removing objects from the current document: the single-object primitive, deleting
// everything, the delete-by-flag passes (the purge of soft-deleted objects among them)
// and the special removals.
//
// A series is never left naming a disposed object: deleting a state empties its slot, and
// the last list object of a series takes the series' other states and record with it.
#pragma once

#include "model/ObjectKinds.h"

extern Boolean gPageSizeDummyExists;

namespace lv {
// Whether a list object other than `except` holds the series record `record`. The record
// is compared, never read: once no list object holds it, DeleteObject has freed it.
bool series_is_held(Handle record, ObjectRecHandle except = ObjectRecHandle());
}

// 0 when the list is empty, else 1.
SInt16 DeleteObject(ObjectRecHandle h);
void DeleteAllObjects();
void PurgeDeletedObjects();
void DeleteDirtyObjects();
void DeleteMarkedObjects();
void DeleteJustGrownObjects();
void DeleteUndoAppliesObjects();
void DeleteGroupMarkers();
void RemovePageSizeDummyObjects();
SInt16 DeleteTextObjectWithContainer(ObjectRecHandle text);
// Selects the text containers of selected texts and panels with their group markers.
void ExtendSelectionToTextContainers();
// The Clear command: the selection (with its text containers) is marked deleted and
// undoApplies, reversible through undo until the next undoable operation purges it.
void ClearSelectedObjects(Boolean toMover);
