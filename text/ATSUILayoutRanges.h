// Parts of layouts: a copy of a range of a layout, and the corners of a range's image
// under the layout's line rotation.
#pragma once

#include "foundation/geometry/FixedTypes.h"
#include "platform/fonts/ATSUnicode.h"

// A new layout over the same text buffer for start..start+length (kATSUFromTextBeginning
// and kATSUToTextEnd, or -1 as either, mean the layout's own ends), widened to the soft
// line breaks around it when `wholeLines` is set; style runs are clipped to the range,
// soft breaks, line controls and layout controls copied. *result is null on failure.
OSStatus CopyLayoutRange(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length, Boolean wholeLines,
    ATSUTextLayout* result);
// The four corners (Fixed points, QuickDraw orientation) of the range's image drawn at
// (x, y) under the layout's line rotation.
OSStatus MeasureRotatedTextImage(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length, Fixed x,
    Fixed y, MyFixedPoint* topLeft, MyFixedPoint* topRight, MyFixedPoint* bottomRight, MyFixedPoint* bottomLeft);
