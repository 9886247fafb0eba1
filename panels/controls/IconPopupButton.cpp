/*
 * Tells a click on an icon button from a hold, and draws the icon. A control click reaches
 * button_event, which turns the mouse position into view coordinates, lends the cell a menu popper
 * and runs trackMouse over a tracking source. The cell's loop then ends in one of three ways: the
 * hold deadline passes and the menu pops up, the mouse leaves the frame, or a release sends the
 * command code and the action. The button belongs to its control and is deleted when the control
 * is destroyed.
 */
#include "panels/controls/IconPopupButton.h"

#include "platform/core/Time.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"

#include <cmath>
#include <limits>

lv::UpwardCall<void(SInt32 commandCode)> lv::visualizer_select_model;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// The toolbox's nested mouse loop: window-local points made local to the view.
class ToolboxTrackingSource final : public TrackingSource {
public:
    ToolboxTrackingSource(WindowRef window, CGPoint origin) : m_window(window), m_origin(origin) {}
    double now() override { return double(TickCount()) / 60.0; }
    TrackingStep next(double deadline) override
    {
        for (;;) {
            // The toolbox's forever is a negative duration, which is why the periodic check below
            // tests wait < 0 before it compares lengths.
            double wait = kEventDurationForever;
            if (deadline != kNever) {
                wait = deadline - now();
                if (wait <= 0)
                    return { TrackingStep::timedOut, {} };
            }
            // Wakes for the deadline or the next periodic step, whichever is nearer; an overdue
            // step waits zero, since a negative wait would mean forever.
            if (m_periodic && (wait < 0 || wait > m_nextPeriodic - now()))
                wait = std::max(0.0, m_nextPeriodic - now());
            Point where {};
            MouseTrackingResult result = 0;
            const OSStatus err = TrackMouseLocationWithOptions(m_window ? GetWindowPort(m_window) : nullptr, 0,
                wait, &where, nullptr, &result);
            const CGPoint p { where.h - m_origin.x, where.v - m_origin.y };
            // A failed call or a cancel ends the tracking as a release does, so the caller's loop
            // cannot spin on an error.
            if (err != noErr || result == kMouseTrackingUserCancelled)
                return { TrackingStep::leftUp, p };
            switch (result) {
            case kMouseTrackingMouseUp: return { TrackingStep::leftUp, p };
            case kMouseTrackingMouseDragged: return { TrackingStep::leftDragged, p };
            case kMouseTrackingTimedOut:
                // The wait may have been cut short for a periodic step, so the clock decides which
                // of the two ran out; if neither has, the loop waits again for the rest.
                if (m_periodic && now() >= m_nextPeriodic) {
                    // Counting from now rather than from the missed time keeps a slow action from
                    // being followed by a burst of overdue steps.
                    m_nextPeriodic = now() + m_interval;
                    return { TrackingStep::periodic, p };
                }
                if (deadline != kNever && now() >= deadline)
                    return { TrackingStep::timedOut, p };
                continue;
            default: return { TrackingStep::other, p };
            }
        }
    }
    void startPeriodic(double delay, double interval) override
    {
        m_periodic = true;
        m_interval = interval;
        m_nextPeriodic = now() + delay;
    }
    void stopPeriodic() override { m_periodic = false; }

private:
    WindowRef m_window;
    CGPoint m_origin;
    bool m_periodic = false;
    double m_interval = 0, m_nextPeriodic = 0;
};

bool in_rect(CGRect r, CGPoint p)
{
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width && p.y < r.origin.y + r.size.height;
}

}

std::unique_ptr<TrackingSource> MakeToolboxTrackingSource(WindowRef window, CGPoint viewOrigin)
{
    return std::make_unique<ToolboxTrackingSource>(window, viewOrigin);
}

ZQImagePopUpButtonCell::ZQImagePopUpButtonCell() = default;

ZQImagePopUpButtonCell::~ZQImagePopUpButtonCell()
{
    CGImageRelease(m_iconImage);
    CGImageRelease(m_arrowImage);
    CGImageRelease(m_itemImage);
}

void ZQImagePopUpButtonCell::setIconImage(CGImageRef image)
{
    // Retain comes before release: when the same image is set again and the cell holds its last
    // reference, releasing first would free it.
    if (image)
        CGImageRetain(image);
    CGImageRelease(m_iconImage);
    m_iconImage = image;
}

