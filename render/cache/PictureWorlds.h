// Pictures turned into offscreen worlds, and small drawing utilities beside the document
// renderers.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "paths/DistortionRec.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/HIView.h"

// A world of the picture's frame (depth 0 is gScreenDepth) erased with the background
// colour with the picture drawn in it, and optionally an 8-bit mask world as the document
// renderers make it. False for a null picture, on a cancel (nothing is handed out) or when
// no world could be made.
Boolean RenderPictureToWorld(GWorldPtr* world, GWorldPtr* mask, PicHandle picture, const RGBColor* background,
    SInt16 depth);
// Replaces the picture by one holding its rendering as pixels, over its whole frame.
void RasterizePictureInPlace(PicHandle* picture);
// A 32-bit world of the application's 'PICT' id, its frame moved to (0, 0), with the
// picture drawn in it; null when the picture or the world cannot be had.
GWorldPtr LoadPictureIntoWorld(SInt16 pictureID);
// value / 125, truncating.
SInt32 DivideBy125(SInt32 value);

// The picture of a picture background (template image type 2) as RenderPictureToWorld
// makes it, on the template's background colour: the document's background picture, or
// the program's default one when the template names it. False without a picture.
Boolean RenderDocumentBackgroundPicture(GWorldPtr* world, GWorldPtr* mask, SInt32 unused, SInt16 depth);
// A converted text-layout content record, as the document reader leaves it after a shape
// conversion: shape index 0, both envelopes customised, marked circle or not, with their
// link and mirror switches off; without keepExtras its letter, word and line spacing are
// cleared. Nothing for a record too small to be a text record.
void ResetConvertedShapeOptions(Handle content, Boolean keepExtras, Boolean circle);
// Part codes 20 and 21 step the control's value by -1 and +1, 22 and 23 by -10 and +10,
// kept from 1 to the control's maximum; other codes change nothing.
void StepControlValue(SInt16 part, ControlRef control);
// Three grey boxes 24 high and 29 wide under the top-left corner of gWorkRect, at 120,
// 144 and 168 pixels below it.
void PaintThreeGrayBoxes();
// Paints the rectangle with the grey pattern in patBic, so that the area looks dimmed.
void PaintGrayRect(Rect r);
// For the active round-ended arc band (a circle panel of shape kind 2), the arc extent
// (topPt1.h) is raised to at least the band thickness (topPt2.v) / 125, so that the band
// is never shorter than it is thick.
void EnsureMinimumRelativeToSize(DistortionRec* envelope);
