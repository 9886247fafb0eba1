/*
 * Draws numbers, labels and short strings into dialog fields of the current port, erasing a
 * rectangle above the baseline before most of them. The number routines format their value and
 * hand it to draw_number_text, which remembers how wide the last number was at each port and
 * position. Labelled readouts go through begin_label first and place their values from where the
 * label ended; its erase can reach into the value columns, so it has to run before the values are
 * drawn. Text fields take their height from the port's text size and use none of the remembered
 * widths.
 */
#include "shell/window/DialogFields.h"

#include "foundation/strings/ThemeText.h"

#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace {

// The width of the last number drawn at each place of each port. A shorter number
// erases as far as the longer one before it reached, so no old digit stays visible.
std::map<std::tuple<const void*, SInt16, SInt16>, SInt16> g_lastWidths;

// Erases as far as the wider of the new and the previous number, plus 10 pixels. With h = 100, a
// number 28 wide followed by one 7 wide erases to 138 the second time; a third one 7 wide erases
// only to 117.
void draw_number_text(SInt16 h, SInt16 v, const std::string& text)
{
    Str255 s;
    lv::set_pstring(s, text);
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    const SInt16 width = StringWidth(s);
    // Keeps the map from growing without end as ports come and go. The check stands before the
    // lookup because clearing afterwards would leave `last` dangling. After a clear, the next
    // number at each place erases by its own width only.
    if (g_lastWidths.size() > 256)
        g_lastWidths.clear();
    // A place not seen before starts with width 0, so its first number erases by its own width.
    // The port is only a key here and is never dereferenced through the map.
    SInt16& last = g_lastWidths[{ port, h, v }];
    const Rect field { SInt16(v - 12), h, v, SInt16(h + std::max(width, last) + 10) };
    // The new width replaces the old one even when it is smaller: the erase below already covers
    // the wider number, so nothing of it is left to remember.
    last = width;
    EraseRect(&field);
    MoveTo(h, v);
    DrawString(s);
}

// Falls back to 12 both when there is no port and when the port's text size is 0.
SInt16 field_height()
{
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    const SInt16 size = port ? GetPortTextSize(port) : 0;
    return size ? size : 12;
}

void erase_field(SInt16 h, SInt16 v, SInt16 width)
{
    const Rect field { SInt16(v - field_height()), h, v, SInt16(h + width) };
    EraseRect(&field);
}

// The text is cut at 63 characters: "%f" of a value such as 1e300 needs over 300 digits and loses
// its tail instead of overrunning the buffer.
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}

void lv::reset_dialog_fields() { g_lastWidths.clear(); }

void DrawNumberAt(SInt16 h, SInt16 v, SInt32 n) { draw_number_text(h, v, std::to_string(n)); }

// The text is at least four characters wide, padded with spaces on the left: 255 gives "0xff", 10
// gives " 0xa", and 0 gives "   0", since the # flag adds no prefix to zero.
void DrawHexNumberAt(SInt16 h, SInt16 v, UInt32 n)
{
    char text[32];
    std::snprintf(text, sizeof text, "%#4lx", static_cast<unsigned long>(n));
    draw_number_text(h, v, text);
}

void DrawDoubleAt(SInt16 h, SInt16 v, double d) { draw_number_text(h, v, format("%f", d)); }

// Fixed is 16.16, so 0x00018000 is 1.5 and is drawn as "1.500".
void DrawFixedAt(SInt16 h, SInt16 v, Fixed f) { draw_number_text(h, v, format("%.3f", Fix2X(f))); }

void FormatFixed3(Fixed value, Str255 out) { lv::set_pstring(out, format("%.3f", Fix2X(value))); }

// The columns are drawn from left to right because a number wider than 40 pixels erases into the
// next column, which must therefore be drawn after it.
void DrawRectNumbers(SInt16 h, SInt16 v, Rect r)
{
    DrawNumberAt(h, v, r.top);
    DrawNumberAt(SInt16(h + 50), v, r.left);
    DrawNumberAt(SInt16(h + 100), v, r.bottom);
    DrawNumberAt(SInt16(h + 150), v, r.right);
}

