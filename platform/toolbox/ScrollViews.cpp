// Scroll bars and the scroll view that drives its content through the scrollable
// protocol ('scrl' 1 get info, 2 info changed, 10 scroll to).
#include "platform/toolbox/Toolbox_p.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBarBreadth = 15;
// Marks the vertical one of a scroll view's own bars; their references are the client's.
constexpr ResType kVerticalBarTag = FOUR_CHAR_CODE("lvSv");

// Null counts as not a bar.
bool is_bar(ControlRef c) { return c && c->kind == lv::StandardKind::ScrollBar; }

// The content is the first child that is not a scroll bar, or null while the view holds only bars.
ControlRef content_of(ControlRef scrollView)
{
    for (ControlRef child : scrollView->children)
        if (!is_bar(child))
            return child;
    return nullptr;
}

// The scroll view's own bars, the vertical one marked.
void bars_of(ControlRef scrollView, ControlRef* vertical, ControlRef* horizontal)
{
    *vertical = *horizontal = nullptr;
    for (ControlRef child : scrollView->children) {
        if (!is_bar(child))
            continue;
        // The presence of the tag decides, not its value. A scroll bar without the tag is taken as
        // the horizontal one.
        if (child->data.count({ 0, kVerticalBarTag }))
            *vertical = child;
        else
            *horizontal = child;
    }
}

OptionBits options_of(ControlRef scrollView)
{
    auto it = scrollView->data.find({ 0, FOUR_CHAR_CODE("opts") });
    return it == scrollView->data.end() || it->second.empty() ? 0 : it->second[0];
}

// Rounds to the nearest whole number, so 2.5 becomes 3. Infinite and undefined sizes become 0, and
// the clamp comes before the narrowing to 32 bits.
SInt32 to_value(float f)
{
    if (!std::isfinite(f))
        return 0;
    return SInt32(std::clamp(std::lround(f), -2147483647L, 2147483647L));
}

// Carries the bars' values to the content, the opposite way to refresh. It asks the content for
// its origin, replaces the axes that have a bar and sends the result back as a scroll-to event.
void send_origin(ControlRef scrollView)
{
    ControlRef content = content_of(scrollView);
    if (!content)
        return;
    ControlRef vertical, horizontal;
    bars_of(scrollView, &vertical, &horizontal);
    // Ask first, so an axis without a bar keeps its origin.
    HIPoint origin {};
    EventRef info = nullptr;
    CreateEvent(nullptr, kEventClassScrollable, kEventScrollableGetInfo, GetCurrentEventTime(), 0, &info);
    SetEventParameter(info, kEventParamDirectObject, typeControlRef, sizeof content, &content);
    // If the content does not answer, the origin stays 0, 0 and only the bars' values count. The
    // event goes to the content alone, not on to its parents.
    if (SendEventToEventTargetWithOptions(info, &content->target, kEventTargetDontPropagate) == noErr)
        GetEventParameter(info, kEventParamOrigin, typeHIPoint, nullptr, sizeof origin, nullptr, &origin);
    ReleaseEvent(info);
    if (horizontal)
        origin.x = float(horizontal->value);
    if (vertical)
        origin.y = float(vertical->value);
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassScrollable, kEventScrollableScrollTo, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof content, &content);
    SetEventParameter(e, kEventParamOrigin, typeHIPoint, sizeof origin, &origin);
    SendEventToEventTargetWithOptions(e, &content->target, kEventTargetDontPropagate);
    ReleaseEvent(e);
}

// The action procedure of the bars made by make_bar. The part is not needed, because send_origin
// reads the value from the bar itself.
void bar_moved(ControlRef bar, ControlPartCode)
{
    if (bar->parent && bar->parent->kind == lv::StandardKind::ScrollView)
        send_origin(bar->parent);
}

// Shows the content's sizes and origin in the bars.
void refresh(ControlRef scrollView)
{
    ControlRef content = content_of(scrollView);
    if (!content)
        return;
    // A content that gives no line size scrolls by 16 to the line.
    HISize image {}, view {}, line { 16, 16 };
    HIPoint origin {};
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassScrollable, kEventScrollableGetInfo, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof content, &content);
    const OSStatus err = SendEventToEventTargetWithOptions(e, &content->target, kEventTargetDontPropagate);
    if (err == noErr) {
        GetEventParameter(e, kEventParamImageSize, typeHISize, nullptr, sizeof image, nullptr, &image);
        GetEventParameter(e, kEventParamViewSize, typeHISize, nullptr, sizeof view, nullptr, &view);
        GetEventParameter(e, kEventParamOrigin, typeHIPoint, nullptr, sizeof origin, nullptr, &origin);
        GetEventParameter(e, kEventParamLineSize, typeHISize, nullptr, sizeof line, nullptr, &line);
    }
    ReleaseEvent(e);
    // Without an answer the bars keep what they showed before.
    if (err != noErr)
        return;
    ControlRef vertical, horizontal;
    bars_of(scrollView, &vertical, &horizontal);
    auto show = [](ControlRef bar, float whole, float shown, float at, float step) {
        if (!bar)
            return;
        bar->minimum = 0;
        // The range is the part of the image that does not fit: an image of 500 in a view of 200
        // gives a maximum of 300, and an image smaller than the view gives 0. The limits are set
        // before the value, which is clamped to them, so an origin of 350 shows as 300. Writing
        // the fields directly does not call send_origin, so refreshing does not scroll the
        // content.
        bar->maximum = std::max(0, to_value(whole - shown));
        bar->viewSize = std::max(0, to_value(shown));
        bar->increment = std::max(1, to_value(step));
        bar->value = std::clamp(to_value(at), bar->minimum, bar->maximum);
        HIViewSetNeedsDisplay(bar, true);
    };
    show(horizontal, image.width, view.width, origin.x, line.width);
    show(vertical, image.height, view.height, origin.y, line.height);
}

