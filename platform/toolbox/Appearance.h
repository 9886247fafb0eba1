// Appearance Manager theme text: measuring and drawing text in the theme fonts, with
// one fixed face (DejaVu Sans) at the theme's sizes so measurements are the same on
// every desktop. Text is drawn into the current QuickDraw port in its foreground colour.
#pragma once

#include "platform/cf/CFString.h"
#include "platform/core/TextEdit.h" // the justifications teFlushDefault...
#include "platform/fonts/QuickDrawText.h" // FontInfo
#include "platform/toolbox/ToolboxTypes.h"

using ThemeFontID = UInt16;
using ThemeDrawState = UInt32;

enum : ThemeFontID {
    kThemeSystemFont = 0,
    kThemeSmallSystemFont = 1,
    kThemeSmallEmphasizedSystemFont = 2,
    kThemeViewsFont = 3,
    kThemeEmphasizedSystemFont = 4,
    kThemeApplicationFont = 5,
    kThemeLabelFont = 6,
    kThemeMenuTitleFont = 100,
    kThemeMenuItemFont = 101,
    kThemeCurrentPortFont = 200,
};

enum : ThemeDrawState {
    kThemeStateInactive = 0,
    kThemeStateActive = 1,
    kThemeStatePressed = 2,
};

// ioBounds: in, the wrap width (h) when wrapping; out, the text's height (v) and width
// (h). outBaseline: the distance from the box's bottom up to the baseline, negated.
OSStatus GetThemeTextDimensions(CFStringRef inString, ThemeFontID inFontID, ThemeDrawState inState,
    Boolean inWrapToWidth, Point* ioBounds, SInt16* outBaseline);
OSStatus DrawThemeTextBox(CFStringRef inString, ThemeFontID inFontID, ThemeDrawState inState, Boolean inWrapToWidth,
    const Rect* inBoundingBox, SInt16 inJust, void* inContext);
OSStatus UseThemeFont(ThemeFontID inFontID, ScriptCode inScript);
// The family name, size and face of a theme font (the one fixed face at the theme's size;
// the emphasized fonts are bold). paramErr for a null output.
OSStatus GetThemeFont(ThemeFontID inFontID, ScriptCode inScript, Str255 outFontName, SInt16* outFontSize,
    Style* outStyle);
