// Node kinds, node flags and the in-memory node and head records of the working path.
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"

#include "paths/DistortionRec.h"
#include "paths/PathRecords.h"

constexpr UInt16 kPathNodeQDFlags = 0xF000; // the bits the integer copy carries

// Links are array indexes held in the records' 32-bit link fields: kPathListHead names
// the list head, kNoPathNode "none".
constexpr SInt32 kPathListHead = -1;
constexpr SInt32 kNoPathNode = -2;

// The head of the working list; node references are indexes.
struct PathNodeListHead {
    SInt32 prev = kPathListHead;
    SInt32 next = kPathListHead;
    UInt16 kind = 0;
    UInt16 stateFlags = 0;
    SInt32 currentNode = kNoPathNode;
    SInt32 handleNode = kNoPathNode;
    SInt32 oppositeHandleNode = kNoPathNode;
    Fixed handleLength = 0;
    SInt32 penNode = kNoPathNode;
    SInt32 subpathStartNode = kNoPathNode;
    MyFixedPoint referencePoint {};
    Handle loadedObject;
    DistortionRecF loadEnvelope {};
    MyFixedPoint anchorPoint {};
    MyFixedPoint penPoint {};
    MyFixedPoint inHandle {};
    MyFixedPoint outHandle {};
    SInt32 inHandleNode = -1;
    SInt32 outHandleNode = -1;
};

enum : UInt16 {
    kPathStateKeptBits = 0x01FF,
    kPathStateRangeSelected = 0x0200,
};

struct QDOutlineListHead {
    SInt32 prev = kPathListHead;
    SInt32 next = kPathListHead;
    SInt16 kind = 0;
    SInt16 v = 0;
    SInt16 h = 0;
    SInt32 subpathStartNode = kNoPathNode;
};
