// Aligning and distributing the selected objects along both axes. Each object keeps the
// offset it was moved by (curLastAlign), so that the move can be taken back.
//
// Horizontal codes: 0 none, 1 left edges, 2 centres, 3 right edges, 4-6 distribute left
// edges, centres, right edges, 7 equal gaps. Vertical codes: 8 none, 9 tops, 10 centres,
// 11 baselines, 12 bottoms, 13-16 distribute tops, centres, baselines, bottoms, 17 equal
// gaps.
#pragma once

#include "model/ObjectKinds.h"

// Aligns the selected objects (every object when doAll is set, or when fewer than two are
// selected) and records undo operation 14.
void AlignSelectedObjects(Boolean doAll, SInt32 horCode, SInt32 vertCode);
// The same on every object of the current list, for a preview: no undo is recorded and
// nothing is invalidated, so that the document the user works on keeps its undo.
void AlignSampleObjects(SInt32 horCode, SInt32 vertCode);
// Moves each selected object (every object when doAll is set) back by the offset of the
// last alignment (a group with its members and every object with its alternate states),
// clears that offset and, with `invalidate`, invalidates the old and new areas.
void RevertLastAlignment(Boolean doAll, Boolean invalidate);
