// Appearance drawing and metrics of the HITheme calls the program's own views use: the
// keyboard-focus ring, the generic well and the theme's measures of standard controls.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/ToolboxTypes.h"

using HIThemeOrientation = UInt32;
using ThemeMetric = UInt32;

// What a theme button is drawn as; the generic well reads only the state (the Appearance
// Manager's kThemeStateInactive, kThemeStateActive or kThemeStatePressed: 0, 1, 2).
struct HIThemeButtonDrawInfo {
    UInt32 version;
    UInt32 state;
    UInt16 kind;
    UInt16 value;
    UInt32 adornment;
};

enum : HIThemeOrientation {
    kHIThemeOrientationNormal = 0,
    kHIThemeOrientationInverted = 1,
};

enum : ThemeMetric {
    kThemeMetricCheckBoxHeight = 2,
    kThemeMetricRadioButtonHeight = 3,
    kThemeMetricPushButtonHeight = 19,
    kThemeMetricFocusRectOutset = 7,
    kThemeMetricHSliderHeight = 41,
    kThemeMetricVSliderWidth = 45,
};

// Draws the focus ring just outside the rectangle when it has the focus; nothing
// otherwise. paramErr without a rectangle or context.
OSStatus HIThemeDrawFocusRect(const HIRect* inRect, Boolean inHasFocus, CGContextRef inContext,
    HIThemeOrientation inOrientation);
// A sunken well with its centre filled white, as colour and image wells are drawn: a
// darker top and left edge, a lighter bottom and right one; greyed when inactive.
// paramErr without a rectangle, information or context.
OSStatus HIThemeDrawGenericWell(const HIRect* inRect, const HIThemeButtonDrawInfo* inDrawInfo, CGContextRef inContext,
    HIThemeOrientation inOrientation);
// paramErr for a metric the theme does not know or without an output.
OSStatus GetThemeMetric(ThemeMetric inMetric, SInt32* outMetric);
