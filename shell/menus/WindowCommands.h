// The commands of a document window (zoom steps, rulers on and off, the style workshop
// toggle) and the tiling and stacking of the document windows. The events that zoom or
// scroll a window, the auto-scroll timer and the window title with the zoom are in
// shell/pageview/PageViewEvents.h; the page background in render/page/PageBackground.h.
#pragma once

#include "foundation/AutoScrollStep.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"
#include "model/WindowControlBlock.h"
#include "render/page/PageBackground.h"
#include "shell/pageview/PageViewEvents.h"

constexpr UInt32 kToggleRulersCommand = FOUR_CHAR_CODE("SHHD");
constexpr UInt32 kToggleRulersCommand2 = FOUR_CHAR_CODE("Sbep");
// The trash command, and the command of the ruler views: both play the poof at the mouse.
// The page window's button that shows or hides the style workshop.
constexpr UInt32 kToggleWorkshopCommand = FOUR_CHAR_CODE("Spop");
constexpr UInt32 kTrashCommand = FOUR_CHAR_CODE("trsh");
constexpr UInt32 kRulerViewCommand = FOUR_CHAR_CODE("BEEP");

OSStatus HandleDocumentWindowCommand(EventHandlerCallRef call, EventRef event, void* userData);
OSStatus HandleContentSubviewClick(EventHandlerCallRef call, EventRef event, void* userData);
void PlaceWindowInFrontOf(WindowRef window, WindowRef other);
GDHandle GetDeviceWithLargestIntersection(Rect r);
void TileDocumentWindows(Boolean inRows);
void StackDocumentWindows();

// The grid TileDocumentWindows uses for n windows.
void TileGrid(SInt16 n, Boolean inRows, SInt16* rows, SInt16* columns);
