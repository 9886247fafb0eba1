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

OSStatus HIThemeDrawGenericWell(const HIRect* rect, const HIThemeButtonDrawInfo* info, CGContextRef context,
    HIThemeOrientation)
{
    if (!rect || !info || !context)
        return paramErr;
    const CGRect r = CGRectMake(rect->origin.x, rect->origin.y, rect->size.width, rect->size.height);
    if (r.size.width <= 0 || r.size.height <= 0)
        return noErr;
    const bool active = info->state != 0;
    CGContextSaveGState(context);
    CGContextSetGrayFillColor(context, active ? 1.0 : 0.94, 1);
    CGContextFillRect(context, r);
    // The edges in the view's own coordinates (y downward): a one-pixel frame whose top and
    // left are shaded and whose bottom and right catch the light.
    const CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = r.origin.x + r.size.width, y1 = r.origin.y + r.size.height;
    CGContextSetGrayFillColor(context, active ? 0.45 : 0.7, 1);
    CGContextFillRect(context, CGRectMake(x0, y0, r.size.width, 1));
    CGContextFillRect(context, CGRectMake(x0, y0, 1, r.size.height));
    CGContextSetGrayFillColor(context, active ? 0.82 : 0.88, 1);
    CGContextFillRect(context, CGRectMake(x0 + 1, y1 - 1, r.size.width - 1, 1));
    CGContextFillRect(context, CGRectMake(x1 - 1, y0 + 1, 1, r.size.height - 1));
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
