// Region painting of styled objects: the object's integer outline becomes a QuickDraw
// region and each part is painted as that region grown or shrunk by the part's reach, in
// the part's colours and pattern, shadow first; optionally every paint also goes into a
// colour world and a mask world.
#pragma once

#include "styles/StyleServices.h"  // what other folders call here is declared there

#include "paths/DistortionRec.h"
#include "platform/quickdraw/QDOffscreen.h"

// The outline mode marker: 2 after BuildObjectOutlines, 1 while an object is painted with
// regions, 0 for wireframe drawing.
extern SInt32 gOutlineMode;
// The drawing rectangle: the bounds of the current outline grown by the stroke reach;
// the painted area is its union with the shadow's rectangle.
extern Rect gDrawingRect;
extern Rect gPaintedRect;

// While set, every paint also goes into the colour world (in its colours) and the mask
// world (in black); the saved world is made current again afterwards.
extern UInt8 gRegionPaintIntoWorlds;
extern GWorldPtr gRegionPaintColorWorld;
extern GWorldPtr gRegionPaintMaskWorld;
extern GWorldPtr gRegionPaintSavedWorld;
// Regions whose stored size passes this are not painted (the object is drawn as a wire
// frame instead).
extern SInt16 gRegionSizeLimit;

// FIXME: owned by the renderer and the object model (the update rectangle, the port
// drawing flags, the part pattern list) and by the output code (the output resolution);
// they are defined here still and have yet to move to their owners.
extern Rect gUpdateRect;
extern UInt8 gPortDrawingSuppressed;
extern UInt8 gPortDrawingForced;
extern Handle gPatternList; // pattern n is the 8 bytes at n × 8
extern SInt16 gOutputResolutionPercent;

// Pattern n of the part pattern list (1-257 the part settings' patterns, 1-64 also the
// grey levels of blends); black where the list has none.
Pattern PartPattern(SInt32 n);

void DrawObjectWithRegions(const DistortionRec* envelope, SInt32 drawMain, SInt32 drawShadow, SInt32 clipToUpdate,
    SInt32 sizeFromBounds);
void PaintStyledRegions(SInt32 drawMain, SInt32 drawShadow, SInt32 offsetShadow, SInt32 rescaleFirst);
// The drawing operation (FrameRgn or FillRgn of the region, FillOval of the oval, else the
// outline played) in the targets: the two worlds in mask-building mode, then the port.
void PaintToTargets(RgnHandle region, const Rect* oval, const Pattern* pattern, SInt32 playMain, SInt32 playShadow,
    SInt32 frame);
void FillRegionWithPattern(RgnHandle region, const Pattern* pattern);
void FrameRegionToTargets(RgnHandle region);
void FillOvalToTargets(const Rect* oval, const Pattern* pattern);
void PlayOutlineToTargets(SInt32 playMain, SInt32 playShadow);
void DrawLineToTargets(Point from, Point to, SInt32 unused1, SInt32 unused2);
void FrameArcBandToTargets(const Rect* r, SInt16 startAngle, SInt16 extent, SInt16 thickness, SInt32 unused1,
    SInt32 unused2);
// 1 when the region made from the integer outline (or the current arc record) is not empty.
SInt32 MakeRegionFromQDOutline(RgnHandle region);
// The stored size of the outline's region, estimated at a sixteenth of the size; at most
// 32000.
SInt32 EstimateRegionSize();
// Draws the integer outline with the current pen (offset by the shadow for the shadow).
void PlayQDOutlineList(SInt32 playMain, SInt32 playShadow);
