/*
 * Runs the button-down loops that reshape the current envelope by a handle, by circle size or by
 * circle arc. Each loop copies gCurDistortion to gSavedDistortion, creates an EnvelopeDrag, and
 * for every new mouse point rebuilds gCurDistortion from that copy before showing it. Starting
 * from the copy keeps moves from adding up. The EnvelopeDrag object prepares the undo record,
 * switches the tool and owns the XOR outline, so its lifetime has to enclose the whole loop. The
 * result is left in gCurDistortion.
 */
#include "render/feedback/EnvelopeDragTracking.h"

#include "foundation/ui/BusyCursor.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectRegions.h"
#include "model/ShapeHandles.h"
#include "model/Undo.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "render/EnvelopeTransforms.h"
#include "render/feedback/SelectionFeedback.h"
#include "render/feedback/ShapeEdgeFeedback.h"
#include "foundation/Keyboard.h"
#include "shell/pageview/Rulers.h"
#include "model/WindowTable.h"
#include "styles/ColorSlots.h"
#include "foundation/ToolSelection.h"
#include "foundation/geometry/AnchorAngle.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UInt16 kEnvelopeEditUndo = 6;
// Virtual key codes for IsKeyDown, not event modifier bits.
constexpr UInt16 kShiftKeyCode = 0x38;
constexpr UInt16 kOptionKeyCode = 0x3A;

// What the three loops share: the remembered screen depth and tools, the pin rectangle,
// the undo record of the edit, and the outline shown while the button is down.
class EnvelopeDrag {
public:
    explicit EnvelopeDrag(Boolean drawDirectly)
        : m_direct(drawDirectly)
        , m_depth(gScreenDepth)
    {
        GrafPtr port = nullptr;
        GetPort(&port);
        // The port current at construction is kept for both tracking and drawing, so each outline
        // is taken away on the port where it was drawn.
        m_port = port;
        if (WindowRef window = lv::window_from_reference(gFrontDocumentWindow.ref))
            GetPortBounds(GetWindowPort(window), &m_pin);
        else if (port)
            GetPortBounds(port, &m_pin);
        // The extra one makes up for next() clamping to right - 1 and bottom - 1: a window 400
        // wide gives 2 to 399 here, and mouse points from 2 to 398.
        InsetRect(&m_pin, 2, 2);
        ++m_pin.bottom;
        ++m_pin.right;
        // Comes before the loops change the envelope, and also happens when the button is released
        // without a move.
        PrepareUndo(kEnvelopeEditUndo, 0, 8, 0);
        gCurrentTool = gEffectiveTool = kShaperHandleDragTool;
        AdjustCursorAtMouse();
        show();
    }
    // Takes the outline off first, then sets both tool globals to kShaperTool whatever they held
    // before the drag.
    ~EnvelopeDrag()
    {
        hide();
        gCurrentTool = gEffectiveTool = kShaperTool;
        gScreenDepth = m_depth;
        PenNormal();
    }
    // A copy would take the same outline away a second time, and under XOR that draws it back.
    EnvelopeDrag(const EnvelopeDrag&) = delete;
    EnvelopeDrag& operator=(const EnvelopeDrag&) = delete;

