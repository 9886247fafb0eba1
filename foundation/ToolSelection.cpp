/*
 * Holds the one tool record; a reset assigns into it, so the g-names stay bound to its fields.
 */
#include "foundation/ToolSelection.h"

ToolSelection gToolSelection;

void lv::reset_tool_selection() { gToolSelection = ToolSelection {}; }