namespace {

// Erases the label's field (to h + right, or to the label's end + 10 when right is 0),
// draws the label at (h, v) and answers where it ends.
SInt16 begin_label(SInt16 h, SInt16 v, ConstStr255Param label, SInt16 right = 0)
{
    // `right` is an offset from h, not a coordinate, and changes only the erased field. For h = 20
    // and a label 60 wide, 0 erases to 90 and 240 erases to 260, while the answer is 80 in both
    // cases.
    const SInt16 width = StringWidth(label);
    const Rect field { SInt16(v - 14), h, v, SInt16(right ? h + right : h + width + 10) };
    EraseRect(&field);
    MoveTo(h, v);
    DrawString(label);
    return SInt16(h + width);
}

// Draws with the pen put back where it was before.
template <class Draw> void keeping_pen(Draw draw)
{
    // The pen belongs to the current port, so `draw` must leave the same port current or the
    // position is put back into the wrong one.
    Point pen {};
    GetPen(&pen);
    draw();
    MoveTo(pen.h, pen.v);
}

}

void DrawLabelNumber(SInt16 h, SInt16 v, ConstStr255Param label, SInt32 n)
{
    DrawNumberAt(SInt16(begin_label(h, v, label) + 6), v, n);
}

void DrawLabelHexNumber(SInt16 h, SInt16 v, ConstStr255Param label, UInt32 n)
{
    DrawHexNumberAt(SInt16(begin_label(h, v, label) + 6), v, n);
}

void DrawLabelDouble(SInt16 h, SInt16 v, ConstStr255Param label, double d)
{
    DrawDoubleAt(SInt16(begin_label(h, v, label) + 6), v, d);
}

void DrawLabel(SInt16 h, SInt16 v, ConstStr255Param label) { (void)begin_label(h, v, label); }

void DrawLabelRect(SInt16 h, SInt16 v, ConstStr255Param label, Rect r)
{
    DrawRectNumbers(SInt16(begin_label(h, v, label, 240) + 6), v, r);
}

// Only the size survives: top 10, left 20, bottom 110, right 220 is shown as 0, 0, 100, 200.
void DrawLabelRectSize(SInt16 h, SInt16 v, ConstStr255Param label, Rect r)
{
    DrawLabelRect(h, v, label, Rect { 0, 0, SInt16(r.bottom - r.top), SInt16(r.right - r.left) });
}

// The components are 16-bit, so each number runs from 0 to 65535, not to 255.
void DrawLabelRGBColor(SInt16 h, SInt16 v, ConstStr255Param label, const RGBColor& c)
{
    const SInt16 x0 = begin_label(h, v, label);
    DrawNumberAt(SInt16(x0 + 6), v, c.red);
    DrawNumberAt(SInt16(x0 + 66), v, c.green);
    DrawNumberAt(SInt16(x0 + 126), v, c.blue);
}

void DrawLabelPoint(SInt16 h, SInt16 v, ConstStr255Param label, Point p)
{
    keeping_pen([&] {
        const SInt16 x0 = begin_label(h, v, label, 140);
        DrawNumberAt(SInt16(x0 + 6), v, p.h);
        DrawNumberAt(SInt16(x0 + 46), v, p.v);
    });
}

void DrawLabelFixed(SInt16 h, SInt16 v, ConstStr255Param label, Fixed f)
{
    keeping_pen([&] { DrawFixedAt(SInt16(begin_label(h, v, label, 180) + 6), v, f); });
}

void DrawLabelFixedPoint(SInt16 h, SInt16 v, ConstStr255Param label, MyFixedPoint p)
{
    keeping_pen([&] {
        const SInt16 x0 = begin_label(h, v, label, 180);
        DrawFixedAt(SInt16(x0 + 6), v, p.h);
        DrawFixedAt(SInt16(x0 + 106), v, p.v);
    });
}

