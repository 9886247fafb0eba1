// Small helpers the style workshop's pages build their controls with: each control is
// made in the window, put into its pane at a frame in the pane's coordinates and given
// its command.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "views/CustomPopupButton.h"

ControlRef MakeWorkshopCheck(WindowRef window, HIViewRef pane, const Rect& frame, const char* title, UInt32 command, SInt32 value);
ControlRef MakeWorkshopRadio(WindowRef window, HIViewRef pane, const Rect& frame, const char* title, UInt32 command, SInt32 value);
ControlRef MakeWorkshopSlider(WindowRef window, HIViewRef pane, const Rect& frame, SInt32 value, SInt32 minimum,
    SInt32 maximum, ControlActionUPP action);
ControlRef MakeWorkshopArrows(WindowRef window, HIViewRef pane, const Rect& frame, SInt32 maximum, UInt32 command,
    ControlActionUPP action);
// A push button titled `title` that sends `command` when clicked.
ControlRef MakeWorkshopButton(WindowRef window, HIViewRef pane, const Rect& frame, const char* title, UInt32 command);
// A swatch button of a workshop page: the custom popup button carrying the command, with
// its role (kind and page); only the fill-kind button opens the fill-type popup.
HIViewRef MakeWorkshopSwatchButton(HIViewRef pane, const Rect& frame, UInt32 command, CustomPopupButtonKind kind, SInt32 page);

// The blend direction controls of a fill pane, from the pane's layout rectangles (18 the
// dial, 19 the reverse check box, 20 the number's well, 21 the arrows): the dial and the
// arrows carry the command, the number stands inset in its well (a pane of its own when
// asked, beneath the number). A dial that cannot be made stays null.
struct WorkshopDirectionControls {
    HIViewRef dial = nullptr;
    ControlRef reverse = nullptr;
    ControlRef arrows = nullptr;
    ControlRef well = nullptr;
    ControlRef text = nullptr;
};
WorkshopDirectionControls MakeWorkshopDirectionControls(WindowRef window, HIViewRef pane, const Rect* layout,
    UInt32 command, const ControlID* dialID, ControlActionUPP arrowsAction, bool withWell);
// Shows an angle the arrows stepped to in the dial (when there is one) and the number.
void ShowWorkshopDirection(HIViewRef dial, ControlRef text, SInt32 value);

// A static text showing the number in decimal, redrawn.
void SetWorkshopNumberText(ControlRef text, SInt32 value, const char* suffix = "");
// Shows or hides the control (nothing for null).
void ShowWorkshopControl(ControlRef control, bool visible);
SInt32 WorkshopValue(ControlRef control);
// The view's bounds in its window's content coordinates.
Rect WorkshopViewRectInWindow(HIViewRef view);
// The Quartz context of a draw event; null when the event has none.
CGContextRef WorkshopDrawContext(EventRef event);
// Draws a message string in the current port, its top-left at (h, v) in window content
// coordinates, in the small system font, set in `width` by `justification` (teFlushLeft,
// teCenter).
void DrawWorkshopCaption(SInt16 message, SInt16 h, SInt16 v, SInt16 width, SInt16 justification = 0);
// The same for a text of the program's own (UTF-8), always flush left.
void DrawWorkshopText(const char* text, SInt16 h, SInt16 v, SInt16 width);
// The four-character command of a text such as "OFOO".
UInt32 WorkshopCommandID(const char* text);
// The direction arrows' step: up adds one degree, down takes one away, wrapping round the
// arrows' range (359 up gives 0, 0 down gives 359); the new value is set and answered.
SInt32 StepDirectionArrows(ControlRef arrows, ControlPartCode part);
// The click's point in the control's own coordinates.
Point WorkshopClickPoint(ControlRef control, EventRef event);
