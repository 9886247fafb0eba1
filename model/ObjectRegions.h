// Geometric bookkeeping shared by the editing commands: recomputing an object's bounds
// after its shape changed, moving objects, stacking indexes and marks relative to the
// selection.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/quickdraw/Quickdraw.h"

// Recomputes actualRect (and the shape bounds of styled objects) from the view geometry,
// stored in document space: the view shape and rectangle are mapped from the view page
// to the document page first, so objects keep their place at every zoom.
void RecalcObjectBounds(ObjectRecHandle h);
void OffsetObject(ObjectRecHandle h, SInt16 dh, SInt16 dv);
void AssignZOrderIndexes();
ObjectRecHandle FindObjectByZOrderIndex(SInt32 index);
void SetMarkedFromSelection(Boolean value);
void SyncContainedTextRects();
// A text the text system sets inside its panel is drawn over its panel's view rectangle,
// at every zoom, and has no render of its own to take its bounds from: after the document
// is zoomed, each such text (each selected one with selectedOnly) gets its panel's view
// rectangle as its view and image bounds. Its document geometry stays as it is.
void FitContainedTextsToPanels(Boolean selectedOnly);
// Moves the selection (and, unless currentStateOnly, its alternate states) by (dh, dv);
// with startUndo it records undo operation 0, else it adds to the recorded offset.
void MoveSelectedObjects(SInt16 dh, SInt16 dv, Boolean currentStateOnly, Boolean startUndo);

extern RgnHandle gInvalRgn;
extern RgnHandle gPreviousSelectionRgn;

// Replaces the region with the area of the selected (or all) objects: padded rectangles,
// or their frame regions in outline mode; each group once in rectangle mode.
void MakeObjectRegion(RgnHandle region, Boolean allObjects, Boolean outlines, SInt32 frameArg, Boolean cachedArg,
    Boolean ringsOnly);
SInt32 EstimateSelectionMemory(Boolean selectedOnly);
Boolean ReserveMemoryForDocument();
