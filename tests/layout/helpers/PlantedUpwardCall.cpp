// Built only by the layout test "planted-upward-call": code in the engine's place that calls
// a routine only the app library defines (the View menu's tool palette toggle). Linked as
// the engine's own link check links the engine, the link must fail and name the routine.
#include "shell/menus/DocumentCommands.h"

void PlantedEngineRoutineCallingUp()
{
    ToggleToolPaletteWindow();
}
