// A ZQArray of frames whose pixels live in temporary files: exporters add rendered worlds
// as frames, read them back while encoding, and destroying the array deletes every file.
#pragma once

#include "foundation/ZQArray.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/QDOffscreen.h"

#pragma pack(push, 2)
struct ZQImageFrame {
    UInt16 frameFlags;     // 0x0040 stored, 0x0080 not readable
    SInt16 pixelSize;
    SInt16 componentCount;
    SInt16 width;
    SInt16 height;
    SInt16 reserved0;      // the record keeps the 112-byte layout of the 4-byte aligned original
    UInt32 rowBytes;
    Rect bounds;
    SInt32 frameTime;
    SInt32 frameDuration;
    SInt32 unused1;
    SInt32 unused2;
    FSSpec frameFile;
    SInt16 reserved1;
};
#pragma pack(pop)
static_assert(sizeof(ZQImageFrame) == 112);

enum : UInt16 {
    kFramePixelsStored = 0x0040,
    kFrameUnreadable = 0x0080,
};

class ZQImageArray : public ZQArray {
public:
    explicit ZQImageArray(long initialCount = 0);
    ~ZQImageArray() override;

    // The new frame's index, or 0 (no world or pixel map, store false, or the write failed).
    long AddImage(GWorldPtr world, bool store, SInt32 frameTime, SInt32 frameDuration);
    // Reads frame `index` (kArrayLastIndex: the last) into a world of the frame's geometry.
    // False when there is no such frame or its pixels were not stored.
    bool GetImage(GWorldPtr world, long index);

protected:
    void Initialize(SInt32 itemSize, ZQComparator* comparator, bool isSorted, bool keepSorted) override;
};
