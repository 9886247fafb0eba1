// The canvas tools' own state beyond the tool selection (foundation/ToolSelection.h holds
// the tool numbers and which tool is chosen): the pen tool's undo and the save area of
// the current shape and text settings.
#pragma once

#include "foundation/ToolSelection.h"
#include "platform/core/MacTypes.h"

struct UndoRecord;
struct ObjectRec;
template<typename T> class TypedHandle;

// Restores the object's path edit from the record (the pen tool's undo).
void RestorePathEditFromUndo(TypedHandle<ObjectRec> h, const UndoRecord* record);

// Copies the current shape and text settings into a save area, and back.
void SaveCurrentObjectSettings();
void RestoreCurrentObjectSettings();
