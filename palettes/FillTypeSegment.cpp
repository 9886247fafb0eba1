/*
 * Keeps the segment view reference and counts ApplyFillTypeSegment calls; the reset clears both
 * without disposing the view.
 */
#include "palettes/FillTypeSegment.h"

HIViewRef gFillTypeSegmentView = nullptr;

namespace {
int g_applications = 0;
}

void ApplyFillTypeSegment() { ++g_applications; }

namespace lv {

int fill_type_segment_applications() { return g_applications; }

void reset_fill_type_segment()
{
    gFillTypeSegmentView = nullptr;
    g_applications = 0;
}

}
