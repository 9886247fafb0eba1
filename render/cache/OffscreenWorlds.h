// Offscreen worlds as every drawing module makes and uses them: creating or resizing a
// world, a bracket that draws into a world and copies it back, and the error alerts of
// that bracket.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "model/WindowControlBlock.h"

// Sets *hasColour and returns 0: every display of this system draws in colour.
OSErr HasColorQuickDraw(Boolean* hasColour);
// Makes *world (NewGWorld) or updates it (UpdateGWorld) to depth and r. Depth 0 takes r in
// the window's local coordinates and the depth of the deepest screen under it. -108 when
// an update leaves no world.
OSErr NewOrUpdateGWorld(GWorldPtr* world, short depth, Ref32<OpaqueWindowPtr> window, const Rect* r);
void SafeDisposeGWorld(GWorldPtr world);
short GetMaxDeviceDepth(const Rect* globalRect);

// Makes the world current, remembering the caller's port and device. The bracket does not
// nest: a second Begin before the End is refused (false) and changes nothing. A world
// whose pixels cannot be locked is reported and not drawn into (false).
Boolean BeginDrawingOffscreen(GWorldPtr world);
// Restores the caller's port and copies the whole world onto the same rectangle of it
// with the mode (black on white, so nothing is colourised).
void EndDrawingOffscreen(GWorldPtr world, short mode);
// Copies the whole world to dst of the current port.
void CopyOffscreenToPort(GWorldPtr world, short mode, const Rect* dst);

// Alert 130 with the message as ^0.
void ShowErrorMessageAlert(ConstStr255Param message);
// The same alert for an error the caller cannot recover from. The program is not ended
// (open documents would be lost): the caller abandons its operation instead.
void ShowFatalErrorMessageAlert(ConstStr255Param message);

namespace lv {
// Messages shown through alert 130, for tests.
unsigned error_alert_count();
}
