/*
 * Keeps a list of images whose pixels live in temporary files, while the array holds one record
 * per image with the file and the world's geometry and timing. AddImage writes the file before
 * appending the record, GetImage finds the record and reads the file back into a world, and the
 * destructor deletes the files.
 */
#include "foundation/ZQImageArray.h"

#include "render/RenderServices.h"

#include <cstring>

ZQImageArray::ZQImageArray(long initialCount)
{
    // The base constructor has already set up 4-byte items; nothing is allocated yet, so the item
    // size can still be changed here.
    Initialize(sizeof(ZQImageFrame), nullptr, false, false);
    if (initialCount != 0)
        ReserveItems(initialCount);
}

void ZQImageArray::Initialize(SInt32 size, ZQComparator* comp, bool sorted, bool keep)
{
    ZQArray::Initialize(size, comp, sorted, keep);
}

ZQImageArray::~ZQImageArray()
{
    // The files must go while the records naming them still exist, before the base destructor
    // releases the block.
    LockItems();
    for (long i = 1; i <= CountItems(); ++i) {
        ZQImageFrame frame;
        if (ReadItem(i, &frame))
            FSpDelete(&frame.frameFile);
    }
    UnlockItems();
}

long ZQImageArray::AddImage(GWorldPtr world, bool store, SInt32 frameTime, SInt32 frameDuration)
{
    if (!world)
        return 0;
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!pm || !store)
        return 0;
    ZQImageFrame frame;
    // Zeroing also covers padding, which counts because the default comparator compares whole
    // records byte by byte.
    std::memset(&frame, 0, sizeof frame);
    if (WriteGWorldToTempFile(world, &frame.frameFile) != noErr)
        return 0;
    Rect bounds;
    GetPortBounds(world, &bounds);
    frame.frameFlags = kFramePixelsStored;
    frame.pixelSize = (*pm)->pixelSize;
    frame.componentCount = (*pm)->cmpCount;
    frame.width = SInt16(bounds.right - bounds.left);
    frame.height = SInt16(bounds.bottom - bounds.top);
    frame.rowBytes = UInt32(GetPixRowBytes(pm));
    frame.bounds = bounds;
    frame.frameTime = frameTime;
    frame.frameDuration = frameDuration;
    return AppendItem(&frame, sizeof frame);
}

bool ZQImageArray::GetImage(GWorldPtr world, long index)
{
    ZQImageFrame frame;
    // kArrayLastIndex works here too and fetches the newest image.
    if (!ReadItem(index, &frame))
        return false;
    if ((frame.frameFlags & kFrameUnreadable) || !(frame.frameFlags & kFramePixelsStored))
        return false;
    ReadGWorldFromTempFile(world, &frame.frameFile);
    return true;
}