void ZQImagePopUpButtonCell::setArrowImage(CGImageRef image)
{
    if (image)
        CGImageRetain(image);
    CGImageRelease(m_arrowImage);
    m_arrowImage = image;
}

void ZQImagePopUpButtonCell::setSelectedItemImage(CGImageRef image)
{
    if (image)
        CGImageRetain(image);
    CGImageRelease(m_itemImage);
    m_itemImage = image;
}

void ZQImagePopUpButtonCell::setContinuous(bool continuous, double delay, double interval)
{
    m_continuous = continuous;
    m_periodicDelay = delay;
    m_periodicInterval = interval;
}

bool ZQImagePopUpButtonCell::poppedMenu(CGPoint* at) const
{
    if (at)
        *at = m_poppedAt;
    return m_popped;
}

bool ZQImagePopUpButtonCell::trackMouse(CGPoint p0, CGRect frame, TrackingSource& source, bool untilMouseUp)
{
    // Cleared before the enabled test, so a press on a disabled button does not leave an earlier
    // pop-up on record.
    m_popped = false;
    if (!m_enabled)
        return false;
    CGPoint last = p0, current = p0;
    const bool periodic = m_continuous;
    if (periodic)
        source.startPeriodic(m_periodicDelay, m_periodicInterval);
    bool continueTracking = true; // what starting the tracking answers
    if (m_actionOnDown && m_action)
        m_action();
    // The hold is timed from after the mouse-down action. With the default periodic delay of 0.4 s
    // and a quick action, the 0.333 s run out first, so a still press pops the menu up before a
    // periodic step comes.
    double deadline = source.now() + kHoldSeconds;
    bool result = false;
    for (;;) {
        const TrackingStep step = source.next(deadline);
        if (step.kind == TrackingStep::timedOut) {
            // Held without moving: the menu pops up left of and below the button, and the
            // press counts as handled.
            if (periodic)
                source.stopPeriodic();
            m_popped = true;
            // For a 32 by 32 frame at (0, 0) this is (-20, 24). The path returns without the
            // command code or the closing action, so a hold is not also a click.
            m_poppedAt = CGPointMake(frame.origin.x - 20.0, frame.origin.y + frame.size.height - 8.0);
            if (m_popper)
                m_popper(m_poppedAt);
            return true;
        }
        if (step.kind == TrackingStep::leftDragged) {
            last = current;
            current = step.where;
            // The distance is measured from the press, not from the last step: 3 across and 2 down
            // make 5 and keep the hold, 3 and 3 make 6 and end it. Once ended, it stays ended even
            // if the mouse comes back.
            if (std::fabs(current.x - p0.x) + std::fabs(current.y - p0.y) > kHoldSlop)
                deadline = kNever;
            // Unless the caller tracks until mouse up, leaving the frame ends the press without
            // the command code or the closing action.
            if (!untilMouseUp && !in_rect(frame, current)) {
                result = false;
                break;
            }
            if (m_actionOnDrag && m_action)
                m_action();
            (void)last;
            (void)continueTracking;
            continue;
        }
        if (step.kind == TrackingStep::periodic) {
            if (m_action)
                m_action();
            continue;
        }
        if (step.kind == TrackingStep::leftUp) {
            result = true;
            break;
        }
    }
    if (periodic)
        source.stopPeriodic();
    // The command code goes out before the action, so the action runs after the visualizer was
    // told; with no action set, the code is not sent either.
    if (result && m_action) {
        lv::visualizer_select_model(m_commandOnClickCode);
        m_action();
    }
    return result;
}

CGImageRef ZQImagePopUpButtonCell::displayedImage() const
{
    return m_usesItemFromMenu && m_itemImage ? m_itemImage : m_iconImage;
}

