// Drag Manager: drags made of items, each holding flavours of typed data, with an image
// that follows the mouse. A drag started in the program is kept as the last tracked drag
// (the views' drag events deliver it to the views it passes over).
//
// The receiving side: windows install tracking and receive handlers, and a drop from the
// desktop (or from this program) reaches them as a drag of items numbered from 1. A
// desktop drop offers, per item: a dropped file as 'furl' (its path, UTF-8), a PNG image as
// 'PNGf', text as 'utf8' and 'TEXT' (Mac Roman).
//
// A drag let go outside every window of the program goes to the desktop while the button
// is still held: its first item's flavours (those not marked sender-only) are offered under
// the desktop types of the scrap (Scrap.h), 'AICB' also as "application/postscript". A
// flavour added without data is a promise: the drag's send procedure gives its data when
// a receiver reads it.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/DragTypes.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <string>
#include <utility>
#include <vector>

enum : OSErr {
    badDragRefErr = -1850,
    badDragItemErr = -1851,
    badDragFlavorErr = -1852,
    duplicateFlavorErr = -1853,
    cantGetFlavorErr = -1854,
};

enum : FlavorFlags {
    flavorSenderOnly = 0x00000001,
};

enum : DragImageFlags {
    kDragStandardTranslucency = 0,
    kDragDarkTranslucency = 1,
    kDragDarkerTranslucency = 2,
    kDragOpaqueTranslucency = 3,
};

OSErr NewDrag(DragRef* theDrag);
OSErr DisposeDrag(DragRef theDrag);
// A null dataPtr promises the flavour: the send procedure delivers it when it is read.
OSErr AddDragItemFlavor(DragRef theDrag, DragItemRef theItemRef, FlavorType theType, const void* dataPtr, Size dataSize,
    FlavorFlags theFlags);
// Called with a promised flavour when its data is read; it answers with
// SetDragItemFlavorData. A promise its procedure does not keep reads as empty data.
using DragSendDataUPP = OSErr (*)(FlavorType theType, void* dragSendRefCon, DragItemRef theItemRef, DragRef theDrag);
OSErr SetDragSendProc(DragRef theDrag, DragSendDataUPP sendProc, void* dragSendRefCon);
// Called with the pointer (global) and the key modifiers at every step while the drag is
// tracked; what it leaves in them is where the drag is and what it is let go over.
using DragInputUPP = OSErr (*)(Point* mouse, SInt16* modifiers, void* dragInputRefCon, DragRef theDrag);
OSErr SetDragInputProc(DragRef theDrag, DragInputUPP inputProc, void* dragInputRefCon);
// Sets (from dataOffset on) the data of a flavour the item already has.
OSErr SetDragItemFlavorData(DragRef theDrag, DragItemRef theItemRef, FlavorType theType, const void* dataPtr,
    Size dataSize, UInt32 dataOffset);
OSErr CountDragItems(DragRef theDrag, UInt16* numItems);
OSErr GetDragItemReferenceNumber(DragRef theDrag, UInt16 index, DragItemRef* theItemRef);
OSErr CountDragItemFlavors(DragRef theDrag, DragItemRef theItemRef, UInt16* numFlavors);
OSErr GetFlavorType(DragRef theDrag, DragItemRef theItemRef, UInt16 index, FlavorType* theType);
OSErr GetFlavorDataSize(DragRef theDrag, DragItemRef theItemRef, FlavorType theType, Size* dataSize);
// Copies at most *dataSize bytes from dataOffset on; *dataSize becomes the number copied.
OSErr GetFlavorData(DragRef theDrag, DragItemRef theItemRef, FlavorType theType, void* dataPtr, Size* dataSize,
    UInt32 dataOffset);
// The image's pixels are copied; its top-left corner stands at imageOffsetPt from the mouse.
OSErr SetDragImage(DragRef theDrag, PixMapHandle imagePixMap, RgnHandle imageRgn, Point imageOffsetPt,
    DragImageFlags theImageFlags);
// Sets the item's bounds (global); they follow the pointer while the drag is tracked.
OSErr SetDragItemBounds(DragRef theDrag, DragItemRef theItemRef, const Rect* itemBounds);
// Follows the pointer from theEvent's point (the mouse's when null) while the button is
// held, then drops the drag on the window it is let go over: that window's tracking and
// receive handlers see it, with the attributes of a drag from inside the program. The
// receiving handler's answer (dragNotAcceptedErr over no window or one without handlers,
// userCanceledErr when Escape ended it); noErr at once when the button is already up.
// Carried outside the program's windows, the drag goes on as the desktop's: noErr when
// another program took it (its attributes then no longer say it is inside the program),
// dragNotAcceptedErr when none did.
OSErr TrackDrag(DragRef theDrag, const EventRecord* theEvent, RgnHandle theRegion);

using DragTrackingHandlerUPP = OSErr (*)(DragTrackingMessage message, WindowRef window, void* refCon, DragRef drag);
using DragReceiveHandlerUPP = OSErr (*)(WindowRef window, void* refCon, DragRef drag);

OSErr InstallTrackingHandler(DragTrackingHandlerUPP handler, WindowRef window, void* refCon);
OSErr InstallReceiveHandler(DragReceiveHandlerUPP handler, WindowRef window, void* refCon);
OSErr RemoveTrackingHandler(DragTrackingHandlerUPP handler, WindowRef window);
OSErr RemoveReceiveHandler(DragReceiveHandlerUPP handler, WindowRef window);
OSErr GetFlavorFlags(DragRef drag, DragItemRef item, FlavorType type, FlavorFlags* flags);
OSErr GetDragItemBounds(DragRef drag, DragItemRef item, Rect* itemBounds);
// The pointer at the drop, global.
OSErr GetDragMouse(DragRef drag, Point* mouse, Point* globalPinnedMouse);
OSErr GetDragOrigin(DragRef drag, Point* globalInitialMouse);
OSErr GetDragAttributes(DragRef drag, DragAttributes* flags);
// The key modifiers (EventModifiers bits) now, when the drag started and when it was let go.
OSErr GetDragModifiers(DragRef drag, SInt16* modifiers, SInt16* mouseDownModifiers, SInt16* mouseUpModifiers);

namespace lv {

// What the last drag given to TrackDrag carried (kept after the drag is disposed of): the
// data of a flavour of its first item (empty when it had none) and its image's offset.
std::vector<UInt8> last_tracked_flavor(FlavorType type);

Point last_tracked_image_offset();
void forget_tracked_drag();
}
