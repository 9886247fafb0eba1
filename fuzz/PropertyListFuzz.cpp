// Property lists read from preferences and packages: XML or binary, any bytes.
#include "platform/cf/CFPropertyList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFRelease(lv::read_property_list({ data, size }));
    return 0;
}