// The label's field ends at h + 180, short of the last column at x0 + 216; that column relies on
// the erase done by its own number routine.
void DrawLabelFixedRect(SInt16 h, SInt16 v, ConstStr255Param label, const MyFixedRect& r)
{
    keeping_pen([&] {
        const SInt16 x0 = begin_label(h, v, label, 180);
        DrawFixedAt(SInt16(x0 + 6), v, r.top);
        DrawFixedAt(SInt16(x0 + 76), v, r.left);
        DrawFixedAt(SInt16(x0 + 146), v, r.bottom);
        DrawFixedAt(SInt16(x0 + 216), v, r.right);
    });
}

// A text wider than `width` starts left of h, outside the erased field: 62 pixels of text in a
// width of 50 begin at h - 12.
void DrawRightAlignedNumber(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 width)
{
    erase_field(h, v, width);
    DrawRightAlignedText(h, v, text, width);
}

void DrawTextInField(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 width)
{
    erase_field(h, v, SInt16(width + 1));
    DrawDialogTextAt(h, v, text);
}

// The box is emptied before drawing, so a caller does not read an old rectangle when nothing is
// drawn.
void DrawDialogTextAtGetBox(SInt16 h, SInt16 v, ConstStr255Param text, SInt16, Rect* box)
{
    MoveTo(h, v);
    if (box)
        *box = {};
    (void)DrawThemeTextAtPenGetRect(text, kCFStringEncodingMacRoman, box); // a null text draws nothing
}

OSStatus DrawThemeTextInBox(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 width)
{
    return text ? DrawThemeTextCentered(h, v, text, width, false) : OSStatus(paramErr);
}

OSStatus DrawThemeTextInBoxInFontScript(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 width)
{
    return text ? DrawThemeTextCentered(h, v, text, width, true) : OSStatus(paramErr);
}

// The plain branch centres by hand: with h = 10, width 100 and a text 40 wide, the pen starts at
// 40. A wider text gets a negative offset and sticks out on both sides.
void DrawTextCentered(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 width, Boolean plain)
{
    if (!text)
        return;
    if (!plain) {
        (void)DrawThemeTextCentered(h, v, text, width, false); // a text that cannot be drawn leaves nothing
        return;
    }
    MoveTo(SInt16(h + (width - StringWidth(text)) / 2), v);
    DrawString(text);
}

// Works on Pascal strings, whose byte 0 is the length. For "Page Layout" the scan stops at 4,
// giving "Page" and a second line of 11 - 4 - 1 = 6 characters, "Layout". Later spaces stay in the
// second line, a leading space leaves the first line empty, and a null text empties both.
void lv::split_two_lines(ConstStr255Param text, Str255 first, Str255 second)
{
    first[0] = second[0] = 0;
    if (!text)
        return;
    UInt8 space = 0;
    while (space < text[0] && text[space + 1] != ' ')
        ++space;
    std::memcpy(first + 1, text + 1, space);
    first[0] = space;
    if (space < text[0]) {
        // The extra 1 drops the space itself; the copy starts at + 2 to pass the length byte and
        // that space.
        second[0] = UInt8(text[0] - space - 1);
        std::memcpy(second + 1, text + space + 2, second[0]);
    }
}

void DrawTwoLineThemeText(SInt16 h, SInt16 v, SInt16 lineStep, ConstStr255Param text, SInt16 width)
{
    Str255 first, second;
    lv::split_two_lines(text, first, second);
    (void)DrawThemeTextCentered(h, v, first, width, false); // theme text draws or leaves nothing
    (void)DrawThemeTextCentered(h, SInt16(v + lineStep), second, width, false);
}

void DrawRightAlignedText(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 width)
{
    DrawDialogTextAt(SInt16(h + width - StringWidth(text)), v, text);
}

void DrawDialogTextAt(SInt16 h, SInt16 v, ConstStr255Param text)
{
    MoveTo(h, v);
    DrawString(text);
}

void DrawDialogTextInRect(SInt16 h, SInt16 v, ConstStr255Param text) { DrawDialogTextAt(h, v, text); }
