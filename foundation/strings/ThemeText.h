// Drawing and measuring length-prefixed strings with the theme text calls: centred
// labels, text at the pen, text in a rectangle, widths and font metrics.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"

extern SInt16 gThemeFontID;
extern Rect gThemeTextRect;

OSStatus DrawThemeTextCentered(short h, short v, ConstStr255Param string, short boxWidth, Boolean useFontMenuScript);
OSStatus DrawThemeTextCenteredGetRect(short h, short v, ConstStr255Param string, short boxWidth,
    Boolean useFontMenuScript, Rect* outRect);
void GetThemeFontInfo(FontInfo* info);
OSStatus DrawThemeTextAtPen(ConstStr255Param string, ThemeFontID font, CFStringEncoding encoding);
OSStatus DrawThemeTextAtPenGetRect(ConstStr255Param string, CFStringEncoding encoding, Rect* outRect);
OSStatus DrawThemeTextAtPenInThemeFont(ConstStr255Param string, CFStringEncoding encoding);
OSStatus DrawThemeTextInRect(ConstStr255Param string, ThemeFontID font, CFStringEncoding encoding, const Rect* rect);
short GetThemeTextWidth(ConstStr255Param string, ThemeFontID font);
OSStatus DrawCFStringAtPenInPortFont(CFStringRef string, ThemeDrawState state);
// True when the current canvas tool is the headline text tool.
Boolean IsHeadlineTextToolCurrent();
void UpdateEventHook();
void ToolChangeHook();
short KeyDownFallbackHook(const void* event);
