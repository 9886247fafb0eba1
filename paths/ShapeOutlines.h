// Shape outlines: every panel shape is laid out in a canonical 1000 by 1000 box and mapped
// into its envelope, so rectangles, ovals, polygons and stars bend with the envelope.
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "paths/DistortionRec.h"
#include "paths/PathEngineState.h"

// The shape kinds.
enum : SInt32 {
    kShapeEnvelope = 0,
    kShapeRoundRect = 1,
    kShapeOval = 2,
    kShapePolygon = 3,
    kShapeDiamond = 4,
    kShapeStar = 5,
    kShapeHalfOvalBottom = 7,
    kShapePathObject = 10,
    kShapeRoundRectConcave = 11,
    kShapeRoundRectS = 12,
    kShapeRoundRectReversedS = 13,
    kShapeHalfOvalRight = 15,
    kShapeHalfOvalTop = 16,
    kShapeHalfOvalLeft = 17,
    kShapeArcBand = 18,
};

constexpr Fixed kCanonicalBoxSize = 1000 * 65536;

// The working path gets the outline of gCurShapeKind in the envelope. Curved edges must
// have been sampled into the edge tables first (see FlattenDistortionRecFEdge). Returns 1.
SInt32 BuildShapeOutline(DistortionRecF* recF, SInt32 multiplier, SInt32 polygonSelector);
void BuildEnvelopeOutline(const DistortionRecF* recF);
void BuildRoundRectOutline(const DistortionRecF* recF, Fixed radius, SInt32 multiplier);
void BuildPolygonPresetOutline(const DistortionRecF* recF);
void BuildPolygonShapeOutline(const DistortionRecF* recF, MyFixedRect box);
Boolean BuildGlyphSampleOutline(UInt32 charCode, Boolean subdivide);
void BuildNineSidedTestPolygon(const DistortionRecF* recF, MyFixedRect box);
