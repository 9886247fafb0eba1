// Text drawn in boxes: a layout broken into lines inside a QuickDraw rectangle, and
// UTF-16 text in the port's style drawn flush or justified in a framed box.
#pragma once

#include "platform/fonts/ATSUnicode.h"

// Breaks the layout's text at the line width (0: the box's width) and draws its lines
// downward from the box's top, each moved by the largest ascent before it and the
// largest descent after it. With a Quartz context in the layout (y up) the origin is
// taken from the port's bottom. Rotations other than 0 and -90 degrees draw nothing and
// answer noErr. Vertical (-90) lines run down from the box's top, the first at its right
// edge, the next ones stepping left.
OSStatus DrawLayoutInBox(ATSUTextLayout layout, const Rect* box);
// Draws the text in the current port's style wrapped inside the box (through a Quartz
// context of the port when it has one) and frames the box. With fontFallback, runs the
// port's font cannot draw get a copy of the style in a font that can.
// flush: -1 end, 1 centre, -2 start, 0 by the system direction (left to right here);
// justification a Fract (0: none); orientation 1 = vertical.
OSStatus DrawUniTextInBox(const UniChar* text, UniCharCount length, const Rect* box, SInt16 flush,
    Fract justification, SInt16 orientation, Boolean fontFallback);
