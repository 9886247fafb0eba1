/*
 * Turns drag points into rectangles, fits rectangles to frames, draws small frames and crosses,
 * and runs a magnifier loop. The rectangle and region functions hand their result back through a
 * pointer and do nothing when it is null. The drawing functions use the current port and pen,
 * except the magnifier, which chooses its own port and puts the caller's back on return.
 */
#include "render/feedback/DragRectangles.h"

#include "foundation/geometry/FixedPoint.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ui/WindowAndScreenUtilities.h"
#include "platform/toolbox/Events.h"
#include "render/page/PageBackground.h"
#include "render/RectInterpolation.h"

#include <algorithm>

// The points may come in either order: h values 80 and 30 give left 30 and right 80. A band kind
// without a limit falls back to the rectangle the points span.
void RectFromDragPointsForKind(Point p1, Point p2, SInt16 kind, const Rect* limit, Rect* out)
{
    if (!out)
        return;
    if ((kind == 6 || kind == 7) && limit) {
        *out = { limit->top, std::min(p1.h, p2.h), limit->bottom, std::max(p1.h, p2.h) };
    } else if ((kind == 8 || kind == 9) && limit) {
        *out = { std::min(p1.v, p2.v), limit->left, std::max(p1.v, p2.v), limit->right };
    } else {
        Pt2Rect(p1, p2, out);
    }
}

// Only the band's own axis decides. For a frame 100 wide, an r 150 wide is fitted inside, while
// one 80 or exactly 100 wide is made to cover it. r is a private copy, so the frame stays intact
// as the reference until the last assignment.
void ConstrainDragRectForKind(SInt16 kind, Rect r, Rect* frame)
{
    if (!frame)
        return;
    const bool byWidth = kind == 6 || kind == 7, byHeight = kind == 8 || kind == 9;
    if (!byWidth && !byHeight)
        return;
    const SInt32 frameSize = byWidth ? frame->right - frame->left : frame->bottom - frame->top;
    const SInt32 rSize = byWidth ? r.right - r.left : r.bottom - r.top;
    if (frameSize < rSize)
        FitRectProportionallyInRect(&r, frame);
    else
        FitRectToCover(&r, frame);
    *frame = r;
}

void FrameLongRect(const MyFixedRect* r)
{
    if (!r)
        return;
    Rect q;
    FixedRectToRect(r, &q);
    FrameRect(&q);
}

// The pen hangs below and to the right of its point, so one less than right and bottom keeps a
// one-pixel pen inside the rectangle.
void DrawCrossInRect(Rect r)
{
    MoveTo(r.left, r.top);
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    MoveTo(SInt16(r.right - 1), r.top);
    LineTo(r.left, SInt16(r.bottom - 1));
}

void SubtractCrossTriangles(RgnHandle region, Rect r)
{
    if (!region)
        return;
    // The region starts as the full rectangle, which is also the result when the size test or
    // NewRgn ends the work early.
    RectRgn(region, &r);
    const SInt32 w = SInt32(r.right) - r.left, h = SInt32(r.bottom) - r.top;
    if (w <= 8 || h <= 8)
        return;
    const SInt16 ch = SInt16(r.left + w / 2), cv = SInt16(r.top + h / 2);
    // Each triangle: a side along one edge, inset from the corners, its apex one point
    // short of the centre on that edge's side.
    struct Triangle {
        Point a, b, apex;
    };
    // Points are written v first. For a 100 by 100 rectangle at the origin the top triangle runs
    // from h 2 to h 98 along v 0, with its apex at h 50, v 49; the strips left between the four
    // triangles form the X.
    const Triangle triangles[4] = {
        { { SInt16(r.top), SInt16(r.left + 2) }, { SInt16(r.top), SInt16(r.right - 2) }, { SInt16(cv - 1), ch } },
        { { SInt16(r.bottom), SInt16(r.left + 2) }, { SInt16(r.bottom), SInt16(r.right - 2) }, { SInt16(cv + 1), ch } },
        { { SInt16(r.top + 2), SInt16(r.left) }, { SInt16(r.bottom - 2), SInt16(r.left) }, { cv, SInt16(ch - 1) } },
        { { SInt16(r.top + 2), SInt16(r.right) }, { SInt16(r.bottom - 2), SInt16(r.right) }, { cv, SInt16(ch + 1) } },
    };
    RgnHandle triangle = NewRgn();
    if (!triangle)
        return;
    for (const Triangle& t : triangles) {
        // OpenRgn collects the lines as an outline and hides the pen, so nothing is drawn on the
        // current port. The path returns to its first point to close the triangle, and the one
        // handle is refilled on each pass.
        OpenRgn();
        MoveTo(t.a.h, t.a.v);
        LineTo(t.b.h, t.b.v);
        LineTo(t.apex.h, t.apex.v);
        LineTo(t.a.h, t.a.v);
        CloseRgn(triangle);
        DiffRgn(region, triangle, region);
    }
    DisposeRgn(triangle);
}

void MagnifyUnderMouse(CGrafPtr port, SInt16 radius, SInt16 h, SInt16 v)
{
    if (radius <= 0)
        return;
    StSaveGWorld saved;
    CreateDesktopPort();
    CGrafPtr desktop = GetDesktopPort();
    if (!desktop)
        return;
    CGrafPtr destination = port ? port : desktop;
    Rect screen;
    GetPortBounds(desktop, &screen);
    // The source square is 2 * radius wide and the target 16 * radius: a radius of 10 shows 20
    // points across 160. The target stays put while the source follows the mouse.
    const SInt32 big = SInt32(radius) * 8;
    const Rect to { SInt16(v - big), SInt16(h - big), SInt16(v + big), SInt16(h + big) };
    // Each mouse change is waited for (global points); a press ends the loupe, and its
    // release is waited for so that nothing under the loupe takes the click.
    for (;;) {
        Point mouse;
        MouseTrackingResult result = kMouseTrackingMouseUp;
        if (TrackMouseLocation(nullptr, &mouse, &result) != noErr || result == kMouseTrackingUserCancelled)
            break;
        if (result == kMouseTrackingMouseDown || result == kMouseTrackingMouseDragged) {
            while (result != kMouseTrackingMouseUp && result != kMouseTrackingUserCancelled
                && TrackMouseLocation(nullptr, &mouse, &result) == noErr) { }
            break;
        }
        if (result != kMouseTrackingMouseMoved)
            continue;
        // The square under the mouse, kept on the desktop.
        Rect from { SInt16(mouse.v - radius), SInt16(mouse.h - radius), SInt16(mouse.v + radius),
            SInt16(mouse.h + radius) };
        // Each max is zero unless that edge sticks out. With a screen from 0 to 1920, a left edge
        // at -5 moves the square 5 right, and a right edge at 1930 moves it 10 left.
        OffsetRect(&from, SInt16(std::max(0, screen.left - from.left) - std::max(0, from.right - screen.right)),
            SInt16(std::max(0, screen.top - from.top) - std::max(0, from.bottom - screen.bottom)));
        SetGWorld(destination, nullptr);
        CopyBits(GetPortBitMapForCopyBits(desktop), GetPortBitMapForCopyBits(destination), &from, &to, srcCopy,
            nullptr);
        PenState pen;
        GetPenState(&pen);
        Pattern grey;
        PenPat(GetQDGlobalsLightGray(&grey));
        // notPatBic whitens the pixels where the pattern is white and keeps the rest. PenNormal
        // must follow before framing, or the border would be screened too.
        PenMode(notPatBic);
        PaintRect(&to);
        PenNormal();
        FrameRect(&to);
        SetPenState(&pen);
    }
    DisposeDesktopPort();
}
