// Drag Manager: drags made of items, each holding flavours of typed data, with an image
// that follows the mouse. A drag started in the program is kept as the last tracked drag
// (the views' drag events deliver it to the views it passes over).
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <vector>

using DragItemRef = UInt32;
using FlavorType = OSType;
using FlavorFlags = UInt32;
using DragImageFlags = UInt32;

enum : OSErr {
    badDragRefErr = -1850,
    badDragItemErr = -1851,
    badDragFlavorErr = -1852,
    duplicateFlavorErr = -1853,
    cantGetFlavorErr = -1854,
};

enum : DragImageFlags {
    kDragStandardTranslucency = 0,
    kDragDarkTranslucency = 1,
    kDragDarkerTranslucency = 2,
    kDragOpaqueTranslucency = 3,
};

OSErr NewDrag(DragRef* theDrag);
OSErr DisposeDrag(DragRef theDrag);
OSErr AddDragItemFlavor(DragRef theDrag, DragItemRef theItemRef, FlavorType theType, const void* dataPtr, Size dataSize,
    FlavorFlags theFlags);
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
OSErr TrackDrag(DragRef theDrag, const EventRecord* theEvent, RgnHandle theRegion);

namespace lv {
// What the last drag given to TrackDrag carried (kept after the drag is disposed of): the
// data of a flavour of its first item (empty when it had none) and its image's offset.
std::vector<UInt8> last_tracked_flavor(FlavorType type);
Point last_tracked_image_offset();
void forget_tracked_drag();
}
