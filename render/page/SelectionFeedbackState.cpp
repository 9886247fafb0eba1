/*
 * Holds the shared state of selection feedback. The reset repeats the initial values, so a changed
 * default has to be edited in both places.
 */
#include "render/page/SelectionFeedbackState.h"

RGBColor gSelectionColor = { 0x4F4F, 0x8080, 0xFFFF };
RGBColor gHighlightColor = { 0xFFFF, 0xCCCC, 0x0000 };
Rect gWorkRect;
Point gRotationCentreInView;
SInt16 gRulerWidthH = 15;
SInt16 gRulerWidthV = 15;

void lv::reset_selection_feedback_state()
{
    gSelectionColor = { 0x4F4F, 0x8080, 0xFFFF };
    gHighlightColor = { 0xFFFF, 0xCCCC, 0x0000 };
    gWorkRect = {};
    gRotationCentreInView = {};
    gRulerWidthH = gRulerWidthV = 15;
}
