// The tiling and stacking of the document windows. The commands of a document window
// (zoom steps, rulers on and off, the style workshop toggle) are in
// shell/pageview/PageViewCommands.h; the events that zoom or scroll a window, the
// auto-scroll timer and the window title with the zoom in shell/pageview/PageViewEvents.h;
// the page background in render/page/PageBackground.h.
#pragma once

#include "foundation/AutoScrollStep.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"
#include "model/WindowControlBlock.h"
#include "render/page/PageBackground.h"
#include "shell/pageview/PageViewCommands.h"
#include "shell/pageview/PageViewEvents.h"

void PlaceWindowInFrontOf(WindowRef window, WindowRef other);
GDHandle GetDeviceWithLargestIntersection(Rect r);
void TileDocumentWindows(Boolean inRows);
void StackDocumentWindows();

// The grid TileDocumentWindows uses for n windows.
void TileGrid(SInt16 n, Boolean inRows, SInt16* rows, SInt16* columns);
