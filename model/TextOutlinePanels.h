// Turning a text object into outlines: a panel that keeps the text's look but is a
// shape, no longer editable as text.
#pragma once

#include "model/ObjectRecords.h"

// Replaces the text object by one outline panel: a path panel whose path holds every
// glyph of the text as laid out in its shape (counters stay holes: each glyph keeps the
// winding of its contours), with the text's style, in its place in the stacking order,
// selected and current. Undo gives the text back. Redraws when asked. Nothing happens for
// a text the conversion refuses (grouped, contained pure type, already a path) or one
// that draws no glyph.
void ConvertTextToOutlinePanel(ObjectRecHandle text, Boolean redraw);
