// The page background the document setup chooses (a colour, a colour pattern or a
// picture placed in one of four ways) and pictures drawn stretched or tiled into a
// rectangle.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "foundation/UpwardCall.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

// The template's `imageIDType` of a background drawn from an image file through the
// document window's importer.
constexpr SInt32 kFileBackgroundIDType = 6;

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
// frame the background (grey) and the printable area (dotted). An image file background
// (the document's background importer) is drawn into `port` and `page`, scaled to it; a
// null port stands for the document window's port and the page view rectangle, and a
// non-zero passValue then has the image follow the window's scrolling.
void DrawDocumentBackground(Rect background, Rect page, Boolean frameBackground, Boolean framePrintable,
    SInt32 passValue, CGrafPtr port);
// Replaces r by the rectangle of r's proportions that covers f, centred on f.
void FitRectToCover(Rect* r, const Rect* f);

namespace lv {
// Draws the current document's background image (the importer of its window's record)
// into the port, scaled to the rectangle; following scrolling, the rectangle is in page
// coordinates of the document window and is moved with its scrolling. The window layer,
// which keeps the importers, installs it; without it no image file background is drawn.
extern UpwardCall<OSErr(CGrafPtr, const Rect*, Boolean)> draw_document_basis_image;
}
