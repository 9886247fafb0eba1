// The boolean engine's inner operations, shared by its source files only: record pools,
// the snap grid and edge tree, the arrangement passes, classification and faces.
#pragma once

#include "paths/BooleanEngine.h"

namespace lv::boolean {

// Sets gPathGeometryError and answers -1.
SInt32 fail(SInt16 status);

inline bool same_point(const SnapPointRec& a, const SnapPointRec& b) { return a.x == b.x && a.y == b.y; }
inline double dist2(double ax, double ay, double bx, double by)
{
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}
inline bool is_degenerate(const BooleanEdge* e) { return same_point(e->end[0], e->end[1]); }
void compute_edge_bounds(BooleanEdge* e);

// Record pools. Released edges wait until the running pass ends before they are reused,
// so a pass can still test whether an edge it holds has left the list.
BooleanEdge* new_edge();
void release_edge(BooleanEdge* e);
BooleanFace* new_face();
void release_face(BooleanFace* f);
EdgeOriginList* new_origin_list();
void end_pass_reuse();

// Edge list of an arrangement.
void append_edge(BooleanArrangement* arr, BooleanEdge* e);

// The next half-edge of a face loop: from (g, t) to (n, nt). -1 (status 8) when the
// rotation is broken.
SInt32 next_half_edge(BooleanEdge* g, SInt32 t, BooleanEdge** n, SInt32* nt);
// Direction of the edge seen from its end `at`.
double edge_direction(const BooleanEdge* e, SInt32 at);

// Snap grid and edge tree.
SInt32 BuildSnapGrid(BooleanArrangement* arr);
SInt32 SnapPoint(SnapPointRec* p, BooleanArrangement* arr);
SInt32 remove_from_grid(SnapPointRec* p, BooleanArrangement* arr);
void release_grid(BooleanArrangement* arr);
SInt32 BuildEdgeTree(BooleanArrangement* arr);
SInt32 insert_in_tree(BooleanArrangement* arr, BooleanEdge* e);
SInt32 remove_from_tree(BooleanArrangement* arr, BooleanEdge* e);
void release_tree(BooleanArrangement* arr);
using PairCallback = SInt32 (*)(BooleanEdge* q, BooleanEdge* item, BooleanArrangement* arr);
SInt32 QueryEdgeTree(BooleanArrangement* arr, BooleanEdge* q, PairCallback callback);
// Queries every edge of the list in order, edges appended during the pass included.
SInt32 run_pass(BooleanArrangement* arr, PairCallback callback);

// Arrangement construction.
// Sets the growth budget of a step that starts with `edges` edges.
void begin_growth_budget(SInt32 edges);
// Takes one split or merge from the budget: -1 (status 3) when it is spent.
SInt32 spend_growth();
SInt32 AddOperandContours(SInt32 operand, std::vector<BooleanContour>& contours, SInt32 fillRule);
SInt32 ResolveBooleanArrangement();
SInt32 IntersectEdgePair(BooleanEdge* e, BooleanEdge* f, BooleanArrangement* arr);
SInt32 MergeOverlappingEdges(double t0, double t1, BooleanEdge* e, BooleanEdge* f, BooleanArrangement* arr);
SInt32 SplitEdgeAt(BooleanEdge* e, double x, double y, BooleanArrangement* arr, SInt32 which,
    BooleanEdge** first, BooleanEdge** second);
SInt32 RemoveBooleanEdge(BooleanEdge* e, BooleanArrangement* arr);
SInt32 JoinCoincidentEnds(BooleanEdge* e, BooleanEdge* f, BooleanArrangement* arr);
SInt32 SpliceRotations(BooleanEdge* e, SInt32 i, BooleanEdge* f, SInt32 j);
SInt32 remove_degenerate_edges(BooleanArrangement* arr);
void release_arrangement(BooleanArrangement* arr);

// Classification and faces.
void CountProbeCrossing(double theta, SInt32* count, double ax, double ay, double bx, double by, double px, double py);
SInt32 PropagateSideWinding(BooleanEdge* e, SInt32 s, SInt32 w);
SInt32 ClassifyOperandSides(BooleanArrangement* arr, SInt32 operand, SInt32 fillRule);
SInt32 DropInteriorEdges(BooleanArrangement* arr);
// With valuesFromSides the faces take the values kept in the edges' sideValue (after like
// faces were merged) instead of deriving them again.
SInt32 BuildBooleanFaces(BooleanArrangement* arr, bool valuesFromSides = false);
SInt32 IsFaceInsideFace(BooleanFace* a, BooleanFace* b);
SInt32 BuildFaceTree(BooleanFace** list);
void release_faces(BooleanArrangement* arr);

}
