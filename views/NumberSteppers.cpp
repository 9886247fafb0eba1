/*
 * Draws number fields with up and down arrows and changes their value while the mouse button is
 * held. One tracking loop serves both hundredths and angles: it steps the value, redraws the field
 * and calls the callback until release. The draw functions also set the pace, because they end
 * with a delay that depends on s_slow, which the loop sets and clears.
 */
#include "views/NumberSteppers.h"

#include "foundation/MeasurementUnits.h"
#include "platform/core/Time.h"
#include "platform/toolbox/Events.h"
#include "shell/window/DialogFields.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// A tick is about a sixtieth of a second, so these are roughly 0.27 and 0.07 seconds.
constexpr UInt32 kSlowTicks = 16;
constexpr UInt32 kFastTicks = 4;
constexpr int kArrowSize = 16;

bool s_slow = false;

// With slowOnly there is no delay at all once the slow phase is over, which is how angles run
// faster than numbers.
void wait(bool slowOnly)
{
    UInt32 ticks = 0;
    if (s_slow)
        Delay(kSlowTicks, &ticks);
    else if (!slowOnly)
        Delay(kFastTicks, &ticks);
}

void set_text(Str255 text, const std::string& s)
{
    const std::size_t n = std::min<std::size_t>(s.size(), 250);
    text[0] = UInt8(n);
    std::copy_n(s.begin(), n, text + 1);
}

// Hundredths as a decimal: 5 gives 0.05, -1250 gives -12.50.
void hundredths_text(SInt32 value, Str255 text)
{
    // Widened to 64 bits first, because the lowest SInt32 has no positive counterpart in 32 bits.
    // The sign is put back after the decimal point is in place.
    set_text(text, std::to_string(std::abs(SInt64(value))));
    FormatHundredths(text);
    if (value < 0 && text[0] < 255) {
        // Source and target overlap by all but one character, so the copy runs from the end to
        // avoid overwriting text not yet moved.
        std::copy_backward(text + 1, text + 1 + text[0], text + 2 + text[0]);
        text[1] = '-';
        ++text[0];
    }
}

// The up half and the down half of the arrows, at the field's right edge.
Rect up_half(const Rect& r) { return { r.top, SInt16(r.right - 16), SInt16(r.top + 8), r.right }; }
Rect down_half(const Rect& r)
{
    Rect d = up_half(r);
    OffsetRect(&d, 0, 8);
    return d;
}

// One arrow: a triangle pointing up or down inside the half.
void arrow(const Rect& half, bool up, bool pressed)
{
    if (pressed)
        PaintRect(&half);
    else
        EraseRect(&half);
    PenNormal();
    // A pressed half is painted black, and this mode makes the black pen clear pixels, so the
    // triangle comes out white.
    if (pressed)
        PenMode(patBic);
    const SInt16 cx = SInt16((half.left + half.right) / 2);
    for (SInt16 row = 0; row < 4; ++row) {
        // Rows widen away from the tip. In a half from 0 to 8 the up arrow runs from row 2 down to
        // 5, the down arrow from row 5 up to 2.
        const SInt16 v = SInt16(up ? half.top + 2 + row : half.bottom - 3 - row);
        MoveTo(SInt16(cx - row), v);
        LineTo(SInt16(cx + row - 1), v);
    }
    PenNormal();
}

// The field: framed when asked, its arrows, the text right-aligned before them.
void draw_field(const Rect* rect, bool frameIt, bool drawArrows, SInt16 state, ConstStr255Param text)
{
    if (!rect)
        return;
    if (frameIt) {
        EraseRect(rect);
        FrameRect(rect);
    }
    if (drawArrows) {
        // DrawStepperArrow places its box 1 right of the pen and 2 above it, so this puts the box
        // 16 in from the field's right edge, level with its top.
        MoveTo(SInt16(rect->right - 17), SInt16(rect->top + 2));
        DrawStepperArrow(state);
    }
    DrawRightAlignedNumber(SInt16(rect->left + 2), SInt16(rect->bottom - 5), text, SInt16(rect->right - rect->left - 20));
}

