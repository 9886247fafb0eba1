// Whole-document undo through two snapshot slots in the contents-file format. Preparing
// an undo writes the document into the next slot; undoing saves the current document
// into the other slot and reads the prepared one back, so undo and redo alternate.
//
// The slots live in the program's private temporary folder (mode 0700, one per process),
// never under fixed names in a shared folder. A failed read leaves the document as it
// was: the snapshot is read into an empty list and the objects are swapped only after
// the read succeeded.
#pragma once

#include "platform/core/MacTypes.h"

// Writes the next slot (PrepareSnapshotUndo); 0 or the write's status.
OSErr SaveUndoSnapshot();
// Saves the document into the other slot and restores the prepared one
// (PerformSnapshotUndo); 0 when nothing was prepared, else the status.
OSErr RestoreUndoSnapshot();

namespace lv {
// Forgets both slots (tests; closing the last document).
void reset_undo_snapshots();
}
