// The envelope tool's three mouse loops: dragging one envelope handle (or a whole edge),
// and changing a circle envelope's size or ring thickness and its arc. Each works on
// gCurDistortion from the state the drag started with, shows the envelope's outline while
// the button is down, and leaves the result in gCurDistortion for the caller to store.
#pragma once

#include "platform/core/MacTypes.h"

// Drags handle gDragHandleIndex of gCurDistortion from `start` (view point); handles 9
// and 10 move the top or bottom edge whole. The handle constraints run after every move.
// With drawDirectly the outline is drawn on the current port in XOR; otherwise into the
// current port between saved and restored GWorlds, erased the same way.
void TrackEnvelopeHandleDrag(Point start, Boolean drawDirectly);
// A circle envelope: without `thickness` it grows or shrinks about its centre as the
// mouse moves away from or towards gRotationCentreInView; with it the ring thickness
// follows the mouse's distance from the centre.
void TrackCircleSizeDrag(Point start, Boolean thickness, Boolean drawDirectly);
// A circle envelope's arc: the start angle follows the mouse, keeping the extent; with
// Shift held at the start the arc's end follows instead (the extent changes); with Option
// the start follows while the end stays. `mode` is the dispatcher's, kept for callers.
void TrackCircleArcDrag(Point start, SInt16 mode, Boolean drawDirectly);

namespace lv {
// The envelope's ring thickness (in 1/10000 of the radius) for a ring whose inner edge
// lies `distance` from the centre of a circle of `radius`, kept within 400 to 9000.
SInt16 ring_thickness_for(SInt32 radius, SInt32 distance);
// Brings a start angle into 0..359 and an extent into 0..360.
void normalise_arc(SInt32* startAngle, SInt32* extent);
}
