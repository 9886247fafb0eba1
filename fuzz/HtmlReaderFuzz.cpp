// HTML bytes read as an editor document (any bytes, any declared charset).
#include "platform/appkit/DocumentFormats.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto doc = lv::docformat::read_html(bytes, kCFStringEncodingInvalidId, nullptr)) {
        // What was accepted must write and read again.
        const std::string written = lv::docformat::write_html(doc->text, doc->properties, {});
        if (!lv::docformat::read_document(written, lv::docformat::ReadOptions {}, nullptr))
            __builtin_trap();
    }
    return 0;
}
