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

OSStatus HIThemeDrawGenericWell(const HIRect* rect, Boolean active, CGContextRef context)
{
    if (!rect || !context)
        return paramErr;
    const CGRect r = CGRectMake(rect->origin.x, rect->origin.y, rect->size.width, rect->size.height);
    if (r.size.width <= 0 || r.size.height <= 0)
        return noErr;
    const CGFloat face = active ? 0.93 : 0.96;
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, face, face, face, 1);
    CGContextFillRect(context, r);
    CGContextSetLineWidth(context, 1);
    CGContextSetRGBStrokeColor(context, 0.55, 0.55, 0.55, active ? 1 : 0.6);
    CGContextStrokeRect(context, CGRectInset(r, 0.5, 0.5));
    // The inner shadow along the top and left edges makes the well look sunk.
    CGContextSetRGBStrokeColor(context, 0.72, 0.72, 0.72, active ? 1 : 0.6);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, r.origin.x + 1.5, r.origin.y + r.size.height - 1);
    CGContextAddLineToPoint(context, r.origin.x + 1.5, r.origin.y + 1.5);
    CGContextAddLineToPoint(context, r.origin.x + r.size.width - 1, r.origin.y + 1.5);
    CGContextStrokePath(context);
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
