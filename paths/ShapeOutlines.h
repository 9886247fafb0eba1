// Shape outlines: every panel shape is laid out in a canonical 1000 by 1000 box and mapped
// into its envelope, so rectangles, ovals, polygons and stars bend with the envelope.
#pragma once

#include "paths/PathServices.h"  // what other folders call here is declared there

#include "foundation/geometry/FixedPoint.h"
#include "paths/DistortionRec.h"
#include "paths/PathEngineState.h"

constexpr Fixed kCanonicalBoxSize = 1000 * 65536;

void BuildEnvelopeOutline(const DistortionRecF* recF);
void BuildRoundRectOutline(const DistortionRecF* recF, Fixed radius, SInt32 multiplier);
void BuildPolygonPresetOutline(const DistortionRecF* recF);
void BuildPolygonShapeOutline(const DistortionRecF* recF, MyFixedRect box);
Boolean BuildGlyphSampleOutline(UInt32 charCode, Boolean subdivide);
void BuildNineSidedTestPolygon(const DistortionRecF* recF, MyFixedRect box);
