#include "views/DialogFrames.h"

#include "foundation/Keyboard.h"

namespace {

constexpr UInt16 kShiftKey = 56;
constexpr UInt16 kCommandKey = 55;

void fore_grey(UInt16 level)
{
    const RGBColor c { level, level, level };
    RGBForeColor(&c);
}

void erase_in_grey(const Rect* area, UInt16 level)
{
    const RGBColor c { level, level, level };
    RGBBackColor(&c);
    EraseRect(area);
    BackColor(whiteColor);
}

void line(SInt16 h1, SInt16 v1, SInt16 h2, SInt16 v2, UInt16 level)
{
    fore_grey(level);
    MoveTo(h1, v1);
    LineTo(h2, v2);
}

// One ring per level, each one pixel inside the one before; the rect ends one pixel
// inside the last ring.
void rings(Rect& r, std::initializer_list<UInt16> levels)
{
    for (UInt16 level : levels) {
        fore_grey(level);
        FrameRect(&r);
        InsetRect(&r, 1, 1);
    }
}

// A groove or ridge ring on the rect's edge pixels: right and bottom in one grey, then
// left and top in the other, so the top-right and bottom-left corners take the second.
void two_tone_ring(const Rect& r, UInt16 rightBottom, UInt16 leftTop)
{
    const SInt16 right = r.right - 1, bottom = r.bottom - 1;
    fore_grey(rightBottom);
    MoveTo(right, r.top);
    LineTo(right, bottom);
    LineTo(r.left, bottom);
    fore_grey(leftTop);
    LineTo(r.left, r.top);
    LineTo(right, r.top);
}

struct Shade {
    SInt16 offset;  // from the run's start (l or t); negative offsets count back from the end
    UInt16 level;
};

}

void EraseRectWithColor(const Rect* area) { erase_in_grey(area, 0xEEEE); }

void EraseRectWithKeyColor(const Rect* area)
{
    UInt16 level = 0xEEEE;
    if (IsKeyDown(kShiftKey))
        level = 0xFBBA;
    else if (IsKeyDown(kCommandKey))
        level = 0xF776;
    erase_in_grey(area, level);
}

void DrawDoubleFrame(Rect frame)
{
    ForeColor(blackColor);
    FrameRect(&frame);
    InsetRect(&frame, -1, -1);
    fore_grey(0x9999);
    FrameRect(&frame);
    ForeColor(blackColor);
}

void DrawBevelFrame(Rect frame, Boolean halo, Boolean bevel)
{
    const SInt16 grow = halo ? (bevel ? 9 : 5) : (bevel ? 5 : 1);
    Rect r = frame;
    InsetRect(&r, -grow, -grow);
    PenSize(1, 1);
    if (halo)
        rings(r, { 0xDDDD, 0xBBBB, 0x9999, 0x7777 });
    rings(r, { 0x0000 });
    if (bevel)
        rings(r, { 0x7777, 0x9999, 0xBBBB, 0xDDDD });
    ForeColor(blackColor);
}

void DrawBevelFrameWithoutOutline(Rect frame, Boolean halo, Boolean bevel)
{
    PenSize(1, 1);
    Rect r = frame;
    if (halo) {
        const SInt16 grow = bevel ? 8 : 4;
        InsetRect(&r, -grow, -grow);
        rings(r, { 0xDDDD, 0xBBBB, 0x9999, 0x7777 });
    } else if (bevel) {
        InsetRect(&r, -4, -4);
    }
    if (bevel) {
        // Each bevel ring lies one pixel inside the previous position, past the untouched
        // ring where the outline would be.
        InsetRect(&r, 1, 1);
        rings(r, { 0x7777, 0x9999, 0xBBBB, 0xDDDD });
    }
    ForeColor(blackColor);
}

void DrawGrooveLine(SInt16 startH, SInt16 startV, SInt16 endH, SInt16 endV, Boolean sunken)
{
    PenSize(1, 1);
    if (startV == endV) {
        const SInt16 v = startV;
        line(startH, v, endH, v, 0x0000);
        line(startH, SInt16(v - 1), endH, SInt16(v - 1), sunken ? 0xAAAA : 0xFFFF);
        line(startH, SInt16(v + 1), endH, SInt16(v + 1), sunken ? 0xFFFF : 0xAAAA);
    } else {
        line(startH, startV, endH, endV, 0x0000);
        line(SInt16(startH - 1), startV, SInt16(endH - 1), endV, 0xAAAA);
        line(SInt16(startH + 1), startV, SInt16(endH + 1), endV, 0xFFFF);
    }
    ForeColor(blackColor);
}

void DrawRoundedBevelFrame(Rect frame)
{
    ForeColor(blackColor);
    PenSize(1, 1);
    FrameRect(&frame);
    const SInt16 t = frame.top, l = frame.left, b = frame.bottom, r = frame.right;
    // One shadow line: end pixels given from both ends, and a run between them.
    struct ShadowLine {
        SInt16 first;          // offset of the first pixel from the start
        UInt16 lead[4];        // the pixels from `first` on
        int leadCount;
        UInt16 run;            // the run up to one before the far end's pixels
        UInt16 tail[4];        // the far end's pixels, from end+0 on
        int tailCount;
    };
    static const ShadowLine kLines[4] = {
        { 0, { 0xE665, 0xCCCC, 0x9999, 0x7777 }, 4, 0x6666, { 0x7777, 0x9999, 0xCCCC, 0xE665 }, 4 },
        { 0, { 0xEEEE, 0xCCCC, 0xAAAA, 0x9999 }, 4, 0x8888, { 0x9999, 0xAAAA, 0xCCCC, 0xEEEE }, 4 },
        { 1, { 0xE665, 0xDDDD, 0xCCCC }, 3, 0xBBBB, { 0xCCCC, 0xDDDD, 0xE665 }, 3 },
        { 2, { 0xF776, 0xEEEE, 0xE665 }, 3, 0xDDDD, { 0xE665, 0xEEEE, 0xF776 }, 3 },
    };
    // The outermost column starts one pixel higher than its row does.
    static const SInt16 kColumnFirst[4] = { 0, 0, 1, 1 };
    auto draw = [](bool row, SInt16 across, SInt16 start, SInt16 end, SInt16 first, const ShadowLine& s) {
        auto pixel = [&](SInt16 along, SInt16 alongEnd, UInt16 level) {
            if (row)
                line(along, across, alongEnd, across, level);
            else
                line(across, along, across, alongEnd, level);
        };
        SInt16 at = SInt16(start + first);
        for (int i = 0; i < s.leadCount; ++i, ++at)
            pixel(at, at, s.lead[i]);
        // QuickDraw draws a reversed run too: it covers its two end points.
        pixel(at, SInt16(end - 1), s.run);
        for (int i = 0; i < s.tailCount; ++i)
            pixel(SInt16(end + i), SInt16(end + i), s.tail[i]);
    };
    for (int i = 0; i < 4; ++i)
        draw(true, SInt16(b + i), l, r, kLines[i].first, kLines[i]);
    for (int i = 0; i < 4; ++i)
        draw(false, SInt16(r + i), t, b, kColumnFirst[i], kLines[i]);
    ForeColor(blackColor);
}

void DrawGrooveBox(Rect frame)
{
    PenSize(1, 1);
    Rect r = frame;
    two_tone_ring(r, 0xAAAA, 0xFFFF);
    InsetRect(&r, 1, 1);
    rings(r, { 0xEEEE });
    two_tone_ring(r, 0xFFFF, 0xAAAA);
    InsetRect(&r, 1, 1);
    rings(r, { 0x0000 });
    ForeColor(blackColor);
}
