// Rectangles from drags and small frame drawings of the canvas tools: the band a
// band-creation drag spans, fitting a rectangle to a frame by drag kind, a Fixed
// rectangle framed, a cross in a rectangle and the region of such a cross.
#pragma once

#include "foundation/geometry/FixedTypes.h"
#include "platform/quickdraw/Quickdraw.h"

// Kinds 6 and 7 give a vertical band between the points' h across the limit's height,
// kinds 8 and 9 a horizontal band between their v across its width, any other kind the
// rectangle the two points span.
void RectFromDragPointsForKind(Point p1, Point p2, SInt16 kind, const Rect* limit, Rect* out);
// Kinds 6 and 7 (by width) and 8 and 9 (by height): r fitted into the frame keeping its
// proportions when the frame is the smaller, else r made to cover it; the result replaces
// the frame. Other kinds leave it alone.
void ConstrainDragRectForKind(SInt16 kind, Rect r, Rect* frame);
// Frames the Fixed rectangle with the current pen.
void FrameLongRect(const MyFixedRect* r);
// The rectangle's two diagonals, inside its right and bottom edges.
void DrawCrossInRect(Rect r);
// The region of an X: the rectangle less four triangles, one along each edge, whose
// apexes stop one point short of the centre. A rectangle 8 points or less wide or high
// stays whole.
void SubtractCrossTriangles(RgnHandle region, Rect r);
// A developer's loupe: until the mouse button goes down, the square of `radius` around the
// mouse (kept on the desktop) is shown eight times larger, screened and framed, about
// (h, v) in `port` (the desktop port when null); then it waits for the button to go up.
void MagnifyUnderMouse(CGrafPtr port, SInt16 radius, SInt16 h, SInt16 v);
