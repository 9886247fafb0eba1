// Turning a text object into outlines: objects that keep the text's look but are shapes,
// no longer editable as text.
//
// LV_STANDIN("paths") FIXME: the least the Object menu's Convert Text to Outlines needs (one path object per glyph); the outline code completes the conversion into outline panels.
#pragma once

#include "model/ObjectRecords.h"

// Replaces the text object by outline objects of its glyphs, selected, and redraws when
// asked. Nothing happens for a text the conversion refuses (grouped, contained pure type,
// already a path).
void ConvertTextToOutlinePanel(ObjectRecHandle text, Boolean redraw);
