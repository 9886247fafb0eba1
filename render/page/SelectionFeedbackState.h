// What the page view's selection feedback is drawn with and around: its colours, the
// selection tools' work rectangle, the rotate tools' centre and the ruler strips that
// page-view coordinates include. The object model and the offscreen worlds read and set
// them as the feedback does.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// The colour of all selection feedback.
extern RGBColor gSelectionColor;
// The colour of the highlighted selection frame.
extern RGBColor gHighlightColor;
// The work rectangle of the selection tools (the marquee, or the rectangle of the object
// being worked on), in page-view coordinates.
extern Rect gWorkRect;
// The rotate tools' centre in page-view coordinates (rulers included).
extern Point gRotationCentreInView;
// The widths of the ruler strips that page-view coordinates include when rulers show.
extern SInt16 gRulerWidthH;
extern SInt16 gRulerWidthV;

namespace lv {
void reset_selection_feedback_state();
}
