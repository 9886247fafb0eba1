/*
 * Draws with QuickDraw pen strokes into whatever port is current. Two greys give the well and the
 * groove their depth, and both routines set the foreground back to black before returning; pen
 * position and font settings stay changed.
 */
#include "styles/ui/DialogItemDrawing.h"

#include "platform/fonts/QuickDrawText.h"

namespace {

const RGBColor kDark { 0x6000, 0x6000, 0x6000 };
const RGBColor kLight { 0xE800, 0xE800, 0xE800 };

}

void DrawSunkenWell(const Rect& r, Boolean fill)
{
    if (fill)
        EraseRect(&r);
    PenNormal();
    RGBForeColor(&kDark);
    MoveTo(r.left, SInt16(r.bottom - 1));
    LineTo(r.left, r.top);
    LineTo(SInt16(r.right - 1), r.top);
    RGBForeColor(&kLight);
    // Edges stop one pixel short of right and bottom because the pen hangs below and right of its
    // coordinates.
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    LineTo(r.left, SInt16(r.bottom - 1));
    ForeColor(blackColor);
}

void DrawDialogGroove(SInt16 startH, SInt16 startV, SInt16 endH, SInt16 endV)
{
    const bool across = startV == endV;
    PenNormal();
    RGBForeColor(&kDark);
    MoveTo(startH, startV);
    LineTo(endH, endV);
    RGBForeColor(&kLight);
    MoveTo(SInt16(startH + !across), SInt16(startV + across));
    LineTo(SInt16(endH + !across), SInt16(endV + across));
    ForeColor(blackColor);
}

void DrawPopupFace(const Rect& r, MenuRef menu, MenuItemIndex item)
{
    PenNormal();
    EraseRect(&r);
    FrameRect(&r);
    Str255 text {};
    if (menu && item >= 1)
        GetMenuItemText(menu, item, text);
    TextFont(0);
    TextFace(0);
    TextSize(12);
    MoveTo(SInt16(r.left + 8), SInt16(r.bottom - 6));
    DrawString(text);
    const SInt16 x = SInt16(r.right - 16), y = SInt16((r.top + r.bottom) / 2 - 2);
    // The rows are 7, 5, 3 and 1 pixels wide, so the arrow points down.
    for (SInt16 i = 0; i < 4; ++i) {
        MoveTo(SInt16(x + i), SInt16(y + i));
        LineTo(SInt16(x + 6 - i), SInt16(y + i));
    }
}
