#include "cocoa/CocoaCursors.h"

#include "cocoa/TextEditorWindow.h"
#include "platform/toolbox/Cursors.h"

void SetCocoaDropCursor()
{
    constexpr SInt16 kDropCursorID = 7048;
    if (CursHandle h = GetCursor(kDropCursorID)) {
        HNoPurge(h);
        SetCursor(*h);
    }
}

Boolean AdjustCursorForCocoaTextEditor(Point globalMouse)
{
    if (!IsCocoaTextEditorVisible())
        return false;
    Rect r;
    GetCocoaTextEditorScreenRect(&r);
    if (PtInRect(globalMouse, &r))
        (void)SetThemeCursor(kThemeIBeamCursor); // the theme cursors always exist
    else
        InitCursor();
    return true;
}