    // The next mouse point while the button is down (snapped to the guides when asked,
    // then pinned); false when the button went up.
    bool next(Point* mouse, bool snap)
    {
        for (;;) {
            Point pt = *mouse;
            MouseTrackingResult result = kMouseTrackingMouseUp;
            // A plain move means no button is down, so it ends the drag just as a release, a
            // cancel or an error does.
            if (TrackMouseLocation(m_port, &pt, &result) != noErr || result == kMouseTrackingMouseUp
                || result == kMouseTrackingUserCancelled || result == kMouseTrackingMouseMoved)
                return false;
            if (result != kMouseTrackingMouseDragged)
                continue;
            // *mouse still holds the point last handed out, or the start point on the first call,
            // so an equal point brings nothing new.
            if (pt.h == mouse->h && pt.v == mouse->v)
                continue;
            // Snapping goes first so that a guide outside the pin rectangle cannot pull the point
            // beyond it.
            if (snap)
                SnapPointToGuides(&pt);
            pt.h = std::clamp(pt.h, m_pin.left, SInt16(m_pin.right - 1));
            pt.v = std::clamp(pt.v, m_pin.top, SInt16(m_pin.bottom - 1));
            *mouse = pt;
            UpdateRulerMarkers(0);
            return true;
        }
    }
    // The outline of gCurDistortion in place of the one shown.
    void show()
    {
        hide();
        // A private copy is needed because the loops change gCurDistortion before the next hide(),
        // which has to repeat exactly the shape that was drawn.
        m_shown = gCurDistortion;
        draw(m_shown);
        m_showing = true;
    }

private:
    void hide()
    {
        if (m_showing)
            draw(m_shown);
        m_showing = false;
    }
    // XOR drawing: the second drawing of the same outline takes it away again.
    void draw(const DistortionRec& envelope)
    {
        if (!m_port)
            return;
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPort(m_port);
        PenNormal();
        PenMode(patXor);
        FrameEnvelopeQD(&envelope);
        if (m_direct)
            DrawEnvelopeQD(&envelope, true, true, true);
        PenNormal();
        SetPort(saved);
    }

    Boolean m_direct;
    SInt16 m_depth;
    GrafPtr m_port = nullptr;
    Rect m_pin {};
    DistortionRec m_shown {};
    bool m_showing = false;
};

Rect envelope_bounds(const DistortionRec& d)
{
    Rect r = d.boundsR;
    GetDistortionRecBounds(const_cast<DistortionRec*>(&d), &r);
    return r;
}

SInt32 distance_from_centre(Point p)
{
    return PointDistance(p.h, gRotationCentreInView.h, p.v, gRotationCentreInView.v);
}

} // namespace

namespace lv {

// The thickness is in ten-thousandths of the radius, measured inwards from the rim. For radius
// 200, distance 150 gives 2500, the rim or beyond gives the minimum of 400, and the centre gives
// 9000. A radius of zero or less returns early to avoid the division.
SInt16 ring_thickness_for(SInt32 radius, SInt32 distance)
{
    if (radius <= 0)
        return 9000;
    distance = std::clamp<SInt32>(distance, 0, radius);
    return SInt16(std::clamp<SInt32>((radius - distance) * 10000 / radius, 400, 9000));
}

// The start ends up in 0 to 359 and the extent in 0 to 360: a start of -450 becomes 270, an extent
// of -30 becomes 330. The extent is not reduced with %, which would turn a full circle of 360 into
// 0.
void normalise_arc(SInt32* startAngle, SInt32* extent)
{
    *startAngle %= 360;
    if (*startAngle < 0)
        *startAngle += 360;
    while (*extent < 0)
        *extent += 360;
    while (*extent > 360)
        *extent -= 360;
}

} // namespace lv

void TrackEnvelopeHandleDrag(Point start, Boolean drawDirectly)
{
    const SInt16 h = gDragHandleIndex;
    ComputeShapeHandleMidpoints();
    gSavedDistortion = gCurDistortion;
    const bool edge = h == kTopCurveHandle || h == kBottomCurveHandle;
    const bool two = gCurDistortion.doubleBeziers();

    // Parallel or square sides keep their shape when a corner moves only if the edge
    // opposite moves with it.
    const UInt8 savedLink = gLinkTopAndBot, savedMirror = gMirrorLeftAndRight;
    const bool doubleMiddle = two && (h == 2 || h == 4 || h == 6 || h == 8 || h == 13 || h == 17);
    bool linked = false;
    // The link is switched on only when the user has neither linked nor mirrored top and bottom;
    // `linked` tells MoveEnvelopeHandle that it is temporary.
    if ((gParallelCharacters || gSquareShapeSides || gCurDistortion.distortChars) && !edge && !gMirrorTopAndBot
        && !gLinkTopAndBot && !doubleMiddle) {
        gLinkTopAndBot = 1;
        linked = true;
    }
    if (two && gCurDistortion.smoothCurveJoins() && (h == 2 || h == 6))
        gMirrorLeftAndRight = 1;
    const SInt16 savedCode = gShaperHandleCode;
    gShaperHandleCode = h;
    {
        // The inner block ends the drag, outline removed and tool reset, before the globals are
        // restored and the region is built.
        EnvelopeDrag drag(drawDirectly);
        Point mouse = start;
        // Whole edges move freely; only single handles snap, and only while the guides are
        // visible.
        while (drag.next(&mouse, !edge && gSnapToGuides && gGuidesAreVisible)) {
            gCurDistortion = gSavedDistortion;
            if (edge)
                MoveEnvelopeWholeEdge(&gCurDistortion, &gSavedDistortion, start, mouse, h == kTopCurveHandle);
            else
                MoveEnvelopeHandle(&gCurDistortion, &gSavedDistortion, start, mouse, linked);
            ApplyEnvelopeHandleConstraints();
            drag.show();
        }
    }
    // The forced link and mirror last only for the drag, so the user's own settings return here.
    gShaperHandleCode = savedCode;
    gLinkTopAndBot = savedLink;
    gMirrorLeftAndRight = savedMirror;
    if (gInvalRgn)
        MakeObjectRegion(gInvalRgn, false, false, 0, false, false);
    // A whole-edge drag leaves an ordinary handle index behind, 4 for the top and 8 for the
    // bottom.
    if (h == kTopCurveHandle)
        gDragHandleIndex = 4;
    else if (h == kBottomCurveHandle)
        gDragHandleIndex = 8;
    // Runs once more, now under the restored link and mirror settings and the final handle index.
    ApplyEnvelopeHandleConstraints();
}

