#include "cocoa/CocoaCursors.h"

#include "platform/toolbox/Cursors.h"

void SetCocoaDropCursor()
{
    constexpr SInt16 kDropCursorID = 7048;
    if (CursHandle h = GetCursor(kDropCursorID)) {
        HNoPurge(h);
        SetCursor(*h);
    }
}

Boolean AdjustCursorForCocoaTextEditor() { return false; }
