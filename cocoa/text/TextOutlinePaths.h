// Outline paths of text objects from their laid-out Cocoa text: each visible glyph's
// outline turned to the program's orientation, widened by the text's expansion, mapped
// through the object's envelope and appended to the node list or a custom path.
#pragma once

#include "foundation/geometry/FixedTypes.h"
#include "model/ObjectKinds.h"
#include "platform/cf/NSValues.h"
#include "platform/core/Memory.h"

#include <functional>

// What the last outline build left for the per-character commands: the text box (from
// the cap top of the first line to the last baseline), the box of the glyph converted
// last, its index and line, and how many spaces, returns and line feeds it met.
extern MyFixedRect gCurTextBox;
extern MyFixedRect gCurGlyphBox;
extern SInt16 gCurGlyphIndex;
extern SInt16 gCurLineIndex;
extern SInt16 gWhiteSpaceGlyphCount;

// The flat outline of the text, glyph by glyph, through the node list.
void MakeFlatPathFromCocoaText(ObjectRecHandle h);
// The outlines of the text's glyphs stored into `path` (a CustomPathRecord handle) with the
// bounds of them all. While a glyph break is in progress only the glyph at the break's
// index is built. `path` is left as it was when no glyph has an outline.
void MakeCustomPathFromCocoaText(ObjectRecHandle h, Handle path, Boolean flag);
// The number of glyphs laid out for a text object (at most 1024); 0 for other objects.
SInt32 CountGlyphsInTextObject(ObjectRecHandle h);

// The words of a text that the text system sets inside its panel (a contained pure-type
// text), as the page view draws them: laid out in the panel's frame, each glyph in its own
// colour, turned with the text about the panel's centre, with the panel's top-left corner
// at (cornerH, cornerV) in points (y down). The glyphs of each run of one colour are put
// into the node list together (Fixed points, to be filled by the non-zero rule) and
// `write` is called with the run's colour; a false answer stops the walk. Glyphs of no
// colour (alpha 0) are left out, as the screen shows nothing of them. Answers false when
// `write` stopped the walk, true otherwise (also for other objects and for empty text,
// which call `write` never). The object's text and layout are left as they were.
bool ForEachContainedTextColourRun(ObjectRecHandle text, double cornerH, double cornerV,
    const std::function<bool(const NSColor& colour)>& write);
