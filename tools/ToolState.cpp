/*
 * Holds the current tool numbers, and passes path undo on only for objects with customPathHandle.
 */
#include "tools/ToolState.h"

SInt32 gCurrentTool = kMoverTool;
SInt32 gEffectiveTool = kMoverTool;

#include "model/Undo.h"

void RestorePathEditFromUndo(TypedHandle<ObjectRec> h, const UndoRecord* record)
{
    if (h && *h && (*h)->customPathHandle)
        RestorePathObjectFromUndo(h, record);
}
