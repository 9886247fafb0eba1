/*
 * Draws the rulers with their ticks, labels and mouse marks, and keeps the guides: finding,
 * snapping to, dragging and drawing them. Tick positions come from one scale table, chosen by unit
 * and zoom, which the ruler drawing and the label spacing share. Guides are stored in document
 * units with a zoomed copy beside them; searches and drawing use the copy, so it must be refreshed
 * whenever the zoom or a guide changes. Marks on the rulers are drawn in XOR mode, so each must be
 * drawn a second time at the same place to vanish.
 */
#include "shell/pageview/Rulers.h"

#include "cocoa/CocoaServices.h"
#include "foundation/AlertRequests.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Events.h"
#include "render/RenderServices.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/pageview/PageViewLayout.h"
#include "model/PageViewState.h"
#include "shell/pageview/PageZoom.h"
#include "foundation/PreferencesRecord.h"
#include "shell/prefs/PreferencesWindow.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/WindowTable.h"
#include "tools/ToolServices.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// Slot i is the same guide as slot i of gHorGuides, in zoomed pixels from the page's top-left.
// kNoGuide marks a free slot in both arrays.
SInt16 gHorGuidesZoomed[kGuideSlots];
SInt16 gVertGuidesZoomed[kGuideSlots];
// While it is nonzero, update_ruler_markers draws nothing, so no XOR mark is toggled in the middle
// of a window update.
UInt8 gInWindowUpdate;

namespace {

constexpr SInt16 kNumberedTickLength = 15;

// minor has one entry fewer than divisions, because the first tick of each division is the
// numbered one.
struct RulerScale {
    double pixels; // per numbered division
    int divisions;
    SInt32 labelStep;
    std::vector<SInt16> minor; // lengths after each numbered tick
};

// Zooms other than the steps 25 to 750 draw as at 800 %.
SInt32 ruler_zoom(SInt32 zoom)
{
    for (SInt32 step : kZoomSteps)
        if (step == zoom && zoom != 800)
            return zoom;
    return 800;
}

// pixels follows the zoom, while the number of divisions falls at 25 and 50 % so that the ticks
// stay apart. Inches at 100 % give 72 pixels in 16 parts, 4.5 pixels each; at 25 % they give 18
// pixels in 4 parts, again 4.5 each.
RulerScale scale_for(SInt32 unit, SInt32 zoom)
{
    zoom = ruler_zoom(zoom);
    const double z = zoom / 100.0;
    const bool z25 = zoom == 25, z50 = zoom == 50;
    switch (unit) {
    case kUnitCentimeters:
        // One centimetre is 72 / 2.54 points; at 25 and 50 % a numbered division is five.
        return { 72.0 / 2.54 * z * (z25 || z50 ? 5 : 1), z50 ? 10 : 5, z25 || z50 ? 5 : 1,
            z50 ? std::vector<SInt16> { 4, 6, 4, 6, 4, 6, 4, 6, 4 } : std::vector<SInt16> { 4, 4, 4, 4 } };
    case kUnitPicas:
        // A numbered division is six picas, 72 points, so labels run 0, 6, 12. Twelve parts make
        // each small tick half a pica; at 25 % it is a whole one.
        return { 72 * z, z25 ? 6 : 12, 6,
            z25 ? std::vector<SInt16> { 3, 3, 3, 3, 3 } : std::vector<SInt16> { 4, 6, 4, 6, 4, 6, 4, 6, 4, 6, 4 } };
    case kUnitPoints:
        // A division is 100 points but the label step is 1, so the labels count hundreds: the tick
        // at 300 points reads 3.
        return { 100 * z, z25 ? 4 : z50 ? 10 : 20, 1,
            z25   ? std::vector<SInt16> { 4, 9, 4 }
            : z50 ? std::vector<SInt16> { 4, 4, 4, 4, 9, 4, 4, 4, 4 }
                  : std::vector<SInt16> { 4, 6, 4, 6, 4, 6, 4, 6, 4, 9, 4, 6, 4, 6, 4, 6, 4, 6, 4 } };
    default:
        return { 72 * z, z25 ? 4 : z50 ? 8 : 16, 1,
            z25   ? std::vector<SInt16> { 2, 4, 2 }
            : z50 ? std::vector<SInt16> { 4, 6, 4, 9, 4, 6, 4 }
                  : std::vector<SInt16> { 2, 4, 2, 6, 2, 4, 2, 9, 2, 4, 2, 6, 2, 4, 2 } };
    }
}

ScalingScrollerData* scroller_of(WindowControlBlock* block)
{
    return block ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData) : nullptr;
}

