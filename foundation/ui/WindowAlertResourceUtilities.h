// Window bounds queries, handle locking, stop alerts with a message from STR# 1228, a
// resource read from the program's own file, and placing a rectangle by fractions.
#pragma once

#include "platform/toolbox/Dialogs.h"

// Both corners between the current port's local coordinates and global ones (a window's
// port is placed at the window's content area).
void LocalToGlobalRect(Rect* rect);
void ConvertRectLocalToGlobal(Rect* rect);
void ConvertRectGlobalToLocal(Rect* rect);
Rect GetVisibleWindowStructureRect(WindowRef window);
// The global position of the top-left of the window's port bounds.
Point GetWindowOriginGlobal(WindowRef window);
// The arrow for 0 or a missing 'CURS', else that cursor.
void SetCursorFromResource(SInt16 id);
// 0 before system 7; otherwise the program may always interact with the user here.
OSErr InteractWithUserIfPossible();
// Answers the handle's state; the caller restores it.
SInt8 LockHandleHigh(Handle handle);
Handle Get1ResourceFromAppFile(ResType type, ResID id, OSErr* error);
void ShowStopMessage(SInt16 index);
void ShowStopMessageNumber(SInt16 index, long number);
// inner.left = outer.left + (outer width - inner width) * h, the same vertically; the
// fractions are Fixed and each product is truncated to a whole pixel.
void PositionRectByFraction(const Rect* outer, Rect* inner, Fixed horizontal, Fixed vertical);
