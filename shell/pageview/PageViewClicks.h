// Clicks in a document window's content: the rulers make guides; in the page view the
// tool in effect (gEffectiveTool) decides: the mover selects, moves and resizes, the
// creation tools make objects from their drags, the hand scrolls, the magnifier zooms,
// the line tool draws a line. A click that changed the document marks it changed.
#pragma once

#include "model/WindowControlBlock.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"

// The point is in window coordinates. noErr when the click changed the document, else
// the tool loop's status (eventNotHandledErr outside the page view and rulers).
OSStatus HandlePageViewContentClick(Point where, EventRef event, WindowControlBlock* block);
