// JPEG files from outside through the marker parser: every length the bytes claim is
// checked against the data.
#include "export/JpegFiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JpegHeaderInfo info;
    Rect bounds {};
    if (ParseJpegHeader(data, size, &info, &bounds) == noErr && (bounds.right <= 0 || bounds.bottom <= 0))
        std::abort();
    return 0;
}
