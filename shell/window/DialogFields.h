// Numbers and short texts drawn into a field of a dialog or readout, the old value erased
// first. Points are the current port's local coordinates; v is the text baseline. Only
// the pen location of the port changes.
#pragma once

#include "foundation/geometry/FixedTypes.h"
#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"

// Each erases (h, v - 12)-(h + width + 10, v) and draws at (h, v), where width is that
// of the new text or, when wider, of the last number drawn at the same place.
void DrawNumberAt(SInt16 h, SInt16 v, SInt32 n);
void DrawHexNumberAt(SInt16 h, SInt16 v, UInt32 n);
void DrawDoubleAt(SInt16 h, SInt16 v, double d);
void DrawFixedAt(SInt16 h, SInt16 v, Fixed f);
// The value as "%.3f" into `out`; draws nothing.
void FormatFixed3(Fixed value, Str255 out);
// r.top, r.left, r.bottom and r.right 50 pixels apart from h.
void DrawRectNumbers(SInt16 h, SInt16 v, Rect r);

// Labelled readouts: each erases a field from v - 14 to v (to h + the label's width + 10
// unless said otherwise), draws the label at (h, v) and the values at offsets from the
// label's end x0, each value field erased by its number routine.
// The number at x0 + 6; the pen ends after it.
void DrawLabelNumber(SInt16 h, SInt16 v, ConstStr255Param label, SInt32 n);
void DrawLabelHexNumber(SInt16 h, SInt16 v, ConstStr255Param label, UInt32 n);
void DrawLabelDouble(SInt16 h, SInt16 v, ConstStr255Param label, double d);
// The label alone; the pen ends after it.
void DrawLabel(SInt16 h, SInt16 v, ConstStr255Param label);
// top, left, bottom, right at x0 + 6, 56, 106, 156, the field to h + 240.
void DrawLabelRect(SInt16 h, SInt16 v, ConstStr255Param label, Rect r);
// The rectangle moved to the origin, as DrawLabelRect.
void DrawLabelRectSize(SInt16 h, SInt16 v, ConstStr255Param label, Rect r);
// red, green, blue at x0 + 6, 66, 126.
void DrawLabelRGBColor(SInt16 h, SInt16 v, ConstStr255Param label, const RGBColor& c);
// These put the pen back where it was. h, v at x0 + 6, 46, the field to h + 140.
void DrawLabelPoint(SInt16 h, SInt16 v, ConstStr255Param label, Point p);
// "%.3f" at x0 + 6, the field to h + 180.
void DrawLabelFixed(SInt16 h, SInt16 v, ConstStr255Param label, Fixed f);
// h, v at x0 + 6, 106, the field to h + 180.
void DrawLabelFixedPoint(SInt16 h, SInt16 v, ConstStr255Param label, MyFixedPoint p);
// top, left, bottom, right at x0 + 6, 76, 146, 216, the field to h + 180.
void DrawLabelFixedRect(SInt16 h, SInt16 v, ConstStr255Param label, const MyFixedRect& r);

// Text fields; their height is the port's text size (12 when it is 0).
void DrawRightAlignedNumber(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 width);
void DrawTextInField(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 width);
void DrawRightAlignedText(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 width);
void DrawDialogTextAt(SInt16 h, SInt16 v, ConstStr255Param text);
void DrawDialogTextInRect(SInt16 h, SInt16 v, ConstStr255Param text);
// As DrawDialogTextAt, giving the rectangle the text was drawn in.
void DrawDialogTextAtGetBox(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 unused, Rect* box);
// The text centred in h..h + width on baseline v in the theme font (the application's
// encoding, or the current font's script); paramErr and nothing drawn for a null text.
OSStatus DrawThemeTextInBox(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 width);
OSStatus DrawThemeTextInBoxInFontScript(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 width);
// Centred in h..h + width: in the theme font, or with `plain` in the port's own font.
void DrawTextCentered(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 width, Boolean plain);
// The text split at its first space: the part before centred on baseline v, the rest on
// v + lineStep (a text without a space is all on the first line).
void DrawTwoLineThemeText(SInt16 h, SInt16 v, SInt16 lineStep, ConstStr255Param text, SInt16 width);
namespace lv {
// The two lines DrawTwoLineThemeText draws.
void split_two_lines(ConstStr255Param text, Str255 first, Str255 second);
}

namespace lv {
// Forgets the widths of the numbers drawn so far.
void reset_dialog_fields();
}