// Places the bars along the right and bottom edges and gives the content the rest. With both bars,
// a view of 200 by 100 has a vertical bar at x 185 that is 85 high, a horizontal bar at y 85 that
// is 185 wide, and a content of 185 by 85; the corner stays free. The max calls keep sizes from
// going negative in a tiny view.
void layout(ControlRef scrollView)
{
    ControlRef vertical, horizontal;
    bars_of(scrollView, &vertical, &horizontal);
    const float w = scrollView->frame.size.width, h = scrollView->frame.size.height;
    const float right = vertical ? kBarBreadth : 0, bottom = horizontal ? kBarBreadth : 0;
    if (vertical) {
        const HIRect r = HIRectMake(std::max(0.0f, w - right), 0, right, std::max(0.0f, h - bottom));
        HIViewSetFrame(vertical, &r);
    }
    if (horizontal) {
        const HIRect r = HIRectMake(0, std::max(0.0f, h - bottom), std::max(0.0f, w - right), bottom);
        HIViewSetFrame(horizontal, &r);
    }
    if (ControlRef content = content_of(scrollView)) {
        const HIRect r = HIRectMake(0, 0, std::max(0.0f, w - right), std::max(0.0f, h - bottom));
        HIViewSetFrame(content, &r);
    }
    // The content's new frame can change how much of it is visible, so the bars' ranges are read
    // again.
    refresh(scrollView);
}

ControlRef make_bar(ControlRef scrollView, bool vertical)
{
    // The 100 is only a starting length, since layout sets the real frame. The long side matters,
    // because scroll_bar_geometry tells the direction from it.
    const Rect r { 0, 0, SInt16(vertical ? 100 : kBarBreadth), SInt16(vertical ? kBarBreadth : 100) };
    ControlRef bar = nullptr;
    if (CreateScrollBarControl(nullptr, &r, 0, 0, 0, 0, true, bar_moved, &bar) != noErr)
        return nullptr;
    // Tagged before it joins the view, so that bars_of never takes the vertical bar for the
    // horizontal one.
    if (vertical)
        bar->data[{ 0, kVerticalBarTag }] = { 1 };
    HIViewAddSubview(scrollView, bar);
    return bar;
}

}

// Works out the arrows and thumb along the bar's longer side. For a length of 200, a breadth of
// 15, a range of 0 to 300, a view size of 200 and a value of 150, the arrows take 15 each and the
// track is 170. The thumb is 170 * 200 / 500 = 68 long and starts at 15 + 102 / 2 = 66.
lv::ScrollBarGeometry lv::scroll_bar_geometry(ControlRef bar)
{
    ScrollBarGeometry g {};
    g.horizontal = bar->frame.size.width > bar->frame.size.height;
    g.length = g.horizontal ? bar->frame.size.width : bar->frame.size.height;
    const float breadth = g.horizontal ? bar->frame.size.height : bar->frame.size.width;
    // Arrows shrink on a bar too short for two of them.
    g.arrow = std::min(breadth, g.length / 2);
    const float track = std::max(0.0f, g.length - 2 * g.arrow);
    // Computed in double, since the difference of two 32-bit values may not fit in 32 bits.
    const double range = double(bar->maximum) - double(bar->minimum);
    const double whole = range + std::max(0, bar->viewSize);
    // Without a view size there is no proportion to show, so the thumb is as long as the bar is
    // broad.
    double thumb = whole > 0 && bar->viewSize > 0 ? track * bar->viewSize / whole : breadth;
    // The lower bound is itself limited to the track, which keeps the bounds in order on a bar too
    // short for a full thumb.
    thumb = std::clamp(thumb, std::min<double>(breadth, track), double(track));
    g.thumbLength = float(thumb);
    const double fraction = range > 0 ? (double(bar->value) - bar->minimum) / range : 0;
    g.thumbStart = g.arrow + float((track - thumb) * std::clamp(fraction, 0.0, 1.0));
    return g;
}

