// Object pictures: a styled object drawn through QuickDraw regions into a colour world and
// a 1-bit mask world, and the masked result recorded as the object's picture (its
// thePicHandle), which the clipboard, drag and drop and the Quartz document renderer
// draw. Also the stepped (zoom) shadows drawn the same way.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/quickdraw/QDOffscreen.h"

// Set when a region grew beyond gRegionSizeLimit and was not used.
extern UInt8 gRegionTooComplex;
// While set, BuildObjectRegionFromRendering advances the progress display.
extern UInt8 gShowRenderProgress;
// The union of the object's and its scaled shadow's rectangles, left by
// ComputeScaledShadowRect and by the stepped shadow painters.
extern Rect gShadowUnionRect;

// Makes the object's picture: step and count give its share of the progress display,
// port and device the world to come back to. True when the region drawing failed (the
// picture is then left as it was); false otherwise, also for a hidden or deleted object,
// which is skipped. A drawing that leaves nothing gets a placeholder picture (the frame
// and its diagonals); no memory for the worlds or a cancel clears the picture.
Boolean BuildObjectRegionFromRendering(ObjectRecHandle h, SInt32 step, SInt32 count, CGrafPtr port, GDHandle device);
// Makes gRegionPaintColorWorld and gRegionPaintMaskWorld over r, both white; 1 on
// success, 0 (nothing made) without memory.
SInt16 NewRegionPaintWorlds(const Rect* r);
void DisposeRegionPaintWorlds();
// Draws the object through regions, into the world pair when `intoWorlds`. 1 when done,
// 0 when its region could not be built or was too complex.
SInt16 BuildObjectOutlineRegion(ObjectRecHandle h, Boolean intoWorlds, Boolean isPanel);
// The object's current picture drawn at its own bounds into the mask world and turned into
// a region (in `out`); empty when there is no picture or no mask world.
void DrawObjectPictureRegion(ObjectRecHandle h, RgnHandle out);
// The styled painting of one object's region: shadow (with the shadow fill on), then the
// main parts when `mainParts`; the object records the paint type used.
void PaintObjectRegions(ObjectRecHandle h, RgnHandle region, Boolean mainParts);
// Paints the parts of the current style through the region, each grown or shrunk by its
// reach in its colours and pattern: the shadow (moved by the scaled offset, or stepped
// for the zoom kinds) with `shadow`, the main parts with `mainParts`. `extra`, when given,
// is united into the painted bounds, which the active object keeps as its totalImageRect.
void PaintStyledObjectRegion(RgnHandle region, Boolean mainParts, Boolean shadow, const Rect* extra);
// Draws the object through regions in the current port: its shadow first when wanted and
// the output allows one, then its main parts. Its totalImageRect becomes the bounds of what
// was drawn, united with `extra` when given.
void DrawObjectForRegionRender(ObjectRecHandle h, Boolean shadowWanted, const Rect* extra);
// The sum of the sizes of every object's picture in the current document.
SInt32 TotalObjectPictureSize();

// ---- Stepped shadows ------------------------------------------------------------------

// The zoom shadow's end rectangle: r scaled by the shadow scale about its centre and moved
// by the scaled shadow offset, at least one point each way; gShadowUnionRect becomes its
// union with r.
void ComputeScaledShadowRect(Rect* s, const Rect* r);
// The number of steps of a stepped shadow between the two rectangles at the current
// density and output scale: at least 1, at most kMaxSteppedShadowSteps.
SInt32 SteppedShadowStepCount(const Rect* objectRect, const Rect* shadowRect);
constexpr SInt32 kMaxSteppedShadowSteps = 255;
// The grey level of one step (threeDKind 5: step, 6: count − step, others: the default),
// brought into 2..64 and stored as the shadow fill selector.
SInt16 SetShadowStepLevel(SInt32 count, SInt32 step, SInt16 defaultLevel);
// Paints the stepped shadow of the region (in objectRect's place) farthest step first:
// each step a copy of the region mapped into the rectangle k/n of the way to the shadow
// rectangle (ComputeScaledShadowRect's unless one is given).
void PaintSteppedShadowRegions(RgnHandle region, const Rect* objectRect, const Rect* shadowRect);
// One step (0-based, of count): shadow outline ring, pinstripe ring, then the fill, whose
// colour for the blended kinds lies step / count of the way between the shadow fill's
// colours. `work` is scratch.
void PaintShadowStepRegion(RgnHandle region, RgnHandle work, SInt32 step, SInt32 count);
// The zoom shadow of the active object drawn step by step through its outline for output
// (the envelope mapped into each step's rectangle).
void DrawSteppedShadowForOutput(ObjectRecHandle h);