// Labels before the zero point lose their sign: the division at -2 reads "2".
void label_text(SInt32 label, Str255 text) { lv::set_pstring(text, std::to_string(std::abs(label))); }

// A label starting at (h, v).
void draw_label(SInt32 label, SInt16 h, SInt16 v)
{
    Str255 text;
    label_text(label, text);
    MoveTo(h, v);
    DrawString(text);
}

// Draws upwards from a baseline on the ruler's last row. All labels are measured before any is
// drawn, because the widest decides how many can be shown.
void draw_horizontal(const Rect& r, SInt32 zero)
{
    const SInt16 y = SInt16(r.bottom - 1);
    MoveTo(r.left, y);
    LineTo(SInt16(r.right - 1), y);
    const std::vector<RulerTick> ticks = RulerTicksForRange(gMeasurementUnit, gZoomPercent, zero, r.left, r.right);
    // Each numbered tick's label is made and measured once: the widest sets how many are
    // drawn, and each drawn one ends 2 pixels left of its tick by its own width.
    struct Label {
        Str255 text;
        SInt16 width;
    };
    std::vector<Label> labels(ticks.size());
    SInt32 widest = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i].numbered) {
            label_text(ticks[i].label, labels[i].text);
            labels[i].width = StringWidth(labels[i].text);
            widest = std::max<SInt32>(widest, labels[i].width);
        }
    const SInt32 every = HorizontalRulerLabelEvery(RulerDivisionPixels(gMeasurementUnit, gZoomPercent), widest);
    const SInt32 step = std::max<SInt32>(1, RulerLabelStep(gMeasurementUnit, gZoomPercent));
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const RulerTick& t = ticks[i];
        MoveTo(SInt16(t.at), y);
        // QuickDraw paints both end points of a line, hence the + 1: a length of 15 covers exactly
        // 15 rows.
        LineTo(SInt16(t.at), SInt16(y - t.length + 1));
        // Dividing by the label step counts divisions from zero. For picas with every = 2, the
        // labels 0, 12 and 24 are drawn, while 6 and 18 are skipped. The absolute value keeps the
        // pattern the same on both sides of zero.
        if (t.numbered && (std::abs(t.label) / step) % every == 0) {
            MoveTo(SInt16(t.at - 2 - labels[i].width), SInt16(y - 6));
            DrawString(labels[i].text);
        }
    }
}

// Labels start 14 pixels left of the baseline, 3 above their tick, and are not thinned out as on
// the horizontal ruler.
void draw_vertical(const Rect& r, SInt32 zero)
{
    const SInt16 x = SInt16(r.right - 1);
    MoveTo(x, r.top);
    LineTo(x, SInt16(r.bottom - 1));
    for (const RulerTick& t : RulerTicksForRange(gMeasurementUnit, gZoomPercent, zero, r.top, r.bottom)) {
        MoveTo(x, SInt16(t.at));
        LineTo(SInt16(x - t.length + 1), SInt16(t.at));
        if (t.numbered)
            draw_label(t.label, SInt16(x - 14), SInt16(t.at - 3));
    }
}

void draw_corner(const Rect& r)
{
    Pattern gray;
    PenPat(GetQDGlobalsGray(&gray));
    MoveTo(SInt16(r.left + 8), r.top);
    LineTo(SInt16(r.left + 8), SInt16(r.bottom - 1));
    MoveTo(r.left, SInt16(r.top + 8));
    LineTo(SInt16(r.right - 1), SInt16(r.top + 8));
    // Ends the grey pattern of the cross, so that the bottom and right edges come out solid.
    PenNormal();
    MoveTo(r.left, SInt16(r.bottom - 1));
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    MoveTo(SInt16(r.right - 1), r.top);
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
}

void mark_guides_changed()
{
    if (gCurDocControlBlock)
        InvalidateWindowContent(gCurDocControlBlock->wWindow);
}

// The slot is looked for before the drag starts; when all are taken, the user gets an alert worded
// for the direction and no drag begins. The final true sets these drags apart from those of
// existing guides in HandleGuideClick, which pass false.
OSStatus begin_new_guide(WindowRef window, EventRef event, CGPoint pt, bool horizontal)
{
    const SInt16 slot = horizontal ? FindFreeHorizGuide() : FindFreeVertGuide();
    if (slot < 0) {
        GetMessageString(horizontal ? 64 : 65);
        ParamText(gMessageString, nullptr, nullptr, nullptr);
        ShowAlertDelayed(398, 0);
        ParamText(nullptr, nullptr, nullptr, nullptr);
        return eventNotHandledErr;
    }
    const Point p { SInt16(pt.y), SInt16(pt.x) };
    return horizontal ? TrackHorizontalGuideDrag(window, event, p, slot, true) : TrackVerticalGuideDrag(window, event, p, slot, true);
}

}

