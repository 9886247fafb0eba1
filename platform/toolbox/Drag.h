// The Drag Manager's receiving side: windows install tracking and receive handlers, and
// a drop from the desktop (or from this program) reaches them as a drag of items, each
// with typed flavours. A desktop drop offers, per item: a dropped file as 'furl' (its
// path, UTF-8), a PNG image as 'PNGf', text as 'utf8' and 'TEXT' (Mac Roman).
#pragma once

#include "platform/toolbox/ToolboxTypes.h"

#include <string>
#include <utility>
#include <vector>

struct OpaqueDragRef;
using DragRef = OpaqueDragRef*;
using DragItemRef = UInt32;
using FlavorType = FourCharCode;
using FlavorFlags = UInt32;
using DragAttributes = UInt32;
using DragTrackingMessage = SInt16;

enum : DragAttributes {
    kDragHasLeftSenderWindow = 1u << 0,
    kDragInsideSenderApplication = 1u << 1,
    kDragInsideSenderWindow = 1u << 2,
};
enum : DragTrackingMessage {
    kDragTrackingEnterHandler = 1,
    kDragTrackingEnterWindow = 2,
    kDragTrackingInWindow = 3,
    kDragTrackingLeaveWindow = 4,
    kDragTrackingLeaveHandler = 5,
};
enum : OSErr {
    badDragRefErr = -1850,
    badDragItemErr = -1851,
    badDragFlavorErr = -1852,
    cantGetFlavorErr = -1854,
};

using DragTrackingHandlerUPP = OSErr (*)(DragTrackingMessage message, WindowRef window, void* refCon, DragRef drag);
using DragReceiveHandlerUPP = OSErr (*)(WindowRef window, void* refCon, DragRef drag);

OSErr InstallTrackingHandler(DragTrackingHandlerUPP handler, WindowRef window, void* refCon);
OSErr InstallReceiveHandler(DragReceiveHandlerUPP handler, WindowRef window, void* refCon);
OSErr RemoveTrackingHandler(DragTrackingHandlerUPP handler, WindowRef window);
OSErr RemoveReceiveHandler(DragReceiveHandlerUPP handler, WindowRef window);

OSErr CountDragItems(DragRef drag, UInt16* count);
// Items are numbered from 1.
OSErr GetDragItemReferenceNumber(DragRef drag, UInt16 index, DragItemRef* item);
OSErr GetFlavorFlags(DragRef drag, DragItemRef item, FlavorType type, FlavorFlags* flags);
OSErr GetFlavorDataSize(DragRef drag, DragItemRef item, FlavorType type, Size* dataSize);
// Copies at most *dataSize bytes from `offset` and answers how many were copied.
OSErr GetFlavorData(DragRef drag, DragItemRef item, FlavorType type, void* dataPtr, Size* dataSize, UInt32 offset);
OSErr GetDragItemBounds(DragRef drag, DragItemRef item, Rect* itemBounds);
// The pointer at the drop, global.
OSErr GetDragMouse(DragRef drag, Point* mouse, Point* globalPinnedMouse);
OSErr GetDragOrigin(DragRef drag, Point* globalInitialMouse);
OSErr GetDragAttributes(DragRef drag, DragAttributes* flags);

namespace lv {
struct DropItem {
    std::vector<std::pair<FlavorType, std::string>> flavors;
    Rect bounds {};  // global
};
// Runs a drop of the items at the global point on the window as the Drag Manager does:
// the tracking handlers enter and follow the pointer, then the receive handlers take the
// drop (their first answer that is not dragNotAcceptedErr), then the tracking ends.
// dragNotAcceptedErr when no handler took it.
OSErr deliver_drop(WindowRef window, Point global, const std::vector<DropItem>& items, DragAttributes attributes);
// The handlers of a window go with it.
void forget_drag_handlers(WindowRef window);
}
