// Selection changes that the renderer makes on behalf of the object model: selecting or
// deselecting everything, and refreshing the selection after an edit.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

// Tells why a command that needs exactly one selected object cannot run: alert 433 for
// an empty document, 431 with nothing selected, 432 with more than one; nothing when one
// object is selected.
void ExplainSingleSelectionRequired();
