// Theme drawing of the focus ring and the theme's control metrics.
#include "platform/toolbox/HITheme.h"

namespace {
// How far the ring reaches out of the rectangle.
constexpr CGFloat kFocusRingOutset = 3;
}

OSStatus HIThemeDrawFocusRect(const HIRect* rect, Boolean hasFocus, CGContextRef context, HIThemeOrientation)
{
    if (!rect || !context)
        return paramErr;
    if (!hasFocus)
        return noErr;
    // A soft blue band of the selection colour, a little translucent over what it rings.
    CGContextSaveGState(context);
    CGContextSetRGBStrokeColor(context, 0.23, 0.51, 0.87, 0.85);
    CGContextSetLineWidth(context, kFocusRingOutset);
    const CGRect r = CGRectMake(rect->origin.x, rect->origin.y, rect->size.width, rect->size.height);
    CGContextStrokeRect(context, CGRectInset(r, -kFocusRingOutset * 0.5f, -kFocusRingOutset * 0.5f));
    CGContextRestoreGState(context);
    return noErr;
}

OSStatus GetThemeMetric(ThemeMetric metric, SInt32* out)
{
    if (!out)
        return paramErr;
    switch (metric) {
    case kThemeMetricCheckBoxHeight:
    case kThemeMetricRadioButtonHeight: *out = 18; return noErr;
    case kThemeMetricPushButtonHeight: *out = 20; return noErr;
    case kThemeMetricFocusRectOutset: *out = SInt32(kFocusRingOutset); return noErr;
    case kThemeMetricHSliderHeight:
    case kThemeMetricVSliderWidth: *out = 18; return noErr;
    default: return paramErr;
    }
}
