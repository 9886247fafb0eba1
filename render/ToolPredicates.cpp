#include "render/ToolPredicates.h"

#include "tools/ToolServices.h"

Boolean IsPathEditingTool()
{
    const SInt32 t = gCurrentTool;
    return t == 12 || (t >= 21 && t <= 29) || t == 31 || (t >= 43 && t <= 45);
}
