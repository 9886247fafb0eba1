/*
 * Lets a client's preview procedure draw one file into a temporary offscreen world, then copies
 * the picture out as plain pixels, so the caller never handles the world itself.
 */
#include "platform/toolbox/NavigationPreview_p.h"

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

#include <cstring>

namespace lv::nav {

bool draw_preview_with_procedure(NavPreviewUPP proc, NavCBRec& rec, void* client, const std::string& path, SInt16 side,
    std::vector<UInt32>& pixels)
{
    const Rect bounds { 0, 0, side, side };
    GWorldPtr world = nullptr;
    if (!proc || NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr || !world)
        return false;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    // The port and device are saved before the switch and put back before the pixels are read, so
    // the caller's drawing state survives whichever answer the procedure gives.
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    const RGBColor white { 0xFFFF, 0xFFFF, 0xFFFF };
    RGBBackColor(&white);
    EraseRect(&bounds);
    rec.previewRect = bounds;
    AEDescList file = lv::make_file_list({ path });
    rec.eventData.eventDataParms.param = &file;
    const bool drew = proc(&rec, client);
    rec.eventData.eventDataParms.param = nullptr;
    AEDisposeDesc(&file);
    SetGWorld(savedPort, savedDevice);
    if (drew) {
        PixMapHandle pm = GetGWorldPixMap(world);
        const auto* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
        const std::size_t rowBytes = std::size_t(GetPixRowBytes(pm));
        pixels.resize(std::size_t(side) * std::size_t(side));
        // Rows are copied one at a time because a row of the world may be longer than side × 4
        // bytes, while `pixels` is packed.
        for (SInt16 y = 0; y < side; ++y)
            std::memcpy(pixels.data() + std::size_t(y) * std::size_t(side), base + std::size_t(y) * rowBytes,
                std::size_t(side) * 4);
    }
    DisposeGWorld(world);
    return drew;
}

}
