/*
 * Defines the path engine's state records and resets four of them by assigning a default-built
 * record, so a new field with an initialiser is covered automatically. The node lists are only
 * emptied, because their sizes describe arrays that stay allocated.
 */
#include "paths/PathEngineState.h"

#include "foundation/ResetRegistry.h"
#include "paths/BooleanEngine.h"
#include "paths/PathNodeList.h"
#include "paths/SampledEdges.h"

// Constant initialisation makes these usable from other static initialisers.
constinit WorkingPathLists gWorkingPathLists;
constinit WorkingPathPen gWorkingPathPen;
constinit CurveSettings gCurveSettings;
constinit GlyphOutlineSettings gGlyphOutlineSettings;
constinit ShapeOutlineSettings gShapeOutlineSettings;
lv::UpwardCall<void()> lv::reset_path_commands;

void lv::reset_path_engine_globals()
{
    if (gNodeArraySize > 0)
        ResetPathNodeList();
    gPathNodeList.loadedObject = nullptr;
    gWorkingPathPen = WorkingPathPen {};
    gCurveSettings = CurveSettings {};
    gGlyphOutlineSettings = GlyphOutlineSettings {};
    gShapeOutlineSettings = ShapeOutlineSettings {};
    lv::reset_boolean_engine();
    lv::reset_path_commands();
    lv::reset_sampled_edges();
}
const lv::RegisterReset g_reset_path_engine("path engine", 100, lv::reset_path_engine_globals);
