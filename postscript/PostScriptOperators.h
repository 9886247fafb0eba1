// Path and graphics-state operators in PostScript text: single operators (move, line,
// curve, arc, translate, scale, line width, cap, join, overprint) and the walkers that
// write a whole outline from the path engine's node lists. Each has the Illustrator form
// (one-letter operators, y flipped against the page) and the program's own form (the
// procedure set's names, an outline cut into procedures of about 2000 bytes).
#pragma once

#include "foundation/geometry/FixedTypes.h"
#include "platform/core/MacTypes.h"

#include <string>
#include <vector>

void WriteFixedMoveTo(Fixed x, Fixed y);
void WriteFixedLineTo(Fixed x, Fixed y);
void WriteFixedPointPair(Fixed v, Fixed h);
void WriteFixedCurveTo(MyFixedPoint end, MyFixedPoint control1, MyFixedPoint control2);
// An arc about `centre` from angle1 to angle2 (degrees, growing from x toward y in the
// output's coordinates), turning with the angles or, clockwise, against them; the current
// point is joined to its start by a line. The Illustrator form has no arc: it goes as
// curves of at most a quarter turn each.
void WriteFixedArc(MyFixedPoint centre, Fixed radius, Fixed angle1, Fixed angle2, Boolean clockwise);
void WriteFixedLineWidth(Fixed width);
void WriteFixedScale(Fixed sx, Fixed sy);
void WriteFixedTranslate(Fixed x, Fixed y);
// Integers in points, or in tenths of a point while gPSTenthsUnits is set.
void WriteMoveTo(SInt32 x, SInt32 y);
void WriteLineTo(SInt32 x, SInt32 y);
void WritePointPair(Point p);
void WriteCurveTo(Point end, Point control1, Point control2);
void WriteCoordinatePair(SInt32 a, SInt32 b);
void WriteArc(Point centre, SInt32 radius, SInt32 angle1, SInt32 angle2, Boolean clockwise);
void WriteTranslate(SInt32 x, SInt32 y);
void WritePSInteger(SInt32 n, Boolean blankBefore, Boolean blankAfter, Boolean lineEnd);
void WriteLineWidth(SInt32 width);
void WriteLineCap(SInt32 cap);
// The dash pattern from its start: lengths in points, none for a solid line.
void WriteLineDash(const std::vector<SInt32>& lengths);
void WriteLineJoin(SInt32 join, SInt32 miterLimitHundredths);
void WriteOverprint(Boolean on);
void WritePSBeginProc();
void WritePSClosePath();
void WritePathProcClose();

// The current outline with its brackets: paint kind 0 none, 1 stroke, 2 fill, 3 both.
void WriteObjectPath(SInt32 paintKind, Boolean shadowPass, Boolean endFlag, Boolean fixedList);
void WritePathNodeListPath(SInt32 paintKind, Boolean shadowPass, Boolean endFlag);
void WriteQDOutlinePath(SInt32 paintKind, Boolean shadowPass, Boolean endFlag);
// The closed path of the arc band being painted (the region painter's arc record).
void WriteArcBandPath();

namespace lv {
// An integer as the writers put it: tenths of a point become decimals while
// gPSTenthsUnits is set (-5 gives -0.5, 37 gives 3.7).
std::string ps_units(SInt32 value);
}
