/*
 * Draws and measures Pascal strings and CFStrings with the Appearance Manager's theme text calls.
 * Those calls work with boxes, so drawing at a baseline first measures the string, turns the
 * baseline point into a box and then draws into it. Two globals carry state between calls: the
 * font for calls that name none, and the last box stored, which the GetRect variants hand back.
 */
#include "foundation/strings/ThemeText.h"

#include "platform/core/PascalStrings.h"
#include "foundation/ToolSelection.h"

#include <algorithm>

// GetThemeFontInfo sets this back to the port's own font, which affects the later draws that use
// it.
SInt16 gThemeFontID = kThemeCurrentPortFont;
Rect gThemeTextRect {};

namespace {

// The program's text encoding; the font menu's script is Mac Roman as well until the
// font menu exists.
constexpr CFStringEncoding kApplicationEncoding = kCFStringEncodingMacRoman;

struct Measured {
    SInt16 height = 0, width = 0, baseline = 0;
};

Measured measure(CFStringRef s, ThemeFontID font)
{
    Point size { 0, 0 };
    SInt16 baseline = 0;
    GetThemeTextDimensions(s, font, kThemeStateActive, false, &size, &baseline);
    // The Point carries the height in v and the width in h. The baseline is measured from the
    // bottom of the text and is normally negative.
    return { size.v, size.h, baseline };
}

// The text box for a baseline at (h, v).
Rect box_at(short h, short v, const Measured& m)
{
    // With v = 100, height 16 and baseline -4, the bottom is 104 and the top 88, so the descenders
    // have 4 pixels below the baseline.
    Rect r;
    r.left = h;
    r.right = SInt16(h + m.width);
    r.bottom = SInt16(v - m.baseline);
    r.top = SInt16(r.bottom - m.height);
    return r;
}

OSStatus draw_box(CFStringRef s, ThemeFontID font, const Rect& box, ThemeDrawState state = kThemeStateActive)
{
    return DrawThemeTextBox(s, font, state, false, &box, teFlushDefault, nullptr);
}

Point pen_location()
{
    // Without a current port the pen counts as (0, 0).
    GrafPtr port = nullptr;
    GetPort(&port);
    Point pen { 0, 0 };
    if (port)
        GetPortPenLocation(port, &pen);
    return pen;
}

}

OSStatus DrawThemeTextCentered(short h, short v, ConstStr255Param string, short boxWidth, Boolean)
{
    if (!string)
        return paramErr;
    CFStringRef s = CFStringCreateWithPascalString(nullptr, string, kApplicationEncoding);
    if (!s)
        return paramErr;
    Measured m = measure(s, ThemeFontID(gThemeFontID));
    Rect box = box_at(h, v, m);
    // A 40-pixel string in a width of 100 moves right by 30. One of 140 pixels moves left by 20
    // and overhangs both sides equally.
    OffsetRect(&box, short((boxWidth - m.width) / 2), 0);
    gThemeTextRect = box;
    OSStatus err = draw_box(s, ThemeFontID(gThemeFontID), box);
    CFRelease(s);
    return err;
}

OSStatus DrawThemeTextCenteredGetRect(short h, short v, ConstStr255Param string, short boxWidth, Boolean script, Rect* out)
{
    OSStatus err = DrawThemeTextCentered(h, v, string, boxWidth, script);
    // The box comes from the shared rectangle, so it has to be read before another draw replaces
    // it.
    if (out)
        *out = gThemeTextRect;
    return err;
}

void GetThemeFontInfo(FontInfo* info)
{
    gThemeFontID = kThemeCurrentPortFont;
    Measured m = measure(CFSTR("Ty"), kThemeCurrentPortFont);
    // The negative baseline splits the height: 16 and -4 give an ascent of 12 and a descent of 4.
    // Integer division makes the leading 1 for that height, and 0 for heights below 15.
    info->ascent = SInt16(m.height + m.baseline);
    info->descent = SInt16(-m.baseline);
    info->widMax = SInt16(m.height + m.baseline);
    info->leading = SInt16(m.height / 15);
}

OSStatus DrawThemeTextAtPen(ConstStr255Param string, ThemeFontID font, CFStringEncoding encoding)
{
    if (!string)
        return paramErr;
    CFStringRef s = CFStringCreateWithPascalString(nullptr, string, encoding);
    if (!s)
        return paramErr;
    Point pen = pen_location();
    Rect box = box_at(pen.h, pen.v, measure(s, font));
    gThemeTextRect = box;
    OSStatus err = draw_box(s, font, box);
    CFRelease(s);
    return err;
}

OSStatus DrawThemeTextAtPenGetRect(ConstStr255Param string, CFStringEncoding encoding, Rect* out)
{
    OSStatus err = DrawThemeTextAtPen(string, ThemeFontID(gThemeFontID), encoding);
    if (out)
        *out = gThemeTextRect;
    return err;
}

OSStatus DrawThemeTextAtPenInThemeFont(ConstStr255Param string, CFStringEncoding encoding)
{
    return DrawThemeTextAtPen(string, ThemeFontID(gThemeFontID), encoding);
}

OSStatus DrawThemeTextInRect(ConstStr255Param string, ThemeFontID font, CFStringEncoding encoding, const Rect* rect)
{
    if (!string || !rect)
        return paramErr;
    Str255 cut;
    // Works on a copy holding at most the first 31 bytes of text, so the caller's string is
    // unchanged. The text is centred in the caller's rectangle without being measured, and
    // gThemeTextRect is not updated.
    lv::set_pstring(cut, lv::pstring_view(string).substr(0, 31));
    CFStringRef s = CFStringCreateWithPascalString(nullptr, cut, encoding);
    if (!s)
        return paramErr;
    OSStatus err = DrawThemeTextBox(s, font, kThemeStateActive, false, rect, teCenter, nullptr);
    CFRelease(s);
    return err;
}

short GetThemeTextWidth(ConstStr255Param string, ThemeFontID font)
{
    if (!string)
        return 0;
    CFStringRef s = CFStringCreateWithPascalString(nullptr, string, kApplicationEncoding);
    if (!s)
        return 0;
    // The width is taken before the string is released. It is measured as Mac Roman, and a null
    // string gives 0.
    short width = measure(s, font).width;
    CFRelease(s);
    return width;
}

OSStatus DrawCFStringAtPenInPortFont(CFStringRef string, ThemeDrawState state)
{
    if (!string)
        return paramErr;
    Point pen = pen_location();
    Rect box = box_at(pen.h, pen.v, measure(string, kThemeCurrentPortFont));
    // The state affects only the drawing; measuring uses the active state. The string still
    // belongs to the caller, so it is not released here.
    return draw_box(string, kThemeCurrentPortFont, box, state);
}

Boolean IsHeadlineTextToolCurrent() { return gCurrentTool == kHeadlineTextTool; }
void UpdateEventHook() { }
void ToolChangeHook() { }
short KeyDownFallbackHook(const void*) { return 0; }
