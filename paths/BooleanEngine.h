// The path boolean engine: combines the outlines of several objects (union, common area,
// difference) through a planar arrangement of straight edges in double precision. Input
// and output are the PathNodeList; flattened curve pieces remember the cubic they came
// from, so the result is written with the input cubics (or exact pieces of them).
//
// Calling order: BeginBooleanCombination, one AddBooleanOperand per operand (the outline
// in the PathNodeList), optionally gBooleanEngine.mergeLikeFaces = 1, BuildBooleanResult,
// EndBooleanCombination. One combination at a time, main thread only.
#pragma once

#include "platform/core/MacTypes.h"

#include <deque>
#include <vector>

// Status of the last engine or tracer failure: 0 none, 3 out of memory, 8 inconsistent
// geometry. Failing operations return -1 and leave the reason here.
extern SInt16 gPathGeometryError;

enum : SInt16 {
    kPathGeometryNoError = 0,
    kPathGeometryNoMemory = 3,
    kPathGeometryInconsistent = 8,
};

enum : SInt32 {
    kBooleanOperandSetMode = 0, // face values are bit sets of operand numbers
    kBooleanUnionMode = 1,      // face values count covering operands; result: value > 0
    kBooleanCommonMode = 2,     // result: value equals the operand count
};

struct BooleanEdge;
struct BooleanFace;
struct BooleanArrangement;
struct QuadNode;

// A point the snap grid holds: an edge end or an input vertex.
struct SnapPointRec {
    double x = 0, y = 0;
    SnapPointRec* ringNext = nullptr; // next point at the same snapped position (itself when alone)
    void* cellNext = nullptr;         // next representative of the cell chain, or the cell at its end
};
using EdgeEndpoint = SnapPointRec;

struct BooleanCurve {
    Fixed h0, v0, h1, v1, h2, v2, h3, v3; // start, first control, second control, end
};

struct BooleanVertex : SnapPointRec {
    SInt32 curveIndex = -1;
    SInt32 segmentId = 0;
};

struct BooleanContour {
    std::deque<BooleanVertex> vertices; // in contour order; closed implicitly
};

struct OriginPair {
    SInt32 curveIndex;
    SInt32 segmentId;
};

// What one classification pass (one operand, or one contour of it) says of an edge's two
// sides once its own contours are resolved: inside on each side, and its winding there.
struct PassSides {
    SInt32 pass;
    UInt32 mask[2];
    SInt32 wind[2];
};

struct EdgeOriginList {
    std::vector<OriginPair> pairs;
    std::vector<PassSides> passes; // empty until the edge's pass is classified
};

struct BooleanEdge {
    BooleanEdge* next = nullptr;
    BooleanEdge* prev = nullptr;
    BooleanEdge* treeNext = nullptr;
    QuadNode* treeNode = nullptr;
    EdgeEndpoint end[2];
    EdgeOriginList* origins = nullptr;
    BooleanEdge* nextAt[2] = { nullptr, nullptr };
    BooleanEdge* prevAt[2] = { nullptr, nullptr };
    BooleanFace* face[2] = { nullptr, nullptr };
    UInt32 mask[2] = { 0, 0 };
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    UInt32 sideFlags[2] = { 0, 0 };
    SInt32 wind[2] = { 0, 0 };
    SInt32 delta = 0;
    SInt32 sideValue[2] = { 0, 0 }; // value of the face on each side, kept across a merge of like faces
    bool inList = false;
};

enum : UInt32 {
    kSideMayProbe = 1,
    kSideClassified = 2,
};

struct BooleanFace {
    BooleanEdge* startEdge = nullptr;
    SInt32 startSide = 0;
    BooleanFace* nextSibling = nullptr;
    BooleanFace* firstChild = nullptr;
    SInt32 value = 0;
    UInt32 faceFlags = 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    SInt32 depth = 0;
    BooleanFace* treeNext = nullptr;
    void* treeNode = nullptr;
};

enum : UInt32 {
    kArrangementMerged = 2, // operands appended and not yet resolved
    kArrangementMoved = 4,  // a point moved while snapping
};

struct BooleanArrangement {
    BooleanEdge sentinel; // the circular edge list's head
    BooleanFace* faces = nullptr;
    std::vector<BooleanContour>* contours = nullptr;
    double minX = 0, minY = 0, maxX = -1, maxY = -1;
    SInt32 endpointRefs = 0;
    SInt32 edgeCount = 0;
    QuadNode* tree = nullptr;
    std::vector<QuadNode*> treeNodes; // every node of the tree, for release
    double treeOriginX = 0, treeOriginY = 0, treeHalfSize = 0, treeMinHalfSize = 0;
    double cellScaleX = 0, cellScaleY = 0;
    SInt32 gridColumns = 0, gridRows = 0, gridCells = 0;
    std::vector<SnapPointRec*> grid; // each cell: its first representative or null
    UInt32 flags = 0;
    SInt32 treeEdits = 0; // item-list changes, so a query notices a list it must rescan

    BooleanArrangement() { sentinel.next = sentinel.prev = &sentinel; }
    BooleanEdge* head() { return &sentinel; }
    BooleanEdge* first() { return sentinel.next; }
};

struct BooleanEngine {
    double epsilon = 0;
    double epsilonSquared = 0;
    double probeOffsetBase = 0;
    SInt32 mode = 0;
    UInt32 operandMask = 0;
    SInt32 operandCount = 0;
    SInt32 mergeLikeFaces = 0;
    std::vector<BooleanCurve> curves;
    SInt32 segmentCounter = 0;
    BooleanArrangement* arrangement = nullptr;
    SInt32 walkStepLimit = 1;
    // Splits and merges the arrangement step under way may still make. Crossings can grow
    // an arrangement to the square of its edges, never further: a step that needs more is
    // cycling (points that stay apart while each lies within epsilon of the others'
    // edges), and fails as out of memory instead of growing without end.
    SInt64 growthBudget = 0;
    // The pass in progress: the edge being queried and the one to query next.
    BooleanEdge* queryEdge = nullptr;
    BooleanEdge* queryNext = nullptr;
    BooleanArrangement* passArrangement = nullptr;
};
extern BooleanEngine gBooleanEngine;

void BeginBooleanCombination(double epsilon, SInt32 mode);
// Adds the PathNodeList as an operand: 0, or -1 on failure (reason in gPathGeometryError).
// fillRule 0 non-zero winding, 1 even-odd.
SInt32 AddBooleanOperand(SInt32 operand, SInt32 fillRule, SInt32 onePassPerContour);
// Writes the combination into the PathNodeList (empty when nothing matches or on a
// failure before the first loop). The operand set selects faces in operand-set mode.
void BuildBooleanResult(SInt32 operandSet);
// The second result writer (reached by no command): runs where the highest operand inside
// on a loop's side is above that on the other side.
void BuildBooleanBoundaryRuns();
void EndBooleanCombination();
void ResetBooleanEngine();

// The monotone substitute for an angle, in [0, 8); the direction of (dx, dy) is
// PseudoAngle(dy, dx): 0 for +x, 2 for +y (downward), 4 for -x, 6 for -y.
double PseudoAngle(double u, double v);

namespace lv {
// Puts the engine back to its start-up state (tests).
void reset_boolean_engine();
}