ControlPartCode lv::scroll_bar_part_at(ControlRef bar, HIPoint p)
{
    const ScrollBarGeometry g = scroll_bar_geometry(bar);
    const float along = g.horizontal ? p.x : p.y;
    // The arrows are tested before the range, so they are still reported when there is nothing to
    // scroll.
    if (along < g.arrow)
        return kControlUpButtonPart;
    if (along >= g.length - g.arrow)
        return kControlDownButtonPart;
    // Nothing to scroll: the track has no thumb and no pages.
    if (bar->maximum <= bar->minimum)
        return kControlNoPart;
    if (along < g.thumbStart)
        return kControlPageUpPart;
    if (along < g.thumbStart + g.thumbLength)
        return kControlIndicatorPart;
    return kControlPageDownPart;
}

// The inverse of thumbStart in scroll_bar_geometry, for a thumb position measured from the start
// of the bar, arrow included. With a travel of 102 and a range of 0 to 300, a position of 66 gives
// (66 - 15) / 102 = 0.5 and the value 150. Positions beyond the track give the nearest limit.
SInt32 lv::scroll_bar_value_at(ControlRef bar, float thumbStart)
{
    const ScrollBarGeometry g = scroll_bar_geometry(bar);
    const float travel = g.length - 2 * g.arrow - g.thumbLength;
    // The thumb fills the track, so no position can stand for another value.
    if (travel <= 0)
        return bar->minimum;
    const double fraction = std::clamp(double(thumbStart - g.arrow) / travel, 0.0, 1.0);
    return SInt32(std::lround(double(bar->minimum) + fraction * (double(bar->maximum) - double(bar->minimum))));
}

SInt32 lv::scroll_bar_step(ControlRef bar, ControlPartCode part)
{
    const SInt32 line = std::max<SInt32>(1, bar->increment);
    // A page keeps one line of the old view in sight: a view of 200 with lines of 16 moves by 184.
    // It is never smaller than a line.
    const SInt32 page = std::max<SInt32>(line, bar->viewSize - line);
    switch (part) {
    case kControlUpButtonPart: return -line;
    case kControlDownButtonPart: return line;
    case kControlPageUpPart: return -page;
    case kControlPageDownPart: return page;
    default: return 0;
    }
}

namespace {

// One notch of the wheel moves the content by this many of its lines, as the desktop's
// scroll areas do.
constexpr float kWheelLines = 3;

// The content scrolls by the wheel's notches along the wheel's axis, within the image;
// an axis without a bar does not scroll.
OSStatus wheel_scroll(ControlRef scrollView, EventRef event)
{
    ControlRef content = content_of(scrollView);
    UInt16 axis = kEventMouseWheelAxisY;
    SInt32 delta = 0;
    GetEventParameter(event, kEventParamMouseWheelAxis, typeMouseWheelAxis, nullptr, sizeof axis, nullptr, &axis);
    GetEventParameter(event, kEventParamMouseWheelDelta, typeSInt32, nullptr, sizeof delta, nullptr, &delta);
    ControlRef vertical, horizontal;
    bars_of(scrollView, &vertical, &horizontal);
    ControlRef bar = axis == kEventMouseWheelAxisX ? horizontal : vertical;
    // Left unhandled, so that something else may still use the wheel event.
    if (!content || !bar || delta == 0)
        return eventNotHandledErr;
    // Brings the bar up to the content's present origin and range first, since the new value is
    // counted from them.
    refresh(scrollView);
    const SInt32 step = SInt32(std::lround(kWheelLines * float(std::max<SInt32>(1, bar->increment))));
    // A positive delta moves towards the minimum: with lines of 16 a notch is 48, so one notch up
    // from 100 gives 52. The 64-bit arithmetic keeps a large delta from overflowing before the
    // clamp.
    const SInt64 wanted = SInt64(bar->value) - SInt64(delta) * step;
    bar->value = SInt32(std::clamp<SInt64>(wanted, bar->minimum, bar->maximum));
    send_origin(scrollView);
    // The content may settle on another origin than the one asked for, so the bars are read back
    // from it.
    refresh(scrollView);
    return noErr;
}

}

OSStatus lv::scroll_view_event(ControlRef scrollView, EventRef event)
{
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassMouse && kind == kEventMouseWheelMoved)
        return wheel_scroll(scrollView, event);
    if (cls == kEventClassScrollable && kind == kEventScrollableInfoChanged) {
        refresh(scrollView);
        return noErr;
    }
    // The new layout is made, yet the event is reported as unhandled so that other handlers still
    // see it.
    if (cls == kEventClassControl && kind == kEventControlBoundsChanged)
        layout(scrollView);
    return eventNotHandledErr;
}

void lv::scroll_view_subview_added(ControlRef scrollView, ControlRef child)
{
    // make_bar adds its bars as subviews too; they must not start another round of bar making.
    if (is_bar(child))
        return;
    ControlRef vertical, horizontal;
    bars_of(scrollView, &vertical, &horizontal);
    const OptionBits options = options_of(scrollView);
    // Bars are made when a content is added, and only those the options ask for and the view still
    // lacks.
    if (!vertical && (options & kHIScrollViewOptionsVertScroll))
        make_bar(scrollView, true);
    if (!horizontal && (options & kHIScrollViewOptionsHorizScroll))
        make_bar(scrollView, false);
    // The content draws below its bars.
    HIViewSetZOrder(child, kHIViewZOrderBelow, nullptr);
    layout(scrollView);
}
