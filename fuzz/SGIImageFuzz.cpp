// SGI images from outside, in each pixel form: an image of exactly its stated size, or a
// message.
#include "opengl/models/SGIImage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (SGIPixels form : { SGIPixels::Raw, SGIPixels::RGBA, SGIPixels::RGB }) {
        const SGIImage image = ReadSGIImageBytes(std::span(data, size), form);
        if (image.error.empty() && image.pixels.size() != std::size_t(image.width) * image.height * image.channels)
            std::abort();
    }
    return 0;
}
