// JPEG, TIFF and PNG files from outside through the raster reader (bytes in memory) and
// the JPEG import (a file, into a world).
#include "FuzzInputFile.h"
#include "export/JpegFiles.h"
#include "platform/media/RasterFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lv::RasterImage img;
    if (lv::read_raster_bytes(data, size, img) == noErr && img.pixels.size() != img.width * img.height)
        std::abort();
    const std::string& file = lv::fuzz::write_input_file(data, size, "lv-fuzz-raster");
    FSSpec fsSpec {};
    if (lv::spec_from_path(file, &fsSpec) != noErr)
        std::abort();
    GWorldPtr world = nullptr;
    if (ImportJpegFile(&fsSpec, &world) == noErr && !world)
        std::abort();
    if (world)
        DisposeGWorld(world);
    return 0;
}
