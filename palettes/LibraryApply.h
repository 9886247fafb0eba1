// Carrying a library choice into the document: a style-library entry or a shape-library
// entry onto the selected styled objects, and a style chosen in the style list onto the
// creation tools.
#pragma once

#include "platform/core/MacTypes.h"

// The shape-library entry chosen for the shape creation tools.
extern SInt16 gToolShapeIndex;
// The row selected in the style list view; negative when none.
extern SInt16 gStyleListSelectedRow;

// Copies library entry gCurStyleIndex (0 when it is past the library) into every selected
// styled object, keeping each object's shape settings. Undoable; the document is marked
// changed only when an object changed. With the text editor open no object changes.
void ApplyLibraryStyleToSelection();
// Gives the first selected styled object entry `item - firstItem` of the shape library: a
// circle entry makes a panel a circle panel, any other entry a plain one; a text takes
// entries of its own kind (circle entries circle texts). Undoable; *changed (when given) is
// set and the document marked changed only when a shape was applied.
void ApplyLibraryShapeToSelection(SInt16 item, SInt16 firstItem, Boolean* changed);
// Deselects everything and makes the style selected in the style list the current style
// for the creation tools.
void SelectLibraryStyleForTool();

namespace lv {
void reset_library_apply_globals();
}