double RulerDivisionPixels(SInt32 unit, SInt32 zoom) { return scale_for(unit, zoom).pixels; }

SInt32 RulerLabelStep(SInt32 unit, SInt32 zoom) { return scale_for(unit, zoom).labelStep; }

SInt32 HorizontalRulerLabelEvery(double spacing, SInt32 width)
{
    // A label ends 2 pixels left of its tick and must start right of the tick before it.
    SInt32 every = 1;
    // With ticks 18 pixels apart and a label 18 wide, 18 - 2 - 18 = -2 is too tight, while 36 - 2
    // - 18 = 16 fits, so every second label is drawn. The limit of 64 ends the loop even if the
    // spacing is zero.
    while (every < 64 && every * spacing - 2 - width <= 1)
        every *= 2;
    return every;
}

// Returns the ticks from first up to but not including last, in rising order. Positions have the
// origin of zero, which may lie outside the range.
std::vector<RulerTick> RulerTicksForRange(SInt32 unit, SInt32 zoom, SInt32 zero, SInt32 first, SInt32 last)
{
    const RulerScale s = scale_for(unit, zoom);
    std::vector<RulerTick> ticks;
    // Guards the division below and the outer loop, which ends only because each division moves
    // closer to last.
    if (s.pixels <= 0)
        return ticks;
    // The walk starts one numbered division before the first visible one; the step is
    // kept fractional so that the error never accumulates.
    const SInt32 k = SInt32(std::floor((first - zero) / s.pixels)) - 1;
    const double step = s.pixels / s.divisions;
    SInt32 label = k * (s.labelStep ? s.labelStep : 1);
    for (SInt32 n = 0;; ++n) {
        const double base = zero + (k + n) * s.pixels;
        for (int i = 0; i < s.divisions; ++i) {
            // Rounds halves upwards on both sides of zero: steps of 4.5 from a base of 0 give 0,
            // 5, 9, 14, 18.
            const SInt32 at = SInt32(std::floor(base + i * step + 0.5));
            if (at >= last)
                return ticks;
            if (at >= first)
                ticks.push_back({ at, i == 0 ? kNumberedTickLength : s.minor[std::size_t(i - 1) % s.minor.size()], i == 0,
                    label });
        }
        label += s.labelStep ? s.labelStep : 1;
    }
}

void DrawRuler(WindowRef window, Rect ruler, SInt16 part)
{
    WindowControlBlock* block = GetWindowControlBlock(window);
    if (!block)
        return;
    WindowControlBlock* previous = gCurDocControlBlock;
    // The drawing below reads the current document's globals, such as the unit, zoom and page
    // size, so this window's document is made current for the time being and the previous one
    // brought back at the end.
    MakeDocumentCurrent(block, false);
    ScalingScrollerData* data = scroller_of(block);
    if (data) {
        StSaveColorsAndPen pen;
        StSaveClip clip;
        TextFont(3);
        TextFace(0);
        TextSize(9);
        TextMode(srcOr);
        PenNormal();
        ClipRect(&ruler);
        EraseRect(&ruler);
        SInt32 h = 0, v = 0;
        ReadScrollerControlValues(data, &h, &v);
        // The ruler origin is kept in document units and must be zoomed before it is added to the
        // page offset: 72 on a page 612 wide shown 1224 wide adds 144. A page size of zero adds
        // nothing.
        const SInt32 zeroH = h + (gPageSize.h ? SInt32(gActualRulerOriginOffset.h) * gPageViewRect.right / gPageSize.h : 0);
        const SInt32 zeroV = v + (gPageSize.v ? SInt32(gActualRulerOriginOffset.v) * gPageViewRect.bottom / gPageSize.v : 0);
        switch (part) {
        case kRulerCorner: draw_corner(ruler); break;
        case kHorizRuler: draw_horizontal(ruler, zeroH); break;
        case kVertRuler: draw_vertical(ruler, zeroV); break;
        case kRulerTopLine:
            MoveTo(ruler.left, ruler.top);
            LineTo(SInt16(ruler.right - 1), ruler.top);
            break;
        }
        TextFont(0);
        TextSize(12);
        // Erasing the ruler may have wiped the mouse marks. Forgetting them keeps the next update
        // from drawing them again in the belief that it erases them.
        block->wDocumentWindow.wDocumentState.wTrackingLinesVisible = 0;
        block->wDocumentWindow.wDocumentState.wCurTrackingLines = {};
    }
    if (previous && previous != block)
        MakeDocumentCurrent(previous, false);
}

