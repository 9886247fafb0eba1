// The preview wells of the typesetting palette: a well that shows preview picture n of
// the fill library (the fill-series kind or the letter shape under the mouse in their
// menus, or the one in effect). A press on one runs what its maker gave it. Each lives as
// long as its pane: the pane's going takes it away. A picture dropped on one goes into the
// current document's catalogue like one dropped on a series cell, but no cell takes it.
#include "panels/PanelServices.h"
#include "panels/wells/ImageWell.h"

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/HIView.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct PreviewWell {
    ControlRef pane = nullptr;
    WindowRef window = nullptr;
    std::unique_ptr<ZQImageView> view;
    void (*pressed)(ControlRef) = nullptr;
};

struct PreviewWells {
    std::vector<PreviewWell> wells;
    std::vector<WindowRef> receiving; // windows whose drops the wells are offered
};

PreviewWells& previews()
{
    static PreviewWells p;
    return p;
}

PreviewWell* find(ControlRef pane)
{
    auto& wells = previews().wells;
    auto it = std::find_if(wells.begin(), wells.end(), [pane](const PreviewWell& w) { return w.pane == pane; });
    return it == wells.end() ? nullptr : &*it;
}

OSErr receive_drop(WindowRef window, void*, DragRef drag);

// The window's drops stop being offered once its last well has gone.
void forget(ControlRef pane)
{
    auto& p = previews();
    const PreviewWell* gone = find(pane);
    WindowRef window = gone ? gone->window : nullptr;
    p.wells.erase(std::remove_if(p.wells.begin(), p.wells.end(), [pane](const PreviewWell& w) { return w.pane == pane; }),
                p.wells.end());
    if (!window || std::any_of(p.wells.begin(), p.wells.end(), [window](const PreviewWell& w) { return w.window == window; }))
        return;
    auto it = std::find(p.receiving.begin(), p.receiving.end(), window);
    if (it == p.receiving.end())
        return;
    (void)RemoveReceiveHandler(receive_drop, window);
    p.receiving.erase(it);
}

// A drop on a window with preview wells: the well under it, if any, takes the picture.
OSErr receive_drop(WindowRef window, void*, DragRef drag)
{
    Point mouse {}, global {};
    if (GetDragMouse(drag, &mouse, &global) != noErr)
        return dragNotAcceptedErr;
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    for (PreviewWell& well : previews().wells) {
        if (well.window != window)
            continue;
        HIPoint p { float(mouse.h - content.left), float(mouse.v - content.top) };
        (void)HIViewConvertPoint(&p, nullptr, well.pane);
        HIRect bounds {};
        (void)HIViewGetBounds(well.pane, &bounds);
        if (p.x < bounds.origin.x || p.y < bounds.origin.y || p.x >= bounds.origin.x + bounds.size.width
            || p.y >= bounds.origin.y + bounds.size.height)
            continue;
        std::vector<std::string> paths;
        std::vector<std::uint8_t> image;
        lv::read_image_drag(drag, &paths, &image);
        const ControlRef pane = well.pane; // the drop may add wells, moving this one
        (void)well.view->draggingEntered(!paths.empty() || !image.empty());
        const bool taken = well.view->performDrop(paths, image);
        (void)HIViewSetNeedsDisplay(pane, true);
        return taken ? OSErr(noErr) : OSErr(dragNotAcceptedErr);
    }
    return dragNotAcceptedErr;
}

void receive_drops_of(WindowRef window)
{
    auto& receiving = previews().receiving;
    if (std::find(receiving.begin(), receiving.end(), window) != receiving.end())
        return;
    if (InstallReceiveHandler(receive_drop, window, nullptr) == noErr)
        receiving.push_back(window);
}

OSStatus preview_event(EventHandlerCallRef, EventRef event, void* data)
{
    auto pane = static_cast<ControlRef>(data);
    PreviewWell* well = find(pane);
    if (!well)
        return eventNotHandledErr;
    if (GetEventClass(event) == kEventClassHIObject) {
        if (GetEventKind(event) == kEventHIObjectDestruct)
            forget(pane);
        return eventNotHandledErr;
    }
    if (GetEventKind(event) == kEventControlClick) {
        if (well->pressed)
            well->pressed(pane);
        return noErr;
    }
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
            != noErr
        || !context)
        return noErr;
    HIRect bounds{};
    (void)HIViewGetBounds(pane, &bounds); // a view always has bounds
    well->view->draw(context, CGRectMake(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height));
    return noErr;
}

}

ControlRef lv::make_preview_well(WindowRef window, const Rect& bounds, SInt32 index, void (*pressed)(ControlRef))
{
    ControlRef pane = nullptr;
    if (!window || CreateUserPaneControl(window, &bounds, 0, &pane) != noErr || !pane)
        return nullptr;
    static const EventTypeSpec kEvents[] = { { kEventClassControl, kEventControlDraw },
                                             { kEventClassControl, kEventControlClick },
                                             { kEventClassHIObject, kEventHIObjectDestruct } };
    if (InstallControlEventHandler(pane, preview_event, 3, kEvents, pane, nullptr) != noErr) {
        DisposeControl(pane);
        return nullptr;
    }
    forget(pane); // a pane made where one that went had stood
    PreviewWell well;
    well.pane = pane;
    well.window = window;
    well.view = std::make_unique<ZQImageView>();
    well.view->setImageIndex(index);
    well.pressed = pressed;
    previews().wells.push_back(std::move(well));
    receive_drops_of(window);
    return pane;
}

void lv::set_preview_well_index(ControlRef pane, SInt32 index, bool now)
{
    PreviewWell* well = find(pane);
    if (!well)
        return;
    well->view->setImageIndex(index);
    (void)HIViewSetNeedsDisplay(pane, true);
    if (now)
        (void)HIViewRender(pane); // shown while the menu that asked for it is still open
}

SInt32 lv::preview_well_index(ControlRef pane)
{
    const PreviewWell* well = find(pane);
    return well ? well->view->imageIndex() : 0;
}
