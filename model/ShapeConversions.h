// Shape records in their two forms: DistortionRec (integer Points: stored, undone and
// edited by the handles) and DistortionRecF (Fixed: what the renderers map through); the
// conversions between them, the sampling of curved edges and the character-warp switches.
#pragma once

#include "paths/PathTypes.h"
#include "model/ObjectKinds.h"

// The records being rendered and whether characters are warped.
extern DistortionRec* gCurWarpRec;
extern DistortionRecF* gCurWarpRecF;
extern UInt8 gWarpCharacters;
extern UInt8 gWarpPrecise;
extern UInt8 gSuppressPreciseWarp;
extern UInt8 gPaintType2Warp;   // the paint-type-2 warp setting
extern UInt8 gCirclePanelConverted;

// Bounds shifted into Fixed, points shifted left by 16; a circle record keeps its raw
// arc values. With a circle template its arc settings are kept in the Fixed record.
void ConvertDistortionRecToF(const DistortionRec* rec, DistortionRecF* recF, const DistortionRec* circleTemplate);
// The inverse: bounds rounded with FixRound, points floored (the high 16 bits).
void ConvertDistortionRecFToRec(const DistortionRecF* recF, DistortionRec* rec);
// Samples the top or bottom edge into gEdgeSampleCount + 1 points and cumulative lengths;
// returns the edge's length.
Fixed FlattenDistortionRecFEdge(const DistortionRecF* recF, Boolean isTop, MyFixedPoint* points, Fixed* lengths);
void SetCharWarpFlags(DistortionRec* rec, DistortionRecF* recF);
// gEdgeSampleCount + 1 points around the rectangle into the top edge table.
void SampleRectOutline(const MyFixedRect* r);
void MakeLineThroughPoint(MyFixedPoint* out1, MyFixedPoint* out2, MyFixedPoint point, MyFixedPoint direction);
// Keeps a character cell's sides perpendicular to its building edge and equally long.
void SquareShapeSides(MyFixedPoint* p1, MyFixedPoint* p2, MyFixedPoint* p3, MyFixedPoint* p4,
    const DistortionRecF* recF);

// Makes the object active and prepares its shape for rendering: a circle panel becomes
// its Bezier form (the circle kept as template), curved edges are sampled into the edge
// tables, and the object's stored path is loaded into the path engine. True when a path
// was loaded.
Boolean PrepareObjectDistortion(ObjectRecHandle h);
// The shape part of that preparation alone (active object, circle panel to Bezier form,
// edge tables); the records prepared are copied out. False for an object without a shape.
Boolean PrepareObjectShapeRecords(ObjectRecHandle h, DistortionRec* shape, DistortionRecF* recF);
