/*
 * Reads the bits per pixel from a graphics device's pixel map, answering 1 when colour QuickDraw,
 * the device or the map is missing.
 */
#include "foundation/ScreenDepth.h"

#include "foundation/SystemCapabilities.h"
#include "platform/quickdraw/Quickdraw.h"

namespace {

SInt16 depth_of(GDHandle device)
{
    if (!gColorQuickDraw)
        return 1;
    if (!device || !device->gdPMap || !*device->gdPMap)
        return 1;
    return (*device->gdPMap)->pixelSize;
}

}

SInt16 GetMainScreenDepth() { return depth_of(GetMainDevice()); }

SInt16 GetCurrentDeviceDepth() { return depth_of(GetGDevice()); }
