#include "platform/toolbox/Drag.h"

#include <algorithm>
#include <cstring>
#include <map>

struct OpaqueDragRef {
    std::vector<lv::DropItem> items;
    Point mouse {};
    DragAttributes attributes = 0;
};

namespace {

struct Handlers {
    std::vector<std::pair<DragTrackingHandlerUPP, void*>> tracking;
    std::vector<std::pair<DragReceiveHandlerUPP, void*>> receive;
};

std::map<WindowRef, Handlers>& handlers()
{
    static std::map<WindowRef, Handlers> all;
    return all;
}

const lv::DropItem* item_of(DragRef drag, DragItemRef item)
{
    if (!drag || item < 1 || item > drag->items.size())
        return nullptr;
    return &drag->items[item - 1];
}

const std::string* flavor_of(DragRef drag, DragItemRef item, FlavorType type)
{
    const lv::DropItem* i = item_of(drag, item);
    if (!i)
        return nullptr;
    for (const auto& [t, data] : i->flavors)
        if (t == type)
            return &data;
    return nullptr;
}

}

OSErr InstallTrackingHandler(DragTrackingHandlerUPP handler, WindowRef window, void* refCon)
{
    if (!handler)
        return paramErr;
    handlers()[window].tracking.emplace_back(handler, refCon);
    return noErr;
}

OSErr InstallReceiveHandler(DragReceiveHandlerUPP handler, WindowRef window, void* refCon)
{
    if (!handler)
        return paramErr;
    handlers()[window].receive.emplace_back(handler, refCon);
    return noErr;
}

OSErr RemoveTrackingHandler(DragTrackingHandlerUPP handler, WindowRef window)
{
    auto it = handlers().find(window);
    if (it == handlers().end())
        return paramErr;
    std::erase_if(it->second.tracking, [&](const auto& h) { return h.first == handler; });
    return noErr;
}

OSErr RemoveReceiveHandler(DragReceiveHandlerUPP handler, WindowRef window)
{
    auto it = handlers().find(window);
    if (it == handlers().end())
        return paramErr;
    std::erase_if(it->second.receive, [&](const auto& h) { return h.first == handler; });
    return noErr;
}

OSErr CountDragItems(DragRef drag, UInt16* count)
{
    if (!drag || !count)
        return badDragRefErr;
    *count = UInt16(std::min<std::size_t>(drag->items.size(), 0xFFFF));
    return noErr;
}

OSErr GetDragItemReferenceNumber(DragRef drag, UInt16 index, DragItemRef* item)
{
    if (!drag || !item)
        return badDragRefErr;
    if (index < 1 || index > drag->items.size())
        return badDragItemErr;
    *item = index;
    return noErr;
}

OSErr GetFlavorFlags(DragRef drag, DragItemRef item, FlavorType type, FlavorFlags* flags)
{
    if (!item_of(drag, item))
        return badDragItemErr;
    if (!flavor_of(drag, item, type))
        return badDragFlavorErr;
    if (flags)
        *flags = 0;
    return noErr;
}

OSErr GetFlavorDataSize(DragRef drag, DragItemRef item, FlavorType type, Size* dataSize)
{
    if (!dataSize)
        return paramErr;
    const std::string* data = flavor_of(drag, item, type);
    if (!data)
        return item_of(drag, item) ? badDragFlavorErr : badDragItemErr;
    *dataSize = Size(data->size());
    return noErr;
}

OSErr GetFlavorData(DragRef drag, DragItemRef item, FlavorType type, void* dataPtr, Size* dataSize, UInt32 offset)
{
    if (!dataSize || *dataSize < 0 || (*dataSize > 0 && !dataPtr))
        return paramErr;
    const std::string* data = flavor_of(drag, item, type);
    if (!data) {
        *dataSize = 0;
        return item_of(drag, item) ? badDragFlavorErr : badDragItemErr;
    }
    const std::size_t start = std::min<std::size_t>(offset, data->size());
    const Size n = std::min<Size>(*dataSize, Size(data->size() - start));
    if (n > 0)
        std::memcpy(dataPtr, data->data() + start, std::size_t(n));
    *dataSize = n;
    return noErr;
}

OSErr GetDragItemBounds(DragRef drag, DragItemRef item, Rect* itemBounds)
{
    const lv::DropItem* i = item_of(drag, item);
    if (!i || !itemBounds)
        return badDragItemErr;
    *itemBounds = i->bounds;
    return noErr;
}

OSErr GetDragMouse(DragRef drag, Point* mouse, Point* globalPinnedMouse)
{
    if (!drag)
        return badDragRefErr;
    if (mouse)
        *mouse = drag->mouse;
    if (globalPinnedMouse)
        *globalPinnedMouse = drag->mouse;
    return noErr;
}

OSErr GetDragOrigin(DragRef drag, Point* globalInitialMouse)
{
    if (!drag)
        return badDragRefErr;
    if (globalInitialMouse)
        *globalInitialMouse = drag->mouse;
    return noErr;
}

OSErr GetDragAttributes(DragRef drag, DragAttributes* flags)
{
    if (!drag || !flags)
        return badDragRefErr;
    *flags = drag->attributes;
    return noErr;
}

OSErr lv::deliver_drop(WindowRef window, Point global, const std::vector<DropItem>& items, DragAttributes attributes)
{
    auto found = handlers().find(window);
    if (found == handlers().end() || items.empty())
        return dragNotAcceptedErr;
    // Copies: a handler may remove handlers (or the window) while it runs.
    const Handlers h = found->second;
    OpaqueDragRef drag { items, global, attributes };
    for (const auto& [proc, ref] : h.tracking)
        (void)proc(kDragTrackingEnterHandler, window, ref, &drag); // tracking only gives feedback
    for (DragTrackingMessage m : { kDragTrackingEnterWindow, kDragTrackingInWindow })
        for (const auto& [proc, ref] : h.tracking)
            (void)proc(m, window, ref, &drag);
    OSErr result = dragNotAcceptedErr;
    for (const auto& [proc, ref] : h.receive) {
        result = proc(window, ref, &drag);
        if (result != dragNotAcceptedErr)
            break;
    }
    for (DragTrackingMessage m : { kDragTrackingLeaveWindow, kDragTrackingLeaveHandler })
        for (const auto& [proc, ref] : h.tracking)
            (void)proc(m, window, ref, &drag);
    return result;
}

void lv::forget_drag_handlers(WindowRef window) { handlers().erase(window); }