void TrackCircleSizeDrag(Point start, Boolean thickness, Boolean drawDirectly)
{
    gSavedDistortion = gCurDistortion;
    const Rect bounds = envelope_bounds(gSavedDistortion);
    const SInt32 radius = (bounds.right - bounds.left) / 2;
    // Resizing uses the change from this distance, so the circle does not jump when grabbed off
    // its rim; thickness uses the mouse's distance itself.
    const SInt32 startDistance = distance_from_centre(start);
    EnvelopeDrag drag(drawDirectly);
    Point mouse = start;
    while (drag.next(&mouse, false)) {
        gCurDistortion = gSavedDistortion;
        const SInt32 distance = distance_from_centre(mouse);
        if (thickness) {
            gCurDistortion.topPt2.v = lv::ring_thickness_for(radius, distance);
        } else {
            // The circle never turns inside out: at least 2 pixels across.
            const SInt32 change = std::clamp<SInt32>(distance - startDistance, 1 - radius, radius);
            // Negative insets grow the bounds equally on all sides, keeping the centre. With
            // radius 50 the change stops at -49, which leaves a width of 100 - 98 = 2.
            InsetRect(&gCurDistortion.boundsR, SInt16(-change), SInt16(-change));
        }
        drag.show();
    }
}

void TrackCircleArcDrag(Point start, SInt16, Boolean drawDirectly)
{
    gSavedDistortion = gCurDistortion;
    // The keys are read once, so pressing or releasing them during the drag does not change its
    // mode.
    const bool endFollows = IsKeyDown(kShiftKeyCode);
    const bool startOnly = !endFollows && IsKeyDown(kOptionKeyCode);
    const SInt32 startAngle = AngleFromAnchorPoint(start);
    EnvelopeDrag drag(drawDirectly);
    Point mouse = start;
    while (drag.next(&mouse, true)) {
        gCurDistortion = gSavedDistortion;
        const SInt32 turn = AngleFromAnchorPoint(mouse) - startAngle;
        // topPt1 holds the arc as start angle in v and extent in h. From start 350 and extent 90,
        // a turn of 20 gives 10 and 90 with no key, 350 and 110 with Shift, and 10 and 70 with
        // Option, whose end stays at 80.
        SInt32 first = gSavedDistortion.topPt1.v, extent = gSavedDistortion.topPt1.h;
        if (endFollows) {
            extent += turn;
        } else {
            first += turn;
            if (startOnly)
                extent -= turn;
        }
        // Also absorbs the jump when the mouse angle wraps: a turn of -340 gives the same arc as
        // one of 20.
        lv::normalise_arc(&first, &extent);
        gCurDistortion.topPt1.v = SInt16(first);
        gCurDistortion.topPt1.h = SInt16(extent);
        drag.show();
    }
}