// Leaves 15 pixels at the left for the vertical ruler and 16 at the right for the scroll bar: a
// port 800 wide gives 15 to 784, and a height of 14.
void GetHorizRulerRect(WindowRef* window, Rect* out)
{
    Rect pb;
    GetWindowPortBounds(*window, &pb);
    *out = { pb.top, SInt16(pb.left + 15), SInt16(pb.top + 14), SInt16(pb.right - 16) };
}

// Starts one pixel left of the port, so the ruler spans -1 to 14 and its baseline, drawn at right
// - 1, falls on column 13.
void GetVertRulerRect(WindowRef* window, Rect* out)
{
    Rect pb;
    GetWindowPortBounds(*window, &pb);
    *out = { SInt16(pb.top + 15), SInt16(pb.left - 1), SInt16(pb.bottom - 16), SInt16(pb.left + 14) };
}

// Uses whatever pen is set; the callers here hold a RulerMarkPen, so a second call with the same
// point erases the marks. It also refreshes gDocumentContentRect from the front window.
void DrawRulerMarksAtPoint(Point pt)
{
    GetDocumentContentRect(gFrontDocumentWindow, &gDocumentContentRect);
    MoveTo(gVertRulerRect.left, pt.v);
    LineTo(SInt16(gVertRulerRect.right - 3), pt.v);
    MoveTo(pt.h, gHorizRulerRect.top);
    LineTo(pt.h, SInt16(gHorizRulerRect.bottom - 3));
}

namespace {

// The document window's port with a grey XOR pen clipped to its bounds, for marks that a
// second drawing erases; port, pen and clip come back afterwards.
class RulerMarkPen {
public:
    explicit RulerMarkPen(WindowControlBlock* block)
        : m_port(GetWindowPort(WindowOfBlock(block)))
        , m_clip(*GetWindowPortBounds(WindowOfBlock(block), &m_bounds))
    {
        Pattern gray;
        PenPat(GetQDGlobalsGray(&gray));
        PenMode(patXor);
    }

private:
    // The order of the members matters. The port is switched first, so pen and clip are saved from
    // and restored to this window's port, and m_bounds is initialised before the constructor fills
    // it for m_clip.
    StSaveGWorld m_port;
    StSaveColorsAndPen m_pen;
    Rect m_bounds {};
    StSaveClip m_clip;
};

}

// Toggles the marks of the old rectangle's corners and then those of the new one. With single only
// oldRect is toggled, which serves for a first drawing or a last erasure. Equal rectangles are
// skipped, as the two toggles would cancel out.
void DrawDragPositionMarkers(Boolean single, Rect newRect, Rect oldRect)
{
    WindowControlBlock* block = gCurDocControlBlock;
    if (!scroller_of(block) || block->wWindow.ref != gFrontDocumentWindow.ref)
        return;
    if (!single && EqualRect(&newRect, &oldRect))
        return;
    RulerMarkPen pen(block);
    GetDocumentContentRect(gFrontDocumentWindow, &gDocumentContentRect);
    auto mark = [](Point p) {
        if (PtInRect(p, &gDocumentContentRect))
            DrawRulerMarksAtPoint(p);
    };
    mark({ oldRect.top, oldRect.left });
    mark({ oldRect.bottom, oldRect.right });
    if (single)
        return;
    mark({ newRect.top, newRect.left });
    mark({ newRect.bottom, newRect.right });
}

