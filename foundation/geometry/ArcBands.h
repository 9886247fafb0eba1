// Arc bands and shape outlines: the geometry that turns a shape record into something
// drawable — the angular inset that makes a band's ends meet the ellipse, the band as a
// region and as a Quartz path, and the envelope outline as a region.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

struct DistortionRec;
struct DistortionRecF;

// When set, the feedback adds control lines and handle squares.
extern UInt8 gShowShapeHandles;

// Arc fields of a circle record: start angle (whole degrees from 12 o'clock, clockwise),
// extent and band thickness (1/20000 of the width).
SInt16 ArcStartOf(const DistortionRec& r);
SInt16 ArcExtentOf(const DistortionRec& r);
SInt16 ArcThicknessOf(const DistortionRec& r);

// The inset angle in Fixed degrees: asin(t / (R - t)) in degrees.
void ArcBandAngle(Fixed* result, Fixed R, Fixed t);
void ArcBandAngleForRect(Fixed* result, Rect r, SInt32 bandWidth);
void InsetArcAnglesForThickness(DistortionRec* rec);
void InsetArcAnglesForThicknessF(DistortionRecF* rec);
// The band's region (replacing `region`), with round ends for panel shape kinds 2 and 8.
void ArcBandRegion(RgnHandle region, const DistortionRec* rec);
// Circle records: ArcBandRegion; envelopes: the outline recorded as a region.
void BuildShapeOutlineRgn(const DistortionRec* rec, RgnHandle region);
// A new path (the caller releases it): the band between the two radii from startDeg to
// endDeg, a ring when they differ by 360, with round ends when asked.
CGMutablePathRef CreateArcBandPath(float centerH, float centerV, float innerRadius, float outerRadius, double startDeg,
    double endDeg, const DistortionRecF* rec, Boolean roundEnds);
SInt16 QuadrantOfAngle(SInt32 angle);
void CornerLabelPoint(Point* result, SInt16 quadrant, const Rect* r);
