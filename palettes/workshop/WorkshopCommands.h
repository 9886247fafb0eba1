// The style workshop's command router: every control of its pages carries a command,
// which reaches the window and is routed here to the page operation that reads the
// control and stores its value in the current settings, and the linked stroke-mode
// rules of the fill, outline and inline.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/MacWindows.h"

// Routes one command; true when it was the workshop's (it then goes no further).
Boolean RouteWorkshopCommand(UInt32 command);

// Fill drawn as a stroke, outline drawn as a centred stroke, and the inline's position
// (0 inner, 1 centre, 2 outer), on the main parts on page 0 and the shadow parts
// otherwise; with `apply` the active object takes the change.
void SetFillIsStroke(Boolean on, Boolean apply);
void SetOutlineIsStroke(Boolean on, Boolean apply);
void SetInlineStrokeType(SInt32 type, Boolean apply);
// 'REVS': turns a directed blend round, or a double blend's in/out, on the current page.
void ReverseCurrentFill();

// Page 0 redraws its tabs and reloads the current element's pane; other pages the
// shadow page's controls.
void RefreshWorkshopPageView(Boolean value);
// After a slider popup of the workshop closed: the element it edited is switched on.
void SyncWorkshopAfterSliderPopup(WindowRef owner);
// The colour popup's choice: 2 with a and not b, otherwise 1, as the element's setting.
void SetElementSettingFromColorChoice(Boolean a, Boolean b);
