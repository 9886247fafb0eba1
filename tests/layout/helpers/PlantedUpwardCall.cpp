// Built only by the layout test "planted-upward-call": code in the engine's place that calls
// a routine only the app library defines (the application's event loop). Linked as the
// engine's own link check links the engine, the link must fail and name the routine.
#include "shell/events/MainEventLoop.h"

void PlantedEngineRoutineCallingUp()
{
    RunMainEventLoop();
}
