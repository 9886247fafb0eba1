// The loops of the creation tools (text, shape and place frames, lines) and of the two
// view tools (hand and magnifier). Points are window-local.
#pragma once

#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

// The shape tool with the new-object defaults of the current container (the shape
// variant its frame takes): the custom path, the glyph preset (7 when the row names none
// in 0 to 31) with its font, or the arc of the row, which becomes the working arc entry
// and the arc settings.
void LoadShapeToolDefaults();

// The creation state a body-text frame of the current container takes, as a drag with
// the body-text tool would leave it for `frame` (page points) without the drag: the shape
// table entry, the panel shape and, for a custom path or glyph container, the outline in
// the working path, ready for CreateObjectFromDrag with the body-text tool. The shape
// tool's variant, custom path and glyph state are kept for the caller to give back with
// EndContainerCreation once the object is made.
struct ContainerCreationState {
    SInt32 variant;
    UInt32 customPath;
};
ContainerCreationState BeginContainerCreation(const Rect& frame);
void EndContainerCreation(const ContainerCreationState& saved);
