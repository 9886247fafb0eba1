// Path shapes of objects: committing the working path to an object.
#pragma once

#include "model/ObjectRecords.h"

// Makes node `selectNode` (when it is one) the only selected node, stores the working list
// as the object's path (replacing its old one only on success), makes the object active
// with a plain envelope around the path bounds and sets the selection rectangle. Without
// an object only the selection rectangle is set. Always 1.
SInt32 SetObjectShapeFromPath(ObjectRecHandle object, Boolean invalidate, SInt32 selectNode);

// The glyph break: while gIsolateOneGlyph is set the text path builder lays out only
// glyph gIsolatedGlyphIndex of the text; gGlyphBreakEntryIndex is the outline entry whose
// fill-series position the converted glyph takes.
extern ObjectRecHandle gGlyphBreakObject;
extern SInt32 gIsolatedGlyphIndex;
extern SInt32 gGlyphBreakEntryIndex;
extern UInt8 gIsolateOneGlyph;

// Turns a text or panel object into a path object (kind 8 or 9 with its outline as stored
// path); `extra` goes to the shape outline generator for panels. 1 when the object got a
// path, 0 when its outline is empty (then nothing changed); 1 untouched for other kinds.
SInt32 RebuildObjectPathGeometry(ObjectRecHandle object, Boolean resetUndo, SInt32 extra);

namespace lv {
// Every selected styled object without a stored path becomes a path object, from the back
// of the list to the front, each marked changed and the window invalidated.
void rebuild_selected_object_paths(Boolean resetUndo);
}

// Breaks a text object into one path object per glyph that has an outline, the pieces
// selected. 0 when refused (contained pure-type text, grouped text, text that already
// has a path), else 1.
SInt32 BreakTextIntoGlyphObjects(ObjectRecHandle text, Boolean invalidate);

// The main-fill entry of a fill series for the glyph at `glyphIndex` (its outline entry
// `entryIndex`, with outline positions `firstPosition`/`secondPosition`) in a series of
// `count` entries (1-15). The series type chooses the position: 2 and 5 the first, 3 and 6
// the second, others the entry index.
SInt32 FillSeriesEntryForGlyph(SInt32 count, SInt32 seriesType, SInt32 offset, SInt32 startPos, Boolean repeat,
    SInt32 glyphIndex, SInt32 entryIndex, SInt32 firstPosition, SInt32 secondPosition);
