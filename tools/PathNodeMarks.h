// Two pieces of feedback the path tools share: the marks of path nodes (anchor squares,
// control-point discs with their handle lines) and the rubber band a click drags out on
// the page, with guide snapping, a square or proportional constraint, growth from the
// centre with Option and resizing of the previous rectangle from a corner handle.
//
// The band is drawn in the document's overlay rather than XORed onto the window, which a
// composed window cannot do; "standing" means it stays drawn in the overlay.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/MacWindows.h"

// The band's rectangle as framed now (page points).
extern Rect gRubberBandShownRect;
// The last band was left standing.
extern UInt8 gRubberBandStanding;
// The band started on a corner handle of the previous rectangle.
extern UInt8 gTrackingFromCornerHandle;
// The rectangle whose proportions a constrained band keeps.
extern Rect gRubberBandReferenceRect;

// One node's mark, at (x, y) in the context's space; `s` is the reciprocal of the zoom so
// that marks keep their size on the screen. Kinds 1, 2, 3, 6: an anchor square of side 4s,
// hollow (a white centre of side 2s) when not selected. Kinds 4, 5: a disc, with the line
// to (x2, y2) when asked. Other kinds draw nothing.
void DrawPathNodeMarkCG(CGContextRef context, float x, float y, float x2, float y2, float s, UInt16 kind,
    Boolean selected, Boolean withLine);

// Frames gFeedbackRect in the front document's overlay (drawNew), after taking away the
// frame shown before; the shown rectangle becomes gFeedbackRect either way.
void FrameRubberBandRect(Boolean drawNew);
void DrawRubberBandRect();
// Tracks the band from `start` (window-local) while the button is down and leaves it in
// gFeedbackRect (page points). `constrain` keeps it square (or, started on a corner
// handle of gFeedbackRect with the mover or the direct-selection tool, in proportion);
// with eraseAtEnd clear it stays standing.
void TrackRubberBandRect(Point start, Point current, Boolean constrain, Boolean eraseAtEnd);

namespace lv {
// The working node list drawn as the path being edited: its outline in the selection
// colour, the node marks, and the handles of marked (or, with `selectedHandles`, of
// selected) nodes. (originH, originV) is where the page's top-left lies in the context.
void draw_edited_path(CGContextRef context, SInt32 originH, SInt32 originV, bool selectedHandles);
void reset_rubber_band();
}
