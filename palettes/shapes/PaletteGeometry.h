// Conversions between QuickDraw and Quartz geometry, and small QuickDraw drawing helpers
// of the palettes (engraved lines, tab underlines, state swatches, pictures by id, the
// 256-colour swatch grid), with the colour-capable flag and the inverse table.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"

void RectToCGRect(const Rect* r, CGRect* out);
// Each edge truncated toward zero: bottom = trunc(top + height), right = trunc(left + width).
void CGRectToRect(const CGRect* r, Rect* out);
void CGPointToPoint(const CGPoint* p, Point* out);
void PointToCGPoint(const Point* p, CGPoint* out);

namespace lv {
// Whether the rectangle holds the point; its right and bottom edges are outside.
bool hirect_contains(const HIRect& r, const HIPoint& p);
// A view's hit test: the part when the point lies in the area, the event answered; else
// not handled.
OSStatus answer_hit_part(EventRef event, const HIPoint& where, const HIRect& area, ControlPartCode part);
}
// Maps the point of every node of the integer outline list from one rectangle to another.
void MapPointListBetweenRects(const Rect* source, const Rect* destination);
// CopyBits between the ports' bit maps, srcCopy, no mask.
void CopyPortRect(const Rect* source, const Rect* destination, CGrafPtr destinationPort, CGrafPtr sourcePort);

// Draws picture `id` of the resource chain into the rectangle; nothing when it is missing.
void DrawPictureResource(const Rect* r, SInt16 id);
// A horizontal or vertical groove: a light line (grey 0xCCCC) one pixel before a dark
// one (grey 0x8888). Vertical when startH equals endH.
void DrawEngravedLine(SInt16 startH, SInt16 startV, SInt16 endH, SInt16 endV);
// Light underlines under both tab rectangles, then the selected one's again in dark grey.
void DrawTabUnderlines(CGContextRef context, const Rect* a, const Rect* b, Boolean aSelected);
// White for state 2, black for 1, light grey otherwise; leaves black as fore colour.
void PaintStateRect(const Rect* r, const SInt16* state);

// The 256 entries of the screen colour table as 16 rows of 16 swatches, 8 pixels square on
// a 9-pixel pitch, from 2 pixels inside the rectangle and 38 down; black on white after.
// Without noFrame the rectangle, one pixel shorter at the bottom and right, is framed with
// a drop shadow.
void DrawPaletteSwatchGrid(const Rect* r, Boolean noFrame);
// The same grid of the document palette's colours, framed, drawn into the world over the
// erased rectangle (entries past the palette stay white); the current world is kept.
void DrawPaletteGridIntoGWorld(const Rect* r, GWorldPtr world);

// True when colour output is on and both the screen and the main device are deeper than
// one bit; recomputed by UpdateColorCapableFlag.
extern UInt8 gColorCapable;
void UpdateColorCapableFlag();
// Rebuilds the current device's inverse table at 5 bits a component.
void RebuildInverseTable();
