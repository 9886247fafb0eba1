// PNG files from outside through the image reader.
#include "platform/quartz/CGImage.h"

// Wraps the input in a data provider, tries to decode it as PNG and reads the width of an accepted
// image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, data, size, nullptr);
    CGImageRef image = CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault);
    if (image)
        CGImageGetWidth(image);
    // Releasing a null image does nothing.
    CGImageRelease(image);
    CGDataProviderRelease(provider);
    return 0;
}
