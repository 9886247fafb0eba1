// Per-object undo copies of the styled objects, and the bounds of the selected groups.
#pragma once

#include "model/ObjectRecords.h"

// Frees the saved shapes and paths of every text or panel object (walking from the last).
void DiscardObjectUndoHandles();
// Saves a copy of the object's document-space shape (docShape) into its undoHandle.
void SaveObjectShapeForUndo(ObjectRecHandle h);
// The union of the styled members of every selected group becomes its markers' bounds.
void UnionOfSelectedPaths();
