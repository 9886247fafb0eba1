// The flat outline point list (an object's outline list): a handle with a cleared 4128-byte
// header followed by 28-byte point records, grouped into outline parts. The renderer, the
// Quartz path builders and the output code read it; the building, measuring and painting
// operations are in render/OutlineLists.h.
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "platform/core/Memory.h"

#include <cstddef>
#include <utility>
#include <vector>

constexpr Size kOutlinePointListHeaderSize = 4128;
constexpr Size kOutlinePointRecordSize = 28;
constexpr SInt32 kMaxOutlineParts = SInt32((kOutlinePointListHeaderSize - 32) / 4);

// Header words used by the object model.
constexpr std::size_t kOutlineLastIndexOffset = 24; // i32: index of the last record, -1 when empty
constexpr std::size_t kOutlineLineCountOffset = 20; // i32: lines of the laid-out text (text objects)
constexpr std::size_t kOutlinePartCountOffset = 28; // i32: number of parts
constexpr std::size_t kOutlinePartHandlesOffset = 32;

// Record flags (bits of the first word; the kind is its top byte).
enum : UInt32 {
    kOutlineRecordAlwaysSet = 1u << 21,
    kOutlineRecordContourMask = 0x1Fu << 16,
    kOutlineRecordCorner = 1u << 22, // a line whose source node is not smooth
};

#pragma pack(push, 2)
struct OutlinePointRecord {
    UInt32 head;      // kind << 24 | flags
    SInt32 sourceNode; // index of the source PathNode
    MyFixedPoint point;
    MyFixedPoint pointCopy;
    UInt32 unused;

    UInt8 kind() const { return UInt8(head >> 24); }
};

// One outline part (a glyph of a text, a piece of a shape): its record range, the
// builder's three attributes (for text: glyph index, word and line number), bounds and
// centre.
struct OutlinePartRecord {
    UInt32 flags;
    SInt32 firstIndex;
    SInt32 lastIndex;
    UInt32 unused12;
    Rect rect;
    UInt16 attributes[3];
    MyFixedRect bounds;
    MyFixedPoint centre;
    UInt16 unused54;
};
#pragma pack(pop)
static_assert(sizeof(OutlinePointRecord) == kOutlinePointRecordSize);
static_assert(sizeof(OutlinePartRecord) == 56);

// A hidden part is skipped by the mask and path painters (one glyph rendered at a time).
constexpr UInt32 kOutlinePartHidden = 0x10000000u;
// The attributes the next BeginOutlinePart copies into its part.
extern UInt16 gOutlinePartAttributes[3];

extern Handle gOutlinePointList;
extern SInt32 gPointListCount;
extern UInt8 gOutlineContourAttribute; // 5-bit contour attribute of the current style part
// Point-list bounds, widened by every appended point.
extern Fixed gPointListMinV, gPointListMinH, gPointListMaxV, gPointListMaxH;

// A new list with a cleared header (last index -1); 0 when memory is short.
Handle NewOutlinePointList();
void DisposeOutlinePointList(Handle list);
SInt32 OutlineLastIndex(Handle list);
void SetOutlineLastIndex(Handle list, SInt32 index);
SInt32 OutlinePartCount(Handle list);
// The point ranges (first, last) a painter draws: each part not hidden (the other glyphs
// while one glyph renders), up to the part table's size; one range over all the points
// for a list without parts.
std::vector<std::pair<SInt32, SInt32>> VisibleOutlinePartRanges(Handle list);
// The number of layout lines a text's outline was built from (0 for other objects).
SInt32 OutlineLineCount(Handle list);
void SetOutlineLineCount(Handle list, SInt32 count);
OutlinePartRecord* OutlinePart(Handle list, SInt32 part);
OutlinePointRecord* OutlineRecord(Handle list, SInt32 index);
// The list's records as one array, read in place while the handle is neither moved nor
// resized: `*count` of them, up to the last index the list gives and the handle holds (0
// and nullptr for an empty or damaged list). Passes over every point read them so, where
// a lookup through the handle for each costs more than the work it leads to.
const OutlinePointRecord* OutlineRecords(Handle list, SInt32* count);
void ResetPointListBounds();

// Adds a part starting at `firstIndex` to gOutlinePointList; false when it cannot: out of
// memory, or the part table (kMaxOutlineParts) is full; a list never holds more.
Boolean BeginOutlinePart(SInt32 firstIndex);
// Records the last index, bounds and centre of part `part` of gOutlinePointList.
Boolean FinishOutlinePart(SInt32 part);
