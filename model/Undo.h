// One level of undo per document, kept in its window record. An editing operation calls
// PrepareUndo with its code before it changes anything; PerformUndo takes it back and
// records the opposite code, so undo and redo alternate on one record.
//
// Move, resize, rotate and align are undone on the objects the operation changed (marked
// with undoApplies when it was prepared), whatever is selected at the time of the undo.
#pragma once

#include "model/UndoRecord.h"

enum : UInt16 {
    kUndoMove = 0,
    kRedoMove = 1,
    kUndoResize = 2,
    kRedoResize = 3,
    kUndoClear = 4,
    kRedoClear = 5,
    kUndoShape = 6,
    kRedoShape = 7,
    kUndoPathEdit = 8,
    kRedoPathEdit = 9,
    kUndoPenTool = 10,
    kRedoPenTool = 11,
    kUndoRotate = 12,
    kRedoRotate = 13,
    kUndoAlign = 14,
    kRedoAlign = 15,
    // A whole-document snapshot: 19 undoes it, 20 redoes it. Both restore the other slot.
    kUndoSnapshot = 19,
    kRedoSnapshot = 20,
    kUndoNone = 21,
    // A paste is undone by deleting the pasted objects (marked undoApplies) and redone by
    // bringing them back.
    kUndoPaste = 22,
    kRedoPaste = 23,
};

// The current document's record, or null without a current document.
UndoRecord* CurrentUndoRecord();
void PrepareUndo(UInt16 operation, SInt32 horAlignCode, SInt32 vertAlignCode, UInt8 doAllObjects);
void PerformUndo();
void ResetUndo();
void RestoreObjectFromUndo(ObjectRecHandle h, const UndoRecord* record);
void RestorePathObjectFromUndo(ObjectRecHandle h, const UndoRecord* record);
void RestoreObjectShapeFromUndo(ObjectRecHandle h, DistortionRec shape);
void RevertSelectionRotation(float degrees);
