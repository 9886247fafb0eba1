// The rulers of a document window (ticks and numbers in the document's measurement unit
// at the current zoom), the position marks that follow the mouse on them, and the
// document's guides: 36 horizontal and 36 vertical positions that ruler clicks create,
// that can be dragged and removed, and to which points and rectangles snap.
#pragma once

#include "foundation/MeasurementUnits.h"
#include "foundation/ui/RulerMarkerCall.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/MacWindows.h"

#include <vector>

constexpr int kGuideSlots = 36;
constexpr SInt16 kNoGuide = -1;

enum : SInt16 { kRulerCorner = 0, kHorizRuler = 1, kVertRuler = 2, kRulerTopLine = 3 };

// The guides at the current zoom (page coordinates); kNoGuide in unused slots.
extern SInt16 gHorGuidesZoomed[kGuideSlots];
extern SInt16 gVertGuidesZoomed[kGuideSlots];
extern UInt8 gInWindowUpdate;

// One tick of a ruler: its coordinate along the ruler, its length and, for a numbered
// tick, the label (absolute value drawn).
struct RulerTick {
    SInt32 at;
    SInt16 length;
    bool numbered;
    SInt32 label;
};
// The ticks between `first` and `last` (window coordinates along the ruler) when the
// document's zero lies at `zero`, for the unit and zoom.
std::vector<RulerTick> RulerTicksForRange(SInt32 unit, SInt32 zoom, SInt32 zero, SInt32 first, SInt32 last);
// Pixels per numbered division of the unit at the zoom (whole centimetres, not 28 pixels).
double RulerDivisionPixels(SInt32 unit, SInt32 zoom);
// The label step of the unit at the zoom (0 counts as 1).
SInt32 RulerLabelStep(SInt32 unit, SInt32 zoom);
// Of the horizontal ruler's numbered ticks `spacing` pixels apart, every how many carries
// its label when the widest label is `width` pixels: 1 while a label (ending 2 pixels left
// of its tick) clears the tick before it, else 2, 4, ... Numbers of three digits are wider
// than an inch at 25 %, and would run into each other; the ticks are all drawn.
SInt32 HorizontalRulerLabelEvery(double spacing, SInt32 width);

// Draws part 0 (corner), 1 (horizontal ruler), 2 (vertical ruler) or 3 (a line along the
// top) of the window's rulers into the rectangle (window coordinates).
void DrawRuler(WindowRef window, Rect ruler, SInt16 part);
void GetHorizRulerRect(WindowRef* window, Rect* out);
void GetVertRulerRect(WindowRef* window, Rect* out);
void DrawRulerMarksAtPoint(Point pt);
// XOR ruler marks at the corners of a dragged rectangle (window coordinates of the front
// document window): with `single` only at old's top-left and bottom-right (the first
// drawing or the last erase), otherwise moved from old's corners to new's. Corners
// outside the document's content get no mark.
void DrawDragPositionMarkers(Boolean single, Rect newRect, Rect oldRect);

SInt32 ZoomedToDocumentCoord(SInt32 x);
SInt32 DocumentToZoomedCoord(SInt32 x);
void ScaleGuidesToZoom();
void ClearAllGuides();
SInt16 FindFreeHorizGuide();
SInt16 FindFreeVertGuide();
Boolean HasHorizGuideAt(SInt16 v);
Boolean HasVertGuideAt(SInt16 h);
// Index of the first used guide within 3 pixels of the coordinate; -1 for none.
SInt16 GuideNear(const SInt16* zoomed, SInt32 c);
void SnapPointToGuides(Point* pt);
void SnapRectToGuides(Point* offset, Rect r);
// The snap hook of the tracking loops: snaps the point as SnapPointToGuides does.
void SnapToGuideH(Point* pt);
// A click (page coordinates) near a guide drags it; false when none is near.
Boolean HandleGuideClick(WindowRef window, EventRef event, Point pt);
OSStatus BeginNewHorizGuideDrag(WindowRef window, EventRef event, CGPoint pt);
OSStatus BeginNewVertGuideDrag(WindowRef window, EventRef event, CGPoint pt);
void LoadMeasurementUnit();
void GetMouseForTracking(Point* pt);
// Draws the visible guides across the page view: `offset` is the page's top-left in the
// context, `view` the context's extent.
void DrawGuidesCG(CGContextRef context, CGPoint offset, CGSize view);

namespace lv {
void reset_rulers();
}
