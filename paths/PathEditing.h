// Path editing commands: deleting points, closing open subpaths, and writing an edited
// working path back into its object.
#pragma once

#include "model/ObjectRecords.h"
#include "paths/DistortionRec.h"

// Removes node n from the working list and repairs the segments around it. Returns 1.
SInt32 DeletePathNodeAt(SInt32 n);
// Deletes the selected points of the one selected path object (the whole object when
// fewer than two points would remain) and commits the result.
void DeleteSelectedPathNodes();
// Stores the working list into the object and reloads it through the new envelope.
// Returns 1 when the object holds the list afterwards, 0 when the list is empty or could
// not be stored: then neither the object nor any other object is changed, so a boolean
// command never deletes its operands without a stored result.
SInt32 CommitPathNodeListToObject(ObjectRecHandle object, Boolean deleteOthers);
// Closes every open subpath of the working list (a close at the start, or a line back to
// the start and a close); true when something was added.
Boolean CloseOpenSubpathsInList();
// The object's path with its open subpaths closed, stored back.
void CloseOpenSubpaths(ObjectRecHandle object);
// The envelope of the object for loading its path, its curved edges sampled; the object
// becomes the active one. A circle panel's record is turned into its Bezier form and stored
// so (the circle kept as template). False for an object without a shape.
Boolean DeriveObjectEnvelope(ObjectRecHandle object, DistortionRecF* envelope);
// Joins the selected path objects into the last of them in list order; the others are
// deleted only when every store succeeded. Selected styled objects without a stored path
// are turned into path objects first.
void JoinSelectedPathObjects();
// Gives anchor n control points on both sides, retracted onto the anchors, stores the
// path into the active object and reloads it; n receives the anchor's new index.
void MakePathPointSmooth(SInt32* n, const DistortionRecF* envelope);
// The list part of MakePathPointSmooth: the segments around anchor n become curves.
void MakePathPointSmoothInList(SInt32 n);
// Regenerates the stored path of every polygon panel (kind 9, panel shape kind 3) of the
// current document from its outline, front-most first, without touching undo.
void RebuildPathsOfShapeKind3Panels();
