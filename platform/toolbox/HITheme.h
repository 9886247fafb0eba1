// Appearance drawing and metrics of the HITheme calls the program's own views use: the
// keyboard-focus ring and the theme's measures of standard controls.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/ToolboxTypes.h"

using HIThemeOrientation = UInt32;
using ThemeMetric = UInt32;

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
// A recessed well: a light grey face inside a darker edge, shaded at its top and left,
// lighter when inactive. paramErr without a rectangle or context.
OSStatus HIThemeDrawGenericWell(const HIRect* inRect, Boolean inActive, CGContextRef inContext);
// paramErr for a metric the theme does not know or without an output.
OSStatus GetThemeMetric(ThemeMetric inMetric, SInt32* outMetric);
