// Selecting path points for the point tools, and starting point editing of an object.
#pragma once

#include "platform/core/MacTypes.h"

// Clears kPathNodeFocused on every entry and sets it on node `index`.
// FIXME: the point tools also focus the node's control points and set the head's handle
// fields.
void SelectPathPoint(SInt32 index);

// Loads the outline of the first selected styled object into the path node list for point
// editing, after making it the active object. 1 when loaded; 0 (the list then empty) when
// no styled object is selected or its outline cannot be loaded.
// FIXME: the point tools complete it: circle panels turned into Bezier form, the outline
// kept when the list already holds it, the points in `marquee` selected (`toggle` flips
// them) and the pen tool's in-progress path kept.
Boolean BeginPathEditingOfObject(const Rect* marquee, Boolean toggle);
