// The cursor adjustment run when the mouse moves, and the cursors of dropping and of the
// busy watch; the busy cursor itself is in foundation/BusyCursorState.h.
#pragma once

#include "foundation/BusyCursorState.h"
#include "foundation/UpwardCall.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/MacWindows.h"

extern UInt8 gCursorHeld;
extern UInt8 gDropCursorShown;
extern UInt8 gWatchCursorShown;
extern SInt8 gTemporaryHandKey;

enum : SInt16 {
    kDropCursor = 7048,
};

void AdjustCursorAtMouse();
void AdjustCursorForWindow(Point globalMouse, WindowRef window, SInt16 part);
struct WindowControlBlock;
// What lies under the mouse for the tool in effect: 0 nothing special; 1-6 a path point,
// 7 the path; 9/10 a corner handle (top-left or bottom-right / top-right or bottom-left);
// 11/12 the middle of a left or right / top or bottom edge; 17-24 the direction around
// the rotation centre (17 east, then clockwise to 24 north-east); 25 the centre itself.
SInt32 CanvasCursorCode(Point localMouse, WindowControlBlock* block);
namespace lv {
// The canvas tools' code over the active path object (`mouse` window-local; with
// `segments` a segment counts too): 1-6 a point, 7 the path, 0 nothing.
extern UpwardCall<SInt32(WindowRef window, Point mouse, Boolean segments)> path_cursor_code;
}
void SetDropCursor(bool cocoa);
void FocusWindowPort(WindowRef window, bool keep);
void DrawActivityMark(bool on);
