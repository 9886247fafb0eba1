/*
 * Edits the scaling switches, the line join and the miter limit of gCurrentStyleSettings in a
 * modal dialog. The radios hold the switches and the join until OK, when RunLineJoinDialog copies
 * them over, while the dial stores the miter limit as soon as tracking ends. line_join_filter
 * extends the click areas from the radios to their whole frames and hands clicks in the dial to
 * TrackMiterAngleDial. The dial works in angles and the settings keep a limit, so the lv functions
 * convert between them. The helpers share s_dialog and gRotationCenter, which must be set before
 * the dial is drawn.
 */
#include "styles/ui/LineJoinDialog.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/QDStateSavers.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "render/RenderServices.h"
#include "styles/CurrentStyleSettings.h"
#include "foundation/geometry/AnchorAngle.h"
#include "foundation/ToolSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kDegreesPerRadian = 57.2957795;

enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kLinesKeep = 8,
    kLinesScale = 9,
    kShadowKeep = 10,
    kShadowScale = 11,
    kJoinMiter = 12,
    kJoinRound = 13,
    kJoinBevel = 14,
    kLinesFrame = 18,
    kShadowFrame = 19,
    kJoinFrame = 20,
    kDialFrame = 21,
    kDial = 22,
    kReadout = 23,
};

// Set only while the dialog runs. DrawMiterAngleDial tests it for null; the radio and rectangle
// helpers need it set.
DialogRef s_dialog = nullptr;

Rect item_rect(DialogItemIndex item)
{
    Rect r {};
    GetDialogItemRectByNumber(s_dialog, item, &r);
    return r;
}

bool radio_on(DialogItemIndex item) { return GetDialogCheckBox(s_dialog, item); }

// Turns `on` on and `off` off, only when `on` is not on already.
void pick_radio(DialogItemIndex on, DialogItemIndex off)
{
    // A click on a radio may be handled by the filter and then also be reported by ModalDialog;
    // this test makes the second pick do nothing.
    if (radio_on(on))
        return;
    SetDialogControlValue(s_dialog, on, 1);
    SetDialogControlValue(s_dialog, off, 0);
}

// The join counts from 0 to 2 in the order of items 12 to 14.
void pick_join(SInt16 join)
{
    if (!radio_on(DialogItemIndex(kJoinMiter + join)))
        SetLineJoinRadios(join);
}

bool inside(Point p, DialogItemIndex item)
{
    const Rect r = item_rect(item);
    return PtInRect(p, &r);
}

// The event's point in the dialog's local coordinates.
Point local_point(Point global)
{
    Rect content {};
    GetWindowBounds(GetDialogWindow(s_dialog), kWindowContentRgn, &content);
    return Point { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

// Clicks handled here still give false, so ModalDialog sees them too and may report the radio
// under the mouse.
Boolean line_join_filter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    const Point local = local_point(event->where);
    // Fetched once, on the first call, and kept. Without the cursor resource the arrow stays over
    // the dial as well.
    static CursHandle dialCursor = GetCursor(kMiterDialCursorID);
    if (inside(local, kDial) && dialCursor)
        SetCursor(*dialCursor);
    else
        InitCursor();
    if (event->what == keyDown || event->what == autoKey) {
        const char c = char(event->message & charCodeMask);
        if (c == '\r' || c == 3) {
            *itemHit = kOK;
            return true;
        }
        return false;
    }
    if (event->what != mouseDown)
        return false;
    if (inside(local, kDial)) {
        TrackMiterAngleDial(local);
    } else if (inside(local, kLinesFrame) || inside(local, kShadowFrame)) {
        const bool lines = inside(local, kLinesFrame);
        const Rect r = item_rect(lines ? kLinesFrame : kShadowFrame);
        // The upper half stands for the keep radio, the lower for the scale radio numbered one
        // higher. A frame from 100 to 160 divides at 130.
        const bool upper = local.v < (r.top + r.bottom) / 2;
        const DialogItemIndex keep = lines ? kLinesKeep : kShadowKeep;
        if (upper)
            pick_radio(keep, DialogItemIndex(keep + 1));
        else
            pick_radio(DialogItemIndex(keep + 1), keep);
    } else if (inside(local, kJoinFrame)) {
        const Rect r = item_rect(kJoinFrame);
        // Splits the frame into thirds. From 100 to 160 the middle is 130 and h / 6 is 10, so a
        // click above 120 picks miter, 120 to 139 round, and 140 or below that bevel.
        const SInt32 c = (r.top + r.bottom) / 2, h = r.bottom - r.top;
        pick_join(local.v < c - h / 6 ? 0 : local.v < c + h / 6 ? 1 : 2);
    }
    return false;
}

} // namespace

