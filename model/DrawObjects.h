// Drawing the current document's objects back to front (the front-most, the head, is drawn
// last): styled objects through the renderer, picture and image objects from their
// pictures, with the group bounds brought up to date afterwards.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

// Returns 1. The two leading words are not read. The active object and the current object
// settings are as they were afterwards. With a tolerance, the drawing is abandoned as soon
// as the mouse is more than *tolerance pixels (across or down) from the global point
// `start`; *tolerance is then -1, the group bounds are left for the next drawing and the
// drawing does not count as complete.
SInt16 DrawAllObjects(SInt32 unused1, SInt32 unused2, CGrafPtr port, GWorldPtr maskWorld, SInt32 renderOption,
    Boolean pathEditing, Boolean markedOnly, SInt32* tolerance, Point start, UInt8 renderFlag, CGContextRef context);
// Draws one object from its picture: styled objects at the port's origin, picture objects
// into their rectangle, image objects into the Quartz context when one is given (at the
// page view's scroll and zoom) and otherwise into the port. With a mask world, the area
// the picture covers is painted into the mask as well.
void DrawPictureObject(ObjectRecHandle h, GWorldPtr maskWorld, CGContextRef context);
void DrawObjectPictureAtOrigin(ObjectRecHandle h);
// Draws a picture or image object into a printing or PostScript port; with `mapFlag` its
// rectangle is mapped from the page view to the page.
void DrawPictureObjectForOutput(ObjectRecHandle h, Boolean mapFlag);
// Draws the stored pictures of every object (or, without `all`, of those whose picture is
// out of date) mapped from the page view to the page.
void DrawObjectPicturesMapped(Boolean all);
// 1 when finished, 0 when cancelled or failed.
SInt16 RebuildAllObjectCaches(SInt16 progressStart, SInt16 progressEnd, SInt32 a, SInt32 b);

namespace lv {
// While one lives, DrawAllObjects leaves out the objects whose image lies wholly outside
// `area` (the port's local coordinates): a window's page view draws only what it shows
// and what is to be brought up to date, not every object of a large document. An object
// left out keeps its caches as they are and is drawn when it comes into view.
class DrawingAreaScope {
public:
    explicit DrawingAreaScope(const Rect& area);
    ~DrawingAreaScope();
    DrawingAreaScope(const DrawingAreaScope&) = delete;
    DrawingAreaScope& operator=(const DrawingAreaScope&) = delete;

private:
    const Rect* m_outer;
    Rect m_area;
};
// How many objects DrawAllObjects left out as outside the drawing area since start-up.
unsigned long objects_left_out_of_drawing();
}