// The click point is fixed, so moving the mouse never changes the direction, and a press outside
// both halves merely waits for release. The new value is stored before the callback runs, so the
// callback can read it.
template<typename Value, typename Step, typename Draw>
void track(Point click, Value* value, const Rect* rect, StepperCallback callback, int slowRepeats, Step step, Draw draw)
{
    if (!value || !rect)
        return;
    s_slow = true;
    const Rect up = up_half(*rect), down = down_half(*rect);
    int repeats = 0;
    while (StillDown()) {
        if (++repeats > slowRepeats)
            s_slow = false;
        const bool inUp = PtInRect(click, &up), inDown = PtInRect(click, &down);
        if (!inUp && !inDown)
            continue;
        *value = step(*value, inUp ? 1 : -1);
        draw(*rect, false, true, SInt16(inUp ? 1 : 2), *value);
        if (callback)
            callback();
    }
    // Cleared before the last drawing, which shows both arrows released, so that it isn't held up
    // by the long delay.
    s_slow = false;
    draw(*rect, false, true, 0, *value);
}

} // namespace

bool lv::stepper_slow_phase() { return s_slow; }

SInt32 lv::step_clamped(SInt32 value, SInt32 delta, SInt32 min, SInt32 max)
{
    // The sum is made in 64 bits so that it can't overflow before it is limited. The minimum is
    // applied last and wins if the limits cross.
    SInt64 v = SInt64(value) + delta;
    v = std::min<SInt64>(v, max);
    v = std::max<SInt64>(v, min);
    return SInt32(v);
}

// Single steps from a value between 1 and 360 stay in that range: 359 goes up to 360, 360 up to 1,
// and 1 down to 0, which becomes 360.
SInt16 lv::step_angle(SInt16 value, SInt16 delta)
{
    SInt32 v = SInt32(value) + delta;
    if (v > 359)
        v %= 360;
    if (v < 1)
        v = 360 - v;
    return SInt16(v);
}

void DrawStepperArrow(SInt16 state)
{
    Point pen;
    GetPen(&pen);
    const Rect box { SInt16(pen.v - 2), SInt16(pen.h + 1), SInt16(pen.v - 2 + kArrowSize), SInt16(pen.h + 1 + kArrowSize) };
    arrow(up_half(box), true, state == 1);
    arrow(down_half(box), false, state == 2);
    FrameRect(&box);
    MoveTo(box.left, SInt16(box.top + 8));
    LineTo(SInt16(box.right - 1), SInt16(box.top + 8));
}

void DrawNumberStepper(const Rect* rect, Boolean frameIt, Boolean drawArrows, SInt16 state, SInt32 value)
{
    Str255 text;
    hundredths_text(value, text);
    draw_field(rect, frameIt, drawArrows, state, text);
    wait(false);
}

void DrawAngleStepper(const Rect* rect, Boolean frameIt, Boolean drawArrows, SInt16 state, SInt16 value)
{
    Str255 text;
    // A full turn is stored as 360 but shown as 0.
    set_text(text, std::to_string(std::abs(SInt32(value)) % 360));
    draw_field(rect, frameIt, drawArrows, state, text);
    wait(true);
}

void TrackNumberStepper(Point click, SInt32* value, const Rect* rect, StepperCallback step, SInt32 min, SInt32 max)
{
    // The first six steps are slow, about 1.6 seconds of delay in all; the seventh starts the fast
    // phase.
    track(click, value, rect, step, 6, [&](SInt32 v, int d) { return lv::step_clamped(v, d, min, max); },
        [](const Rect& r, bool f, bool a, SInt16 s, SInt32 v) { DrawNumberStepper(&r, f, a, s, v); });
}

void TrackAngleStepper(Point click, SInt16* value, const Rect* rect, StepperCallback step)
{
    track(click, value, rect, step, 5, [](SInt16 v, int d) { return lv::step_angle(v, SInt16(d)); },
        [](const Rect& r, bool f, bool a, SInt16 s, SInt16 v) { DrawAngleStepper(&r, f, a, s, v); });
}
