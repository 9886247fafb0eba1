// The page background the document setup chooses (a colour, a colour pattern or a
// picture placed in one of four ways) and pictures drawn stretched or tiled into a
// rectangle.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

// The colour of page frames and guides.
extern const RGBColor gGuideGrey;
// The dotted pen pattern of the printable-area frame and the layout grid.
extern const Pattern gDottedPenPattern;

// Draws the picture into r, or tiled from r's top-left (tiles at the picture's size times
// scale / 100); `erase` erases the port first, `clip` clips to r.
void DrawPictureInRect(PicHandle pic, Rect r, Boolean tile, Boolean erase, Boolean bottleneck, Boolean clip,
    SInt16 scale);
// The page background of the current template into `background`; `page` is the page
// rectangle the printable-area frame and the image file background use. The frame flags
// frame the background (grey) and the printable area (dotted).
void DrawDocumentBackground(Rect background, Rect page, Boolean frameBackground, Boolean framePrintable,
    SInt32 passValue, CGrafPtr port);
// Replaces r by the rectangle of r's proportions that covers f, centred on f.
void FitRectToCover(Rect* r, const Rect* f);