namespace lv {

// Here r is 180 straight below the centre, and each degree to either side opens the angle by 2.
// Both 160 and 200 give 40, which the last line raises to 42.
SInt32 miter_dial_angle(Point where)
{
    SInt32 r = -AngleFromAnchorPoint(where);
    if (r < 0)
        r += 360;
    SInt32 angle;
    // The limits at 135 and 225 hold the result at 92 for points further round, also above the
    // centre. Exactly 180 is treated as 181, so straight below gives 4 and not 2.
    if (r < 180)
        angle = (180 - std::max<SInt32>(r, 135)) * 2;
    else
        angle = 2 * (r == 180 ? 181 : std::min<SInt32>(r, 225)) - 360;
    return (angle + 2) / 2 * 2;
}

// At 40 degrees the sine of 20 is about 0.342, which gives 292. An angle of 0 has no finite limit
// and gets 32767, the largest value the result type holds.
SInt16 miter_limit_for_angle(SInt32 degrees)
{
    const double s = std::sin(degrees / 2.0 / kDegreesPerRadian);
    return SInt16(std::clamp(s > 0 ? 100.0 / s : 32767.0, 0.0, 32767.0));
}

// A limit under 1 is raised to 1 to avoid dividing by zero, and the ratio is held at 1, the most
// asin accepts, for limits under 100. A limit of 292 gives 40 again: cutting the limit's fraction
// widened the angle slightly, and cutting the angle's fraction takes that off.
SInt32 miter_angle_for_limit(SInt32 limit)
{
    const double x = std::clamp(100.0 / std::max<SInt32>(limit, 1), -1.0, 1.0);
    return SInt32(2 * std::asin(x) * kDegreesPerRadian);
}

} // namespace lv

// Values other than 1 and 2 show as miter, so one radio is on whatever the settings hold.
void SetLineJoinRadios(SInt16 join)
{
    const DialogItemIndex on = join == 1 ? kJoinRound : join == 2 ? kJoinBevel : kJoinMiter;
    for (DialogItemIndex item : { kJoinMiter, kJoinRound, kJoinBevel })
        SetDialogControlValue(s_dialog, item, item == on);
}

// Draws straight into the current port, which therefore has to be the dialog's.
void DrawMiterAngleDial(SInt32 angle)
{
    if (!s_dialog)
        return;
    const Point centre = gRotationCenter;
    Rect square = { SInt16(centre.v - 50), SInt16(centre.h - 50), SInt16(centre.v + 50), SInt16(centre.h + 50) };
    Point first, second;
    MakeRotatedPoint(&first, centre, &square, 180 + angle / 2);
    // Taken as the first side less the whole angle, so the sides stay exactly that far apart when
    // angle / 2 drops a half: 41 gives 200 and 159.
    MakeRotatedPoint(&second, centre, &square, 180 + angle / 2 - angle);
    Rect dial = item_rect(kDial);
    EraseRect(&dial);
    PenSize(1, 1);
    MoveTo(first.h, first.v);
    LineTo(centre.h, centre.v);
    LineTo(second.h, second.v);
    for (Point end : { first, second }) {
        Rect dot = { SInt16(end.v - 2), SInt16(end.h - 2), SInt16(end.v + 2), SInt16(end.h + 2) };
        PaintOval(&dot);
    }
    Rect readout = item_rect(kReadout);
    EraseRect(&readout);
    Str255 text;
    // The count from snprintf becomes the Pascal length byte. The byte 0xA1 is the degree sign in
    // Mac Roman.
    text[0] = UInt8(std::snprintf(reinterpret_cast<char*>(text + 1), 250, "%d\xA1", int(angle)));
    MoveTo(readout.left, SInt16(readout.bottom - 4));
    DrawString(text);
}

