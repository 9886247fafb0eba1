// Selection changes that the renderer makes on behalf of the object model: selecting or
// deselecting everything, and refreshing the selection after an edit.
#pragma once

#include "platform/core/MacTypes.h"

// 1: selects every object that is neither hidden nor locked (nor deleted); 0: deselects
// every object, states included.
void SelectAllObjects(Boolean select);
// Refreshes the selection after a change: the active object becomes selected unless it
// is hidden, locked or deleted. Nothing is deselected and no object is selected by the
// last marquee (gWorkRect) again: the object model calls this after locking or unlocking,
// where every unlocked object stays selected; the mover applies a finished marquee itself
// through SelectObjectsInMarquee. While a point-editing tool is chosen and the active
// object has a stored path, its path points inside the marquee are selected, the first
// node takes the current-point mark, the path is stored back and gWorkRect becomes the
// object's totalImageRect: 1 then, else 0.
SInt32 ApplyMarqueeSelection();
// Adds to the selection every selectable object (group markers excluded) whose
// totalImageRect meets the marquee in gWorkRect, with the members of its group. A line
// frame is reached only by a marquee that comes within 4 pixels of its box's edge or
// beyond. Nothing is deselected.
void SelectObjectsInMarquee();
// Tells why a command that needs exactly one selected object cannot run: alert 433 for
// an empty document, 431 with nothing selected, 432 with more than one; nothing when one
// object is selected.
void ExplainSingleSelectionRequired();
