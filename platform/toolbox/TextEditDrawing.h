// Line breaking and drawing of plain TextEdit records (platform/core/TextEdit.h holds the
// record): a text shown as it is in a window or on a printed page, in the record's font,
// size and face, with its line height and ascent.
//
// Lines break after the last space that lets them fit the destination's width (a word
// wider than the whole width breaks between characters), and after each carriage return;
// with crOnly set only carriage returns break them. Spaces that end a line are not
// measured. Widths are those of the current port's text calls.
#pragma once

#include "platform/core/TextEdit.h"

// Breaks the text into lines for the destination rectangle: nLines and lineStarts. On
// memFullErr the record keeps the lines it had.
void TECalText(TEHandle te);
// Draws the lines that cross `rUpdate`, clipped to it and to the view rectangle: line n
// has its baseline at destRect.top + n x lineHeight + fontAscent, placed by the record's
// justification. Nothing is erased. Calls TECalText first when the text was never broken.
void TEUpdate(const Rect* rUpdate, TEHandle te);
// The offset of the first character of line `line` (0-based); the text length past the
// last line.
SInt32 TEGetLineStart(TEHandle te, SInt32 line);
