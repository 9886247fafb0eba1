// The width readout of the workshop's stroke panes: a small well beside each width slider
// showing a cross drawn at the slider's width, and the slider's width in words in the
// static text beneath it. One routine serves the main page's and the shadow page's panes.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/HIView.h"

#include <string>

// The stroke width a width slider's value stands for: 0 is the hairline (half a point),
// 1-40 are points, anything above 40 is held at 40.
float WidthForSliderValue(SInt32 value);
// What the readout text says for a slider value: " - hairline - " for 0, else "12 pt".
std::string WidthReadoutText(SInt32 value);
// The width readout of `pane` (a main-page or shadow-page width pane): with drawSample,
// the cross at the width its slider holds, drawn in `context` inside `rect` (the pane's
// bounds) inset by 6; with setText, the readout text set from the slider. A view that is
// no width pane draws and sets nothing.
void DrawWidthSample(HIViewRef pane, CGContextRef context, const Rect& rect, Boolean drawSample, Boolean setText);
// A width pane's face: a generic well over its bounds, then the sample and the text.
void DrawWidthPane(HIViewRef pane, CGContextRef context);
// The draw handler the width panes are made with.
OSStatus DrawWidthPaneHandler(EventHandlerCallRef, EventRef event, void* userData);
// The slider of `pane` changed: its text is set and the pane redrawn.
void ShowWidthReadout(HIViewRef pane);
