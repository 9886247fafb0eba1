// The marks a printed page carries around its artwork: crop marks at its corners,
// registration marks beside its edges, and for a separation plate a label naming the
// plate and the document. A tiled job's sheets carry instead the boundary lines of their
// tile, white bands over the overlap and labels, driven by one padded line of tile
// variables that the job rewrites in place for each tile.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

#include <string>

// The boundary lines take their colour and width from the Print Marks menu's two choice
// groups (gPrintOptions.marksChoiceA: 10 to 16 red, green, blue, cyan, magenta, yellow,
// black, else dark grey; marksChoiceB: 19, 20, 21 lines of 0.1, 0.5 and 1 point, else the
// thinnest line).
//
// Where the tile variables line lies in the job's file; -1 when none was written.
extern SInt32 gTileVariablesOffset;

// The artwork rectangle in page points, in the coordinates the objects are written in.
void WritePrintMarks(const Rect& artwork);
void WriteRegistrationMark(SInt32 x, SInt32 y);
// The tile variables of the current tile of gPrintTileLayout as one line padded with
// blanks to width - 1 characters and a CR (longer lines are not padded).
void FormatTileVariables(SInt16 width, std::string& out);
// The start of a label (message 113, else 465), the document's name without ".zqdx",
// and "    ) show".
void WriteDocumentNameLabel(Boolean which);

namespace lv {
void reset_print_marks();
}
