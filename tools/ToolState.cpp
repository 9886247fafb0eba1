#include "tools/ToolState.h"

SInt32 gCurrentTool = kMoverTool;
SInt32 gEffectiveTool = kMoverTool;
