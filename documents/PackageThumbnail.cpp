#include "documents/PackageThumbnail.h"

#include "platform/core/MacErrors.h"
#include "platform/quartz/FastPng.h"
#include "model/AlternateStates.h"
#include "model/ObjectList.h"
#include "shell/PageViewState.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

OSErr WritePackageThumbnail(const std::string& quickLookFolder)
{
    const size_t width = size_t(std::max<SInt16>(gDocPageSize.h, 0)), height = size_t(std::max<SInt16>(gDocPageSize.v, 0));
    if (!width || !height)
        return paramErr;
    // FIXME: the objects' areas on the white page until the renderer can draw a page
    // without touching the objects' caches and flags (a save must not change them).
    std::vector<UInt32> page(width * height, 0xFFFFFFFFu);
    FlattenAlternateStates();
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH) {
        const ObjectRec& o = **h;
        if (o.isTempFlattenedObject() || o.hidden() || o.deleted() || o.type() == kGroupBeginMarker || o.type() == kGroupEndMarker)
            continue;
        const UInt32 shade = IsStyledKind(o.type()) ? 0xFF8FA8C8u : 0xFFC0C0C0u;
        const Rect& r = o.actualRect;
        for (SInt32 y = std::max<SInt32>(r.top, 0); y < std::min<SInt32>(r.bottom, SInt32(height)); ++y)
            for (SInt32 x = std::max<SInt32>(r.left, 0); x < std::min<SInt32>(r.right, SInt32(width)); ++x)
                page[size_t(y) * width + size_t(x)] = shade;
    }
    RestoreAlternateStates();
    const std::string path = quickLookFolder + "/" + kThumbnailFileName;
    const std::string temporary = quickLookFolder + "/.Thumbnail.png.new";
    // Written straight from the page buffer: the thumbnail is made on every save.
    bool written = lv::write_pixels_png_fast(page.data(), width, height, width, temporary.c_str());
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return ioErr;
    }
    return noErr;
}