void ZQImagePopUpButtonCell::drawWithFrame(CGRect frame, CGContextRef context, bool focused) const
{
    if (!context)
        return;
    CGImageRef image = displayedImage();
    const CGRect icon = CGRectMake(frame.origin.x + (frame.size.width - m_iconSize.width) * 0.5,
        frame.origin.y + (frame.size.height - m_iconSize.height) * 0.5, m_iconSize.width, m_iconSize.height);
    if (image) {
        CGContextDrawImage(context, icon, image);
    } else {
        // No icon: a plain rounded tile keeps the button findable.
        CGContextSetRGBFillColor(context, 0.8, 0.8, 0.8, 1);
        CGContextFillRect(context, icon);
    }
    if (focused) {
        // Inset by 1, the 2-point stroke covers the outermost 2 points of the frame and does not
        // spill over its edge.
        CGContextSetRGBStrokeColor(context, 0.3, 0.5, 0.9, 1);
        CGContextStrokeRectWithWidth(context, CGRectInset(frame, 1, 1), 2);
    }
}

// ---- the button in a window ----

namespace {

OSStatus button_event(EventHandlerCallRef, EventRef event, void* data)
{
    auto* button = static_cast<ZQImagePopUpButton*>(data);
    if (GetEventClass(event) == kEventClassHIObject) {
        // The control's destruction is what frees the button; answering not handled lets the
        // toolbox go on with its own teardown.
        if (GetEventKind(event) == kEventHIObjectDestruct)
            delete button;
        return eventNotHandledErr;
    }
    ControlRef control = button->control();
    HIRect bounds {};
    (void)HIViewGetBounds(control, &bounds);
    const CGRect frame = CGRectMake(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    switch (GetEventKind(event)) {
    case kEventControlDraw: {
        CGContextRef context = nullptr;
        if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
                == noErr
            && context)
            button->cell().drawWithFrame(frame, context, false);
        return noErr;
    }
    case kEventControlClick: {
        WindowRef window = GetControlOwner(control);
        HIPoint origin { 0, 0 };
        (void)HIViewConvertPoint(&origin, control, nullptr); // the view's origin, window-local
        // The global position less the content corner less the view's origin gives the view's
        // point: with h 250, content left 100 and origin.x 30, p0.x is 120.
        Point global {};
        GetGlobalMouse(&global);
        Rect content {};
        if (window)
            GetWindowBounds(window, kWindowContentRgn, &content);
        const CGPoint p0 { CGFloat(global.h - content.left) - origin.x, CGFloat(global.v - content.top) - origin.y };
        std::unique_ptr<TrackingSource> source = MakeToolboxTrackingSource(window, CGPointMake(origin.x, origin.y));
        ZQImagePopUpButtonCell& cell = button->cell();
        // The popper captures this call's locals by reference, so it has to be removed once
        // trackMouse returns; a later call through it would use variables that are gone.
        cell.setMenuPopper([&](CGPoint at) {
            if (!cell.menu())
                return;
            Point where { SInt16(content.top + origin.y + at.y), SInt16(content.left + origin.x + at.x) };
            const long chosen = PopUpMenuSelect(cell.menu(), where.v, where.h, 0);
            // The low word of the answer is the item number and the high word the menu ID; 0 means
            // nothing was chosen, which chooseMenuItem ignores.
            cell.chooseMenuItem(int(chosen & 0xFFFF));
        });
        (void)cell.trackMouse(p0, frame, *source, false);
        cell.setMenuPopper({});
        HIViewSetNeedsDisplay(control, true);
        return noErr;
    }
    }
    return eventNotHandledErr;
}

}

ZQImagePopUpButton* ZQImagePopUpButton::create(WindowRef window, const Rect& bounds)
{
    ControlRef pane = nullptr;
    if (!window || CreateUserPaneControl(window, &bounds, 0, &pane) != noErr || !pane)
        return nullptr;
    auto* button = new ZQImagePopUpButton;
    button->m_control = pane;
    static const EventTypeSpec kEvents[] = { { kEventClassControl, kEventControlDraw },
        { kEventClassControl, kEventControlClick }, { kEventClassHIObject, kEventHIObjectDestruct } };
    // Until the handler is installed no destruct event reaches the button, so a failure has to
    // delete it here. Afterwards the control owns it and callers must not delete it. The count has
    // to match the entries of kEvents.
    if (InstallControlEventHandler(pane, button_event, 3, kEvents, button, nullptr) != noErr) {
        DisposeControl(pane);
        delete button;
        return nullptr;
    }
    return button;
}
