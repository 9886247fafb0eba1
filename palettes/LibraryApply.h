// Carrying a library choice into the document: a style-library entry onto the selected
// styled objects, and a style chosen in the style list onto the creation tools.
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
// Deselects everything and makes the style selected in the style list the current style
// for the creation tools.
void SelectLibraryStyleForTool();

namespace lv {
void reset_library_apply_globals();
}
