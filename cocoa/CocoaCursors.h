// The cursors of the Cocoa layer that cursor adjustment defers to.
//
// LV_STANDIN("cocoa") FIXME: the least cursor adjustment needs; the Cocoa text editor completes them.
#pragma once

#include "platform/core/MacTypes.h"

// Makes the Cocoa layer's drop cursor current (the stand-in is the black-and-white drop
// cursor).
void SetCocoaDropCursor();
// Sets the I-beam or the arrow and answers non-zero when the visible text editor lies
// under the mouse; 0 otherwise (no editor is shown yet).
Boolean AdjustCursorForCocoaTextEditor();
