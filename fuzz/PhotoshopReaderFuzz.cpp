// Photoshop files from outside through the merged-image reader, whatever sizes, lengths
// and packed rows the bytes claim.
#include "platform/media/PhotoshopReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lv::RasterImage img;
    const OSErr err = lv::read_photoshop_bytes(data, size, img);
    if (err == noErr && (img.pixels.size() != img.width * img.height || img.width == 0))
        std::abort();
    if (err != noErr && !img.pixels.empty())
        std::abort();
    return 0;
}
