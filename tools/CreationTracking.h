// The loops of the creation tools (text, shape and place frames, lines) and of the two
// view tools (hand and magnifier). Points are window-local.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

// Rubber-bands the outline of the object about to be made (the shape of the current shape
// variant; Shift makes a square) and leaves its rectangle in gFeedbackRect, in page
// coordinates: empty at the click when nothing was dragged. The caller makes the object.
// Body text takes the shape of the current container; without Option a click in a panel
// makes that panel the text's container (gTextContainerObject) instead of a drag.
// With Control held the page view's contextual menu is offered first, and a command
// chosen from it ends the click. 0, or eventNotHandledErr without a page view or when the
// menu took the click.
OSStatus TrackCreationDrag(WindowRef window, EventRef event, Point click);

// The shape tool with the new-object defaults of the current container (the shape
// variant its frame takes): the custom path, the glyph preset (7 when the row names none
// in 0 to 31) with its font, or the arc of the row, which becomes the working arc entry
// and the arc settings.
void LoadShapeToolDefaults();

// Rubber-bands a straight line and makes it a selected path object (a move and one
// curve whose control points lie on its ends). Nothing when it ends where it began or
// is cancelled. eventNotHandledErr, as the caller goes on.
OSStatus TrackLineTool(WindowRef window, EventRef event);

// Scrolls the page view with the mouse: the page moves by the offset from the mouse-down
// point, from the scroll position at the mouse-down. 0, or eventNotHandledErr without a
// page view.
OSStatus TrackHandTool(WindowRef window, EventRef event);

// Tool 34: zooms to a dragged rectangle more than 2 pixels on both sides, else one step in
// at its centre. Tool 35: one step out at the click.
OSStatus TrackMagnifyTool(WindowRef window, EventRef event, Point click);
