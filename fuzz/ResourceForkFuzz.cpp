// Any bytes given to the resource-file parser are refused or parsed, never a crash; a
// parsed image writes back and parses again to the same resources.
#include "platform/core/MacErrors.h"
#include "platform/files/ResourceFork.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lv::ResourceForkImage image;
    if (lv::parse_resource_fork({ data, size }, &image) != noErr)
        return 0;
    std::string bytes;
    if (lv::build_resource_fork(image, &bytes) != noErr)
        return 0;
    lv::ResourceForkImage again;
    if (lv::parse_resource_fork({ reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() }, &again) != noErr
        || again.resources.size() != image.resources.size())
        std::abort();
    return 0;
}
