// Any bytes given to the AppleDouble parser are refused or parsed, never a crash.
#include "platform/files/AppleDouble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lv::AppleDoubleContents contents;
    lv::parse_apple_double({ data, size }, &contents);
    return 0;
}
