// RTF and RTFD bytes read from documents and the pasteboard: any bytes.
#include "platform/appkit/RTFCodec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto text = lv::attributed_string_from_rtfd(bytes)) {
        // What was accepted must write and read again.
        if (!lv::attributed_string_from_rtf(lv::rtf_from_attributed_string(*text)))
            __builtin_trap();
    }
    lv::attributed_string_from_rtf(bytes);
    return 0;
}