namespace {

// Erases the marks at their stored position, not at the mouse, which has moved since. Then, unless
// erase is set, it draws and records new ones. The visible flag must match the screen, or the next
// XOR would leave stray lines.
void update_ruler_markers(SInt16 erase)
{
    WindowControlBlock* block = gCurDocControlBlock;
    ScalingScrollerData* data = scroller_of(block);
    if (!gRulersVisible || gInWindowUpdate || !data || !data->wRulersShown || block->wOverlayHideCount != 0
        || block->wWindow.ref != gFrontDocumentWindow.ref)
        return;
    RulerMarkPen pen(block);
    DocumentState& state = block->wDocumentWindow.wDocumentState;
    if (state.wTrackingLinesVisible)
        DrawRulerMarksAtPoint(state.wCurTrackingLines);
    state.wTrackingLinesVisible = 0;
    if (!erase) {
        Point mouse;
        // GetMouse answers in the current port's coordinates, so the port set by RulerMarkPen has
        // to be in place already.
        GetMouse(&mouse);
        if (PtInRect(mouse, &gDocumentContentRect)) {
            DrawRulerMarksAtPoint(mouse);
            state.wTrackingLinesVisible = 1;
            state.wCurTrackingLines = mouse;
        }
    }
    PenNormal();
}

const lv::InstallUpwardCall g_install_update_ruler_markers(lv::update_ruler_markers_call, update_ruler_markers);

}

// Takes the ratio of the page heights for either axis, and returns x unchanged if the divisor is
// zero. Division truncates, so a round trip can lose a unit: at 50 %, document 101 becomes 50 and
// returns as 100.
SInt32 ZoomedToDocumentCoord(SInt32 x) { return gZoomedPageSize.v ? x * gPageSize.v / gZoomedPageSize.v : x; }
SInt32 DocumentToZoomedCoord(SInt32 x) { return gPageSize.v ? x * gZoomedPageSize.v / gPageSize.v : x; }

// Starts from the document values each time, so rounding does not build up over several zooms. On
// a page 792 high shown 1584 high, a guide at 100 moves to 200. Negative guides, or a page without
// height, give kNoGuide.
void ScaleGuidesToZoom()
{
    const SInt32 page = gPageSize.v, zoomedPage = gPageViewRect.bottom - gPageViewRect.top;
    for (int i = 0; i < kGuideSlots; ++i) {
        gHorGuidesZoomed[i] = gHorGuides[i] < 0 || !page ? kNoGuide : SInt16(SInt32(gHorGuides[i]) * zoomedPage / page);
        gVertGuidesZoomed[i] = gVertGuides[i] < 0 || !page ? kNoGuide : SInt16(SInt32(gVertGuides[i]) * zoomedPage / page);
    }
}

void ClearAllGuides()
{
    for (int i = 0; i < kGuideSlots; ++i)
        gHorGuides[i] = gVertGuides[i] = gHorGuidesZoomed[i] = gVertGuidesZoomed[i] = kNoGuide;
}

// Looks at the zoomed copy only, so a slot counts as free only once that copy has been cleared.
// Gives -1 when all slots are taken.
SInt16 FindFreeHorizGuide()
{
    for (SInt16 i = 0; i < kGuideSlots; ++i)
        if (gHorGuidesZoomed[i] == kNoGuide)
            return i;
    return -1;
}

SInt16 FindFreeVertGuide()
{
    for (SInt16 i = 0; i < kGuideSlots; ++i)
        if (gVertGuidesZoomed[i] == kNoGuide)
            return i;
    return -1;
}

Boolean HasHorizGuideAt(SInt16 v)
{
    // The test for kNoGuide keeps a free slot from matching when v happens to have that value.
    for (SInt16 g : gHorGuidesZoomed)
        if (g != kNoGuide && g == v)
            return true;
    return false;
}

Boolean HasVertGuideAt(SInt16 h)
{
    for (SInt16 g : gVertGuidesZoomed)
        if (g != kNoGuide && g == h)
            return true;
    return false;
}

// Accepts distances up to 3 pixels: a guide at 100 catches 97 to 103. The first slot in range
// wins, even if a later one is nearer. zoomed must point to kGuideSlots entries.
SInt16 GuideNear(const SInt16* zoomed, SInt32 c)
{
    for (SInt16 i = 0; i < kGuideSlots; ++i)
        if (zoomed[i] != kNoGuide && zoomed[i] - 4 < c && c < zoomed[i] + 4)
            return i;
    return -1;
}

// The axes are independent: a horizontal guide sets v and a vertical one sets h, so near a
// crossing the point snaps to both.
void SnapPointToGuides(Point* pt)
{
    const SInt16 gv = GuideNear(gHorGuidesZoomed, pt->v), gh = GuideNear(gVertGuidesZoomed, pt->h);
    if (gv >= 0)
        pt->v = gHorGuidesZoomed[gv];
    if (gh >= 0)
        pt->h = gVertGuidesZoomed[gh];
}

