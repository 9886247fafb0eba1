#include "export/JpegFiles.h"

#include "foundation/WorldPixels.h"
#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/Quickdraw.h"

#include <filesystem>
#include <vector>

namespace {

OSErr read_into_world(const FSSpec* fsSpec, GWorldPtr* outWorld, bool jpegOnly)
{
    lv::RasterImage img;
    const std::string path = lv::path_from_spec(*fsSpec);
    OSErr err = lv::read_raster_file(path, img);
    if (err != noErr)
        return err;
    if (jpegOnly && img.components != 1 && img.components != 3 && img.components != 4)
        return codecBadDataErr;
    return lv::new_world_from_words(img.pixels.data(), img.width, img.height, outWorld);
}

bool is_jpeg_file(const FSSpec* fsSpec)
{
    SInt16 refNum = 0;
    if (FSpOpenDF(fsSpec, fsRdPerm, &refNum) != noErr)
        return false;
    UInt8 head[2] {};
    SInt32 count = 2;
    const bool ok = FSRead(refNum, &count, head) == noErr && count == 2 && head[0] == 0xFF && head[1] == 0xD8;
    // A read-only file: closing it cannot lose anything.
    (void)FSClose(refNum);
    return ok;
}

}

SInt16 JpegQualityForLevel(SInt16 qualityLevel)
{
    switch (qualityLevel) {
    case 3:
        return 90;
    case 4:
        return 75;
    case 5:
        return 50;
    default:
        return 100;
    }
}

OSErr WriteJpegFile(GWorldPtr world, const FSSpec* fsSpec, SInt16 qualityLevel, SInt32 dpi)
{
    if (!world || !fsSpec)
        return memFullErr;
    std::vector<UInt32> words;
    std::size_t width = 0, height = 0;
    if (!lv::world_words(world, words, width, height, true))
        return memFullErr;
    lv::RasterWriteOptions options;
    options.dpi = dpi > 0 ? dpi : 72;
    options.jpegQuality = JpegQualityForLevel(qualityLevel);
    options.keepAlpha = false;
    return lv::write_raster_file(lv::RasterFormat::JPEG, { words.data(), width, height, width }, options,
        lv::path_from_spec(*fsSpec));
}

OSErr ImportJpegFile(const FSSpec* fsSpec, GWorldPtr* outWorld)
{
    if (!outWorld)
        return paramErr;
    *outWorld = nullptr;
    if (!fsSpec)
        return paramErr;
    if (!is_jpeg_file(fsSpec))
        return std::filesystem::exists(lv::path_from_spec(*fsSpec)) ? OSErr(codecBadDataErr) : OSErr(fnfErr);
    return read_into_world(fsSpec, outWorld, true);
}

OSErr DrawFileIntoNewGWorld(const FSSpec* fsSpec, GWorldPtr* outWorld, SInt16 depth)
{
    if (!outWorld)
        return paramErr;
    *outWorld = nullptr;
    if (!fsSpec)
        return paramErr;
    GWorldPtr full = nullptr;
    OSErr err = read_into_world(fsSpec, &full, false);
    if (err != noErr || depth == 32) {
        *outWorld = full;
        return err;
    }
    Rect bounds;
    GetPortBounds(full, &bounds);
    GWorldPtr world = nullptr;
    err = NewGWorld(&world, depth, &bounds, nullptr, nullptr, 0);
    if (err == noErr && world) {
        CGrafPtr savedPort;
        GDHandle savedDevice;
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(world, nullptr);
        CopyBits(GetPortBitMapForCopyBits(full), GetPortBitMapForCopyBits(world), &bounds, &bounds, ditherCopy, nullptr);
        SetGWorld(savedPort, savedDevice);
        *outWorld = world;
    } else if (err == noErr) {
        err = memFullErr;
    }
    DisposeGWorld(full);
    return err;
}
