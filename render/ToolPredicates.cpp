/*
 * Answers whether the current or the effective tool falls in one fixed set of tool numbers.
 */
#include "render/ToolPredicates.h"

#include "foundation/ToolSelection.h"

namespace {
bool edits_paths(SInt32 t) { return t == 12 || (t >= 21 && t <= 29) || t == 31 || (t >= 43 && t <= 45); }
}

Boolean IsPathEditingTool() { return edits_paths(gCurrentTool); }

Boolean IsEffectiveToolPathEditing() { return edits_paths(gEffectiveTool); }
