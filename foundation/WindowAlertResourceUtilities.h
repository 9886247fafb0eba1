// Window bounds queries, handle locking, stop alerts with a message from STR# 1228, a
// resource read from the program's own file, and placing a rectangle by fractions.
#pragma once

#include "platform/toolbox/Dialogs.h"

Rect GetVisibleWindowStructureRect(WindowRef window);
// Answers the handle's state; the caller restores it.
SInt8 LockHandleHigh(Handle handle);
Handle Get1ResourceFromAppFile(ResType type, ResID id, OSErr* error);
void ShowStopMessage(SInt16 index);
void ShowStopMessageNumber(SInt16 index, long number);
// inner.left = outer.left + (outer width - inner width) * h, the same vertically; the
// fractions are Fixed and each product is truncated to a whole pixel.
void PositionRectByFraction(const Rect* outer, Rect* inner, Fixed horizontal, Fixed vertical);
