// Archived attributed strings read from the oldest documents: any bytes.
#include "platform/appkit/ArchivedText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto text = lv::attributed_string_from_archive(bytes)) {
        // What was accepted is a consistent text: its runs cover it exactly.
        UInt32 covered = 0;
        text->enumerateRuns([&](NSRange r, const TextAttributes&) { covered += r.length; });
        if (covered != text->length())
            __builtin_trap();
    }
    return 0;
}
