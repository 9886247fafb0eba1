// The cursors of the Cocoa layer that cursor adjustment defers to: the drop cursor shown
// while something is dragged over a document, and the editor's I-beam.
#pragma once

#include "cocoa/CocoaServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGImage.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Cursors.h"

// The drop cursor made at the layer's first start-up from the bundle picture
// "ZQDropCursor.png"; none before. Like the layer's other objects it lives for the process
// (the layer's reset keeps it).
extern CCrsrHandle gDropCursor;

// A colour cursor of the picture, scaled to the cursor's 16 x 16 pixels, with the hot
// spot (x, y) given in the picture's pixels. An empty or missing picture gives an empty
// (fully transparent) cursor. The caller owns the cursor (DisposeCCursor).
CCrsrHandle CreateCocoaDropCursor(float x, float y, CGImageRef image);
// Reads the bundle picture and makes gDropCursor (hot spot 12, 12); once.
void MakeCocoaDropCursor();

namespace lv {
// Disposes of the drop cursor, so that the next start-up makes it again (tests).
void reset_cocoa_cursors();
}
