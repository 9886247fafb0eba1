// A window's opacity: how much of what lies behind the whole window (frame and content)
// shows through it. Kept apart from MacWindows.h, which nearly everything includes.
#pragma once

#include "platform/quartz/CGGeometry.h"
#include "platform/toolbox/ToolboxTypes.h"

// Sets the window's alpha, 0 (invisible) to 1 (opaque); values outside are taken to the
// nearer end. errInvalidWindowRef for no window or one that is gone; paramErr for NaN.
OSStatus SetWindowAlpha(WindowRef window, CGFloat alpha);
// The window's alpha (1 until it is set).
OSStatus GetWindowAlpha(WindowRef window, CGFloat* outAlpha);
