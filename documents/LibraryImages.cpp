#include "documents/LibraryImages.h"

#include "platform/files/Resources.h"
#include "shell/LibraryResourceFiles.h"

#include <cstring>

UInt8 gUseBuiltInImageNames = 0;

namespace {

constexpr UInt32 kHeadSize = 10;
constexpr UInt32 kEntryFixedSize = 18;
constexpr ResID kImageListID = 256;

// Calls fn(index, name) for each image of the library file's list while fn answers true;
// answers the number of entries that lie wholly inside the resource.
template <typename Fn>
SInt32 walk_images(SInt16 refNum, Fn fn)
{
    if (refNum < 0)
        return 0;
    const ResFileRefNum previous = CurResFile();
    UseResFile(refNum);
    Handle list = Get1Resource(FOUR_CHAR_CODE("imgL"), kImageListID);
    UseResFile(previous);
    if (!list)
        return 0;
    const UInt32 size = UInt32(GetHandleSize(list));
    const UInt8* p = reinterpret_cast<const UInt8*>(*list);
    SInt32 walked = 0;
    if (size >= kHeadSize + 1) {
        UInt32 at = kHeadSize + 1 + p[kHeadSize];
        UInt32 count = 0;
        if (at <= size && size - at >= 4) {
            std::memcpy(&count, p + at, 4);
            at += 4;
        }
        for (UInt32 i = 0; i < count && size - at >= kEntryFixedSize + 1; ++i) {
            const UInt8* name = p + at + kEntryFixedSize;
            const UInt32 entrySize = kEntryFixedSize + 1 + name[0];
            if (entrySize > size - at)
                break;
            ++walked;
            if (!fn(SInt32(i), name))
                break;
            at += entrySize;
        }
    }
    ReleaseResource(list);
    return walked;
}

}

SInt32 CountLibraryImages(SInt32 both)
{
    auto all = [](SInt32, const UInt8*) { return true; };
    SInt32 count = walk_images(gImageLibraryRefNum, all);
    if (both)
        count += walk_images(gImageLibraryRefNum2, all);
    return count;
}

void GetLibraryImageName(SInt16 index, Str255 outName)
{
    outName[0] = 0;
    walk_images(gImageLibraryRefNum, [&](SInt32 i, const UInt8* name) {
        if (i != index)
            return true;
        std::memcpy(outName, name, size_t(name[0]) + 1);
        return false;
    });
}
