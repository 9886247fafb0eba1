// The one-level undo record of a document (1174 bytes), kept in its window record.
#pragma once

#include "model/ObjectRecords.h"
#include "paths/PathTypes.h"
#include "styles/StyleTypes.h"

#include <cstddef>

constexpr UInt32 kUndoRecordSize = 1174;
constexpr SInt16 kUndoNothing = 21;

#pragma pack(push, 2)

// The undo record's copy of an object record: its 212 bytes as plain data, so that the
// window record holding it stays a block of bytes (a live record's list links count
// their writes; this copy is never linked).
struct UndoObjectRec {
    UInt16 word0;
    UInt16 word2;
    UInt16 word4;
    Rect rect;
    Rect actualRect;
    UInt8 bytes22[18];
    Rect totalImageRect;
    UInt8 bytes48[kObjectRecSize - 48];
};

struct UndoRecord {
    UInt8 undoIsValid;
    UInt8 pad1;
    DistortionRec undoShape;    // saved shape of the active object (operations 6-11)
    UndoObjectRec undoObjectRec; // only `rect` and `totalImageRect` are used
    StyleRecord undoStyle;      // only its extraStyleInfo is used
    Handle dataHandle;          // not used by the undo operations
    SInt16 operation;           // 21 = nothing to undo
    Point offset;
    Rect startRect;
    Rect endRect;
    Point centerPt;
    Float32 degreesRotation;
    SInt16 viewPercent;
    SInt32 horAlignCode;
    SInt32 vertAlignCode;
    UInt8 doAllObjects;
    UInt8 pad1169;
    Handle nextUndoRecord;      // not used
};

#pragma pack(pop)

static_assert(sizeof(UndoObjectRec) == kObjectRecSize);
static_assert(offsetof(UndoObjectRec, rect) == offsetof(ObjectRec, rect));
static_assert(offsetof(UndoObjectRec, actualRect) == offsetof(ObjectRec, actualRect));
static_assert(offsetof(UndoObjectRec, totalImageRect) == offsetof(ObjectRec, totalImageRect));
static_assert(sizeof(UndoRecord) == kUndoRecordSize);
static_assert(offsetof(UndoRecord, undoShape) == 2);
static_assert(offsetof(UndoRecord, undoObjectRec) == 100);
static_assert(offsetof(UndoRecord, undoStyle) == 312);
static_assert(offsetof(UndoRecord, dataHandle) == 1124);
static_assert(offsetof(UndoRecord, operation) == 1128);
static_assert(offsetof(UndoRecord, degreesRotation) == 1154);
static_assert(offsetof(UndoRecord, doAllObjects) == 1168);
static_assert(offsetof(UndoRecord, nextUndoRecord) == 1170);
