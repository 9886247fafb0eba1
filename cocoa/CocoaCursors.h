// The cursors of the Cocoa layer that cursor adjustment defers to.
//
// LV_STANDIN("cocoa") FIXME: the least cursor adjustment needs; the Cocoa text editor completes them.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"

// Makes the Cocoa layer's drop cursor current (the stand-in is the black-and-white drop
// cursor).
void SetCocoaDropCursor();
// While the text editor is visible: the I-beam over its text rectangle, else the arrow,
// and true; false while it is closed.
Boolean AdjustCursorForCocoaTextEditor(Point globalMouse);
