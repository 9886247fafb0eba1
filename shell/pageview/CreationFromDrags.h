// The objects the creation tools make from the rectangle dragged on the page: a headline
// text, a panel for a shape or a placed picture, and a panel that holds body text.
//
// The dragged rectangle is in gFeedbackRect, in page coordinates (the space the objects'
// rectangles are kept in).
#pragma once

#include "model/ObjectKinds.h"
#include "platform/toolbox/MacWindows.h"

// The panel whose body text the text editor edits; null when there is none.
extern ObjectRecHandle gTextContainerObject;
// Set by the place tool just before it runs the open dialog, so that the opened picture is
// placed in the new panel; cleared at every click in the page view.
extern UInt8 gPlaceFileRequested;

// A headline text (kind 8) in gFeedbackRect, active, in the tool's library style; with
// `defaultSized` it follows the text editor's size.
void CreateTextFromDrag(WindowRef window, Boolean defaultSized);
// A panel (kind 9) in gFeedbackRect of the shape tool's panel shape, active, in the
// tool's library style.
void CreatePanelFromDrag(WindowRef window);

// What a click with a creation tool (7, 8, 32, 48) makes once its drag has ended. A click
// without dragging makes the tool's default size at the click (300 x 100 headline,
// 300 x 200 body text container, 200 x 200 panel), except that an empty body-text drag
// only opens the text editor. The shape and place tools hand over to the mover
// afterwards; the text tools stay chosen.
void CreateObjectFromDrag(WindowRef window, SInt32 tool);

namespace lv {
void reset_creation_from_drags();
}
