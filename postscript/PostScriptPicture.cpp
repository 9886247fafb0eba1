#include "postscript/PostScriptPicture.h"

#include "model/DrawObjects.h"
#include "model/ObjectBounds.h"
#include "platform/quickdraw/QDOffscreen.h"

SInt16 MakePostScriptPicture(PicHandle* picture, SInt32, SInt32, SInt32, SInt32, Boolean allObjects)
{
    if (!picture)
        return 0;
    *picture = nullptr;
    Rect frame {};
    UnionObjectBounds(&frame, allObjects, false);
    if (EmptyRect(&frame))
        return 0;
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr || !world)
        return 0;
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    EraseRect(&frame);
    DrawAllObjects(0, 0, world, nullptr, 0, false, true, nullptr, Point {}, 0, nullptr);
    // The picture's only content: the world copied onto itself.
    *picture = OpenPicture(&frame);
    if (*picture) {
        ForeColor(blackColor);
        BackColor(whiteColor);
        CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(world), &frame, &frame, srcCopy, nullptr);
        ClosePicture();
    }
    SetGWorld(port, device);
    DisposeGWorld(world);
    return *picture ? 1 : 0;
}
