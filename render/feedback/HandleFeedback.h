// Editing handles, rotated quadrilaterals and arc bands on the current QuickDraw port:
// the feedback the drag loops of the canvas tools draw, and the bounds of an arc band.
//
// An arc band is the sector of a ring between an oval and the same oval inset by the
// thickness; angles are whole degrees, 0 at twelve o'clock and clockwise.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

extern SInt16 gHandleSize;        // handle size in pixels (2)
extern UInt8 gHandleWhiteRim;     // handles and edges get a white under-stroke (set)
extern UInt8 gShowEnvelopeHandles; // envelope handles and control lines are drawn (set)
extern SInt16 gSavedPenMode;      // the pen mode DrawCrossHandle restores after its XOR line

// Handles.
void PaintHandleAt(SInt16 h, SInt16 v);
void FrameHandleAt(SInt16 h, SInt16 v);
void DrawHandleSquare(SInt16 h, SInt16 v, Boolean dimmed);
void DrawCrossHandle(SInt16 h, SInt16 v, SInt16 anchorH, SInt16 anchorV);

// Quadrilaterals: top-left, bottom-left, top-right, bottom-right.
void RectToQuadrilateral(Point quad[4], const Rect* rect);
// Turns the four points about gRotationCentreInView.
void RotateQuadrilateral(Point quad[4], SInt32 degrees);
void FramePointQuad(Point p0, Point p1, Point p2, Point p3);
// A frame with a two-pixel drop shadow at the bottom and right, in the current pen.
void FrameRectWithShadow(const Rect* rect);

// Arc bands.
void FrameArcBand(const Rect* rect, SInt16 start, SInt16 extent, SInt16 thickness);
void ComputeArcBandBounds(const Rect* rect, Rect* outRect, SInt16 start, SInt16 extent, SInt16 thickness);

namespace lv {
void reset_shape_handles();
}
