// The font panel: the desktop's font chooser, which the Font menu's first item and the
// toolbar's fonts item open, and whose choices change the font of the selected texts.
#pragma once

#include "platform/quickdraw/QDTextStyle.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

// The panel's last choice, as the font selection event gave it.
struct FontPanelChoice {
    UInt32 fontID;     // ATSUI font; 0 when none was given
    SInt16 family;     // Font Manager family; -1 when none was given
    SInt16 style;      // QuickDraw face bits
    Fixed size;        // 0 when none was given
    Boolean hasColor;
    RGBColor color;
};
extern FontPanelChoice gFontPanelChoice;

// Shows the panel in front, showing the current text font, size and face; its choices
// come back to the application as font selection events.
void ShowFontPanel();
// ShowCocoaFontPanel, for callers that take it by this name.
void ShowFontPanelForwarder();
// Tells the panel the current text font (with its face) and size, and sends its choices to
// the window's event target, from where they reach the application's handler too; with no
// window, to the application.
void SetFontPanelSelection(WindowRef window);
// The application's handler of font selection events ('font' 2): reads the font (the
// ATSUI font, else the family and face), the size and the colour, makes them the current
// text font and face, and gives the font and face to every selected text. Answers the
// result of the ATSUI font's conversion to a family, or eventNotHandledErr when the event
// gave a family.
OSStatus HandleFontPanelSelection(EventRef event);
// Gives the family and face to every selected text (its record and its drawn letters) and
// redraws them; `oldScript` is the script the texts were written in. Answers whether a
// text changed.
Boolean ApplyFontToSelectedTexts(SInt16 family, Style face, TextEncoding oldScript);

namespace lv {
// How many times the font panel was asked for in this run (tests compare counts).
int font_panel_requests();
void reset_font_panel_choice();
}
