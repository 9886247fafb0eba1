// The preview wells of the typesetting palette: a well that shows preview picture n of
// the fill library (the fill-series kind or the letter shape under the mouse in their
// menus, or the one in effect). A press on one runs what its maker gave it. Each lives as
// long as its pane: the pane's going takes it away.
#include "panels/PanelServices.h"
#include "panels/wells/ImageWell.h"

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct PreviewWell {
    ControlRef pane = nullptr;
    std::unique_ptr<ZQImageView> view;
    void (*pressed)(ControlRef) = nullptr;
};

struct PreviewWells {
    std::vector<PreviewWell> wells;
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

void forget(ControlRef pane)
{
    auto& wells = previews().wells;
    wells.erase(std::remove_if(wells.begin(), wells.end(), [pane](const PreviewWell& w) { return w.pane == pane; }),
                wells.end());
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
    well.view = std::make_unique<ZQImageView>();
    well.view->setImageIndex(index);
    well.pressed = pressed;
    previews().wells.push_back(std::move(well));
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