// Only reports the shift; the caller moves the rectangle. An axis with no guide in range keeps 0.
void SnapRectToGuides(Point* offset, Rect r)
{
    // One guide against one edge; the slot search of GuideNear would read past a single value.
    const auto near = [](SInt16 g, SInt32 c) { return g - 4 < c && c < g + 4; };
    *offset = {};
    for (SInt16 g : gHorGuidesZoomed) {
        if (g == kNoGuide)
            continue;
        // bottom - 1 is the last row inside the rectangle. With a guide at 100 and a bottom of
        // 103, row 102 is 2 away, so the shift is -2 and that row lands on the guide. The top edge
        // wins if both are near.
        if (near(g, r.top) || near(g, r.bottom - 1)) {
            offset->v = SInt16(g - (near(g, r.top) ? r.top : r.bottom - 1));
            break;
        }
    }
    for (SInt16 g : gVertGuidesZoomed) {
        if (g == kNoGuide)
            continue;
        if (near(g, r.left) || near(g, r.right - 1)) {
            offset->h = SInt16(g - (near(g, r.left) ? r.left : r.right - 1));
            break;
        }
    }
}

void SnapToGuideH(Point* pt)
{
    if (gGuidesAreVisible && gSnapToGuides)
        SnapPointToGuides(pt);
}

// pt must be in zoomed page coordinates, like the guides. Horizontal guides are tried first, so at
// a crossing the horizontal one is picked up. True means the click was used up by a guide.
Boolean HandleGuideClick(WindowRef window, EventRef event, Point pt)
{
    if (!gGuidesAreVisible || gGuidesAreLocked)
        return false;
    if (SInt16 slot = GuideNear(gHorGuidesZoomed, pt.v); slot >= 0) {
        // The slot is emptied in both arrays before the drag, so the guide no longer counts at its
        // old place; what the slot holds afterwards is up to the tracking call.
        gHorGuides[slot] = gHorGuidesZoomed[slot] = kNoGuide;
        TrackHorizontalGuideDrag(window, event, pt, slot, false);
        mark_guides_changed();
        return true;
    }
    if (SInt16 slot = GuideNear(gVertGuidesZoomed, pt.h); slot >= 0) {
        gVertGuides[slot] = gVertGuidesZoomed[slot] = kNoGuide;
        TrackVerticalGuideDrag(window, event, pt, slot, false);
        mark_guides_changed();
        return true;
    }
    return false;
}

OSStatus BeginNewHorizGuideDrag(WindowRef window, EventRef event, CGPoint pt)
{
    return begin_new_guide(window, event, pt, true);
}

OSStatus BeginNewVertGuideDrag(WindowRef window, EventRef event, CGPoint pt)
{
    return begin_new_guide(window, event, pt, false);
}

// Byte 2 of the preferences record; a value the program does not know reads as inches.
void LoadMeasurementUnit() { gMeasurementUnit = gPreferencesRecord[2] < 4 ? gPreferencesRecord[2] : 0; }

void GetMouseForTracking(Point* pt) { GetMouse(pt); }

void DrawGuidesCG(CGContextRef context, CGPoint offset, CGSize view)
{
    if (!gGuidesAreVisible || !context)
        return;
    CGContextSaveGState(context);
    CGContextSetRGBStrokeColor(context, gGuideColor[0], gGuideColor[1], gGuideColor[2], gGuideColor[3]);
    CGContextSetLineWidth(context, 1);
    for (int i = 0; i < kGuideSlots; ++i) {
        if (gHorGuidesZoomed[i] != kNoGuide) {
            // The half moves the line to the middle of a pixel row: a guide at 100 with an offset
            // of 109 gives 209.5, so a line of width 1 fills 209 to 210 instead of straddling two
            // rows.
            const CGFloat y = offset.y + gHorGuidesZoomed[i] + CGFloat(0.5);
            CGContextMoveToPoint(context, 0, y);
            CGContextAddLineToPoint(context, view.width, y);
        }
        if (gVertGuidesZoomed[i] != kNoGuide) {
            const CGFloat x = offset.x + gVertGuidesZoomed[i] + CGFloat(0.5);
            CGContextMoveToPoint(context, x, 0);
            CGContextAddLineToPoint(context, x, view.height);
        }
    }
    // The loop only collects segments in one path, so a single stroke here paints all the guides.
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

// Unit 0 means inches, the same fallback as in LoadMeasurementUnit.
void lv::reset_rulers()
{
    gMeasurementUnit = 0;
    gInWindowUpdate = 0;
    ClearAllGuides();
}
