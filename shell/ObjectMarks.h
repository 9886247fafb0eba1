// The document window's pass that sets every object's redraw mark from its selection.
//
// FIXME: the least the path shapes need; the document window code completes it.
#pragma once

// Every object of the current list gets `dirty` equal to its `active` (selected) flag.
void ClearObjectMarks();
