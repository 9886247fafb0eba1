/*
 * Keeps a live overlay open for as long as a slider is being dragged. attach installs one handler
 * on the control, with a heap-allocated cell as its data. A track event runs startTracking, passes
 * the event on and then runs stopTracking; the control's destruction closes what is still open and
 * frees the cell.
 */
#include "panels/controls/SliderCell.h"

#include "model/WindowControlBlock.h"
#include "model/CurrentObject.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "views/LiveOverlay.h"

bool ZQNSSliderCell::startTracking()
{
    // Only with a current document; the overlay refuses while another drag holds it, and
    // then the slider still drags, without a live page.
    if (gCurDocControlBlock && !m_overlay)
        m_overlay = BeginLiveOverlay();
    m_dragging = true;
    return true;
}

void ZQNSSliderCell::stopTracking()
{
    m_dragging = false;
    if (m_overlay) {
        EndLiveOverlay();
        m_overlay = false;
    }
}

namespace {

OSStatus slider_cell_event(EventHandlerCallRef next, EventRef event, void* data)
{
    auto* cell = static_cast<ZQNSSliderCell*>(data);
    if (GetEventClass(event) == kEventClassHIObject) {
        if (GetEventKind(event) == kEventHIObjectDestruct) {
            cell->stopTracking();
            delete cell;
        }
        // Left unhandled so that the control's own teardown goes on.
        return eventNotHandledErr;
    }
    (void)cell->startTracking();
    // The control's own tracking runs the whole drag inside this call, so the calls around it mark
    // its start and end.
    const OSStatus tracked = CallNextEventHandler(next, event);
    cell->stopTracking();
    return tracked;
}

}

ZQNSSliderCell* ZQNSSliderCell::attach(ControlRef slider)
{
    if (!slider)
        return nullptr;
    auto* cell = new ZQNSSliderCell;
    static const EventTypeSpec kEvents[] = { { kEventClassControl, kEventControlTrack },
        { kEventClassHIObject, kEventHIObjectDestruct } };
    if (InstallControlEventHandler(slider, slider_cell_event, 2, kEvents, cell, nullptr) != noErr) {
        delete cell;
        return nullptr;
    }
    return cell;
}
