// Where dialogs and small windows are placed on the main screen. Each takes the port of
// the window (or dialog) and moves its window without bringing it to the front.
#pragma once

#include "foundation/WindowCentering.h"
#include "platform/toolbox/Dialogs.h"

// The port's window centred on the parent port's window, or placed as an alert on it;
// errInvalidWindowPtr (the window stays) when either is not a window.
OSStatus ShowCocoaAlertForWindow(CGrafPtr port, CGrafPtr parentPort);
OSStatus AlertPositionWindowOnParent(CGrafPtr port, CGrafPtr parentPort);
// The deepest screen's rectangle (the main screen's when there is none), and a window
// centred on it, brought to the front with its port current.
void GetDeepestScreenRect(Rect* out);
void CenterWindowOnDeepestScreen(WindowRef window);
// Dialogs call it with item 1 once they are shown; it does nothing.
void NoOpDialogHook(DialogRef dialog, SInt16 item);
