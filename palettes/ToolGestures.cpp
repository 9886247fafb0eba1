#include "palettes/ToolGestures.h"

#include "platform/core/Time.h"
#include "platform/toolbox/Events.h"

SInt32 RunToolGesture(ToolGesture)
{
    const UInt32 start = TickCount();
    while (StillDown()) {
        if (TickCount() - start >= kToolHoldTicks) {
            // FIXME: the option popups and grid menus are not built yet: a held button
            // chooses its tool as a click does.
            return -1;
        }
        UInt32 finalTicks;
        Delay(1, &finalTicks);
    }
    return -1;
}
