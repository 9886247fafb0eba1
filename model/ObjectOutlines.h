// Object outlines as flat point lists: the path engine's node list is turned into the
// 28-byte point records the Quartz drawing code consumes, curves flattened into lines.
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "platform/core/Memory.h"
#include "model/ObjectKinds.h"
#include "paths/PathTypes.h"

struct OutlinePointRecord;

// +1 appended, -1 a close removed the empty subpath's move instead, 0 out of memory.
SInt32 AppendPointListRecord(Handle list, const OutlinePointRecord* record);
// Flattens the cubic from gPathCurrentPoint into line records; `counter` accumulates the
// records added. False when memory ran out.
Boolean FlattenCubicIntoPointList(Fixed endV, Fixed endH, Fixed c1V, Fixed c1H, Fixed c2V, Fixed c2H, Handle list,
    SInt32* counter);
// Appends the whole node list to `list` as a new outline part.
Boolean NodeListToPointList(Handle list);

struct PathNode;

// A copy of the node array: the count of entries and a handle of that many nodes.
struct SavedNodeList {
    SInt32 count = 0;
    Handle nodes;
};
// False (and an empty snapshot) when the copy cannot be had.
Boolean SavePathNodeArray(SavedNodeList* out);
// Puts the entries back and the count with them; false (nothing changed) when the array
// cannot hold them or the snapshot is damaged.
Boolean RestorePathNodeArray(const SavedNodeList* in);
void DisposeSavedNodeArray(SavedNodeList* saved);
// Draws nodes with the Fixed pen: moves, lines, cubics (the last first and second control
// nodes before a curve end) and closes back to the subpath's start.
void ReplayPathNodes(SInt32 count, const PathNode* nodes);

// The object's shape outline into the node list (and, when a point list is being built,
// into gOutlinePointList); `flags` selects the polygon variant of the outline generator.
// False only when the outline could not be built.
Boolean BuildObjectShapePath(ObjectRecHandle h, SInt32 flags);
// The same outline stored into `outPath`; the generator's result (true for circles).
SInt32 BuildObjectOutlineCustomPath(ObjectRecHandle h, TypedHandle<CustomPathRecord> outPath, SInt32 flags);

// The text layout's outline builders, which report nothing; true always.
Boolean MakeFlatPathFromCocoaTextChecked(ObjectRecHandle h);
Boolean MakeCustomPathFromCocoaTextChecked(ObjectRecHandle h, Handle path, Boolean flag);

// ---- Glyph outlines placed in an object's shape --------------------------------------

enum : UInt16 {
    kGlyphMapKeepBounds = 1,  // leave the path bounds as they were (no ComputePathBounds)
    kGlyphMapToPointList = 2, // append the mapped outline to gOutlinePointList
};

// Maps the glyph outline in the node list, given in the text's layout coordinates, into
// the object's shape. `cellRect` is the glyph's cell and `textRect` the layout box of the
// whole text, both in those coordinates; the text box stands for the whole shape. A
// non-circle shape that distorts characters bends the outline with its edges; otherwise
// the cell's four corners are placed in the shape and the outline follows them. While
// PostScript output is produced the mapped glyph is written out at once. False (the list
// unchanged) for an object without a shape.
Boolean MapGlyphPathIntoObjectShape(ObjectRecHandle h, const MyFixedRect* cellRect, const MyFixedRect* textRect,
    UInt16 options);

// The per-character table of glyph corners: a head (the text box of the text whose glyphs
// fill it and the number of glyphs laid out) followed by 180-byte slots, each the glyph
// box and its four corners (top-left, bottom-left, top-right, bottom-right), the rest
// reserved.
#pragma pack(push, 2)
struct GlyphCornerTableHead {
    MyFixedRect textBox;
    SInt32 glyphCount;
};
struct GlyphCornerEntry {
    MyFixedRect glyphBox;
    MyFixedPoint corners[4];
    UInt8 reserved[132];
};
#pragma pack(pop)
static_assert(sizeof(GlyphCornerTableHead) == 20);
static_assert(sizeof(GlyphCornerEntry) == 180);
extern Handle gGlyphCornerTable;
// While set, MapGlyphPathToLibraryDistortion records its corners in the table.
extern UInt8 gRecordGlyphCorners;

// The bytes of a table of `slots` slots.
constexpr Size GlyphCornerTableSize(SInt32 slots)
{
    return Size(sizeof(GlyphCornerTableHead)) + Size(slots) * Size(sizeof(GlyphCornerEntry));
}
// The head and slot `slot` of gGlyphCornerTable; null when there is no table or the
// slot lies outside it. The pointers last until the handle moves.
GlyphCornerTableHead* GlyphCornerHead();
GlyphCornerEntry* GlyphCornerSlot(SInt32 slot);

// Records a glyph's box and its four corners in slot `slot` of gGlyphCornerTable while
// gRecordGlyphCorners is set and the slot lies inside the table.
void RecordGlyphQuad(ObjectRecHandle h, SInt32 slot, const MyFixedRect* cellRect, const MyFixedPoint corners[4]);

// Shakes the glyph in the node list with the object's distortion library record ('WaCk'
// `staticWackyResID`): frame *charIndex's eight offsets, scaled by the object's
// `wackyLevelSetting` x scale / 200000, move the four corners (top-left, bottom-left,
// top-right, bottom-right; moved in place), and the outline is mapped from `cellRect`
// onto them. A missing record, or an index outside the frames the record really holds,
// leaves the corners as given. The corners are recorded in slot `slot` of
// gGlyphCornerTable while gRecordGlyphCorners is set and the slot lies inside the table.
void MapGlyphPathToLibraryDistortion(SInt16* charIndex, ObjectRecHandle h, SInt32 slot, const MyFixedRect* cellRect,
    MyFixedPoint corners[4], float scale);

// The outline of a Fixed shape record into the node list and, when a point list is
// being built, into gOutlinePointList. False for a circle record (it has no generated
// outline) or when the outline could not be built.
Boolean BuildFixedShapeOutlinePoints(DistortionRecF* recF);