void TrackMiterAngleDial(Point where)
{
    // Drawn before tracking starts, so a click without any movement shows its angle too.
    SInt32 angle = lv::miter_dial_angle(where);
    DrawMiterAngleDial(angle);
    // Follow the mouse until the button is released, redrawing only when the angle moves.
    CGrafPtr port = s_dialog ? GetWindowPort(GetDialogWindow(s_dialog)) : nullptr;
    // The count bounds the loop even if no release is ever reported.
    for (int guard = 0; guard < 1000000; ++guard) {
        Point now = where;
        MouseTrackingResult result = kMouseTrackingMouseUp;
        if (TrackMouseLocation(port, &now, &result) != noErr)
            break;
        const SInt32 next = lv::miter_dial_angle(now);
        if (next != angle) {
            angle = next;
            DrawMiterAngleDial(angle);
        }
        if (result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled)
            break;
    }
    // Release, cancelled tracking and a tracking error all arrive here, and the last angle drawn
    // is the one stored.
    gCurrentStyleSettings.miterLimit = lv::miter_limit_for_angle(angle);
}

Boolean RunLineJoinDialog()
{
    StSaveGWorld saved;
    s_dialog = GetNewDialog(kLineJoinDialogID, nullptr, WindowRef(-1));
    if (!s_dialog)
        return false;
    InitCursor();
    SetPort(GetWindowPort(GetDialogWindow(s_dialog)));
    // The first drawing needs this centre. It is raised by 27 from the middle of the item because
    // both sides of the angle hang down from it.
    GetRectCenter(&gRotationCenter, item_rect(kDial));
    gRotationCenter.v = SInt16(gRotationCenter.v - 27);
    CurrentStyleSettings& s = gCurrentStyleSettings;
    SetDialogControlValue(s_dialog, kLinesKeep, s.scaleLinesWithObject == 0);
    SetDialogControlValue(s_dialog, kLinesScale, s.scaleLinesWithObject != 0);
    SetDialogControlValue(s_dialog, kShadowKeep, s.scaleShadowWithObject == 0);
    SetDialogControlValue(s_dialog, kShadowScale, s.scaleShadowWithObject != 0);
    SetLineJoinRadios(s.lineJoinType);
    ShowWindow(GetDialogWindow(s_dialog));
    DrawMiterAngleDial(lv::miter_angle_for_limit(s.miterLimit));

    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(line_join_filter, &hit);
        switch (hit) {
        case kLinesKeep:
        case kShadowKeep:
            pick_radio(hit, DialogItemIndex(hit + 1));
            break;
        case kLinesScale:
        case kShadowScale:
            pick_radio(hit, DialogItemIndex(hit - 1));
            break;
        case kJoinMiter:
        case kJoinRound:
        case kJoinBevel:
            pick_join(SInt16(hit - kJoinMiter));
            break;
        default:
            break;
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);

    const bool ok = hit == kOK;
    if (ok) {
        // The radios are the only store of these choices, so they are read before the dialog is
        // disposed.
        s.scaleLinesWithObject = !radio_on(kLinesKeep);
        s.scaleShadowWithObject = !radio_on(kShadowKeep);
        s.lineJoinType = radio_on(kJoinBevel) ? 2 : radio_on(kJoinRound) ? 1 : 0;
    }
    DisposeDialog(s_dialog);
    s_dialog = nullptr;
    return ok;
}
