// UTF-16 text drawn and measured in wrapped lines, and drawn at the pen.
#pragma once

#include "platform/cf/CFString.h"
#include "platform/fonts/ATSUnicode.h"

// Draws the text in one style from (x, y) in points; with a line width above 0 it is
// broken into lines at that width, each one line height (ascent + descent of the whole
// text) below the last. paramErr for missing text or style; an empty text draws
// nothing. Stops after as many lines as characters, so a width narrower than any letter
// still ends.
OSStatus DrawUniTextWrapped(const UniChar* text, UniCharCount length, ATSUStyle style, Fixed x, Fixed y,
    Fixed lineWidth);
// The bounds of the text as DrawUniTextWrapped would draw it at (0, 0), in whole points.
OSStatus MeasureUniTextWrapped(const UniChar* text, UniCharCount length, ATSUStyle style, Fixed lineWidth,
    Rect* bounds);
// Draws text[offset .. offset + length) in the current port's text style at the pen and
// moves the pen past it.
OSStatus DrawUniTextAtPen(const UniChar* text, UniCharArrayOffset offset, UniCharCount length);
// The same for a Core Foundation string (its characters copied into a temporary buffer).
OSStatus DrawCFStringWrapped(CFStringRef string, ATSUStyle style, Fixed x, Fixed y, Fixed lineWidth);
OSStatus MeasureCFStringWrapped(CFStringRef string, ATSUStyle style, Fixed lineWidth, Rect* bounds);
