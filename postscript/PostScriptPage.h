// One page of the current document as PostScript: the header and setup, the halftone
// screen of the plate being separated, the print transformation of the tile, the objects
// from back to front, and the trailer. The same walk writes export files (EPS, the
// Illustrator form), the print job's file and the clipboard's PostScript.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/quickdraw/Quickdraw.h"

// The bounds of the document's objects on the page, set before output; the objects are
// written moved so that its top-left corner is the artwork's origin.
extern Rect gOutputBoundsRect;
// The union of the bounds of the objects being written (the print marks go around it).
extern Rect gPageObjectsRect;

// Exports and the clipboard: the page of all objects (or the selection). True when the
// text was written and the user did not cancel.
Boolean WriteDocumentAsPostScript(Boolean selectionOnly, SInt32 progressA, SInt32 progressB, SInt32 progressC);
Boolean WritePostScriptPage(CGrafPtr port, Boolean selectionOnly, SInt32 progressA, SInt32 progressB,
    SInt32 progressC);
// The objects back to front; (h, v) is the page's object-area offset.
Boolean WritePageObjects(SInt32 h, SInt32 v, SInt32 progressA, SInt32 progressB, SInt32 progressC,
    Boolean markedOnly);
Boolean WritePageObject(ObjectRecHandle object, SInt32 h, SInt32 v);
// The artwork's top-left corner that the output moves to 0, 0 (0, 0 when it is not moved).
Point OutputArtworkOrigin();
// Tenths of a point while the artwork fits them (every output coordinate within 16 bits
// at ten times), whole points otherwise.
void SetupObjectOutputUnits();
