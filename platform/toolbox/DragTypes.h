// The Drag Manager's types and the drop entry point the window host uses, without the
// QuickDraw declarations (the host's toolkit headers clash with some of their names).
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using DragItemRef = UInt32;
using FlavorType = OSType;
using FlavorFlags = UInt32;
using DragImageFlags = UInt32;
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

namespace lv {
struct DropItem {
    std::vector<std::pair<FlavorType, std::string>> flavors;
    Rect bounds {}; // global
};
// Runs a drop of the items at the global point on the window as the Drag Manager does:
// the tracking handlers enter and follow the pointer, then the receive handlers take the
// drop (their first answer that is not dragNotAcceptedErr), then the tracking ends.
// dragNotAcceptedErr when no handler took it.
OSErr deliver_drop(WindowRef window, Point global, const std::vector<DropItem>& items, DragAttributes attributes);
// Whether the window installed a handler that receives drops.
bool window_receives_drops(WindowRef window);
// The handlers of a window go with it.
void forget_drag_handlers(WindowRef window);

// What a drag leaving the program offers the desktop: its desktop types in the order
// offered, and the bytes of one type (the promise kept when it is read).
struct DesktopDragOffer {
    std::vector<std::string> types;
    std::function<std::string(const std::string& type)> data;
};
// Tests take the drags that leave the program here instead of the window system (which
// the offscreen platform lacks): the answer says whether a program took the drop. An
// empty handler puts the window system back.
using DesktopDragHandler = std::function<bool(const DesktopDragOffer& offer)>;
void set_desktop_drag_handler(DesktopDragHandler handler);
// Whether a drag can leave the program: a window system or a test's handler takes it.
bool desktop_takes_drags();
// Runs the desktop's drag of the offer while the button is held. True when it was
// dropped: *ownWindow is then the program's own window it came back to and was let go
// over (at *ownPoint, global), or null when another program took it.
bool hand_drag_to_desktop(const DesktopDragOffer& offer, WindowRef* ownWindow, Point* ownPoint);
// While a drag handed to the desktop runs: the program's windows take it back as the
// drag it was (the window host notes where it was let go).
bool desktop_drag_running();
void note_own_window_drop(WindowRef window, Point global);
}
