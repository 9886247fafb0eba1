// The floating toolbar window: a window whose content is zero pixels high and shows only
// the program's toolbar. Docked along the top of its screen it spans the usable width
// and pushes the document windows below it; dragged to within 16 pixels of the top it
// snaps there.
#pragma once

#include "views/ViewServices.h"
#include "platform/toolbox/MacWindows.h"

extern WindowRef gToolbarWindow;

// The bounds the window should have; true when it is docked at the top of its screen.
Boolean GetToolbarWindowFitBounds(Rect* bounds);
OSStatus ToolbarWindowEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);

// Routines on the toolbar window that the program keeps for its clients.
void ShowToolbarWindow(Boolean keepVisible);
void MoveToolbarWindowWithDocument(WindowRef window, const Rect* newBounds, const Rect* oldBounds, SInt16 dv,
    SInt16 dh);
Boolean HandleToolbarWindowEditCommand(SInt16 item);
void InvalidateToolbarWindow();
// A toolbar button's bounds (in the toolbar window) on the screen, where a popup opens
// under it; false without a button or a toolbar window.
Boolean ToolbarButtonBoundsOnScreen(const HIRect* button, HIRect* outBounds);

// The snap of a proposed window top while the window is dragged: within 16 pixels below
// the limit (and anywhere above it) the top becomes the limit.
SInt16 SnapToolbarWindowTop(SInt16 proposedTop, SInt16 limit);
