// Path nodes and stored object paths. A PathNode is an entry of the path engine's node
// array (the PathNodeList); a CustomPathRecord is an object's stored path (a header of
// 70 bytes, then 12 bytes per node), written into documents unchanged.
#pragma once

#include "foundation/geometry/FixedTypes.h"
#include "platform/core/MacTypes.h"

#include <cstddef>

enum : UInt16 {
    kPathMove = 1,
    kPathLine = 2,
    kPathCurveEnd = 3,
    kPathControl1 = 4,
    kPathControl2 = 5,
    kPathClose = 6,
};

// Node flags (the same bits in PathNode, QDOutlineNode and the stored node).
enum : UInt16 {
    kPathNodeSmooth = 0x8000,
    kPathNodePenBit = 0x4000,
    kPathNodeSelected = 0x2000,
    kPathNodeFocused = 0x1000,
    kPathNodeMark = 0x0800,
    kPathNodeStoredFlags = 0xF800, // the bits a stored node keeps; the rest are written as 0
};

constexpr UInt16 kCustomPathVersion = 2000;
constexpr UInt16 kCustomPathVersionMask = 0x0FFF;
constexpr UInt32 kCustomPathHeaderSize = 70;
constexpr UInt32 kStoredPathNodeSize = 12;

// A link between nodes: a 32-bit reference into the node array (or to the list head),
// so a node keeps its 20-byte size.
using PathNodeLink = UInt32;

#pragma pack(push, 2)

// One entry of the PathNodeList (20 bytes).
struct PathNode {
    PathNodeLink prev;
    PathNodeLink next;
    UInt16 kind;
    UInt16 flags;
    Fixed v;
    Fixed h;
};

// One entry of the integer QDOutlineList (16 bytes).
struct QDOutlineNode {
    PathNodeLink prev;
    PathNodeLink next;
    SInt16 kind;
    SInt16 v;
    SInt16 h;
    UInt16 flags;
};

// One node of a stored path (12 bytes).
struct StoredPathNode {
    Fixed v;
    Fixed h;
    SInt16 kind;
    UInt16 flags; // the five top node flags; the low 11 bits are reserved
};

// The 70-byte header of a stored path; `nodes` are its first entries (70 + 12 x n bytes).
struct CustomPathRecord {
    SInt32 nodeCount;
    UInt16 versionWord; // low 12 bits: version (2000); top 4 bits: reserved flags, kept
    MyFixedPoint outHandle;
    MyFixedPoint anchorPoint;
    MyFixedPoint inHandle;    // version 2000 and later
    SInt32 inHandleNode;      // version 2000 and later; -1 for none
    SInt32 outHandleNode;     // version 2000 and later; -1 for none
    UInt8 reserved38[16];
    MyFixedRect bounds;
    StoredPathNode nodes[1];

    UInt16 version() const { return versionWord & kCustomPathVersionMask; }
};

#pragma pack(pop)

constexpr UInt32 CustomPathRecordSize(SInt32 nodeCount)
{
    return kCustomPathHeaderSize + kStoredPathNodeSize * UInt32(nodeCount);
}

static_assert(sizeof(PathNode) == 20);
static_assert(offsetof(PathNode, kind) == 8);
static_assert(offsetof(PathNode, v) == 12);
static_assert(sizeof(QDOutlineNode) == 16);
static_assert(sizeof(StoredPathNode) == kStoredPathNodeSize);
static_assert(offsetof(CustomPathRecord, versionWord) == 4);
static_assert(offsetof(CustomPathRecord, outHandle) == 6);
static_assert(offsetof(CustomPathRecord, anchorPoint) == 14);
static_assert(offsetof(CustomPathRecord, inHandle) == 22);
static_assert(offsetof(CustomPathRecord, inHandleNode) == 30);
static_assert(offsetof(CustomPathRecord, outHandleNode) == 34);
static_assert(offsetof(CustomPathRecord, reserved38) == 38);
static_assert(offsetof(CustomPathRecord, bounds) == 54);
static_assert(offsetof(CustomPathRecord, nodes) == kCustomPathHeaderSize);
static_assert(sizeof(CustomPathRecord) == CustomPathRecordSize(1));
