// Web archives (binary or XML property lists holding HTML) read as editor documents.
#include "platform/appkit/DocumentFormats.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto doc = lv::docformat::read_web_archive(bytes, nullptr)) {
        // What was accepted must write and read again.
        const std::string written = lv::docformat::write_web_archive(doc->text, doc->properties, {});
        if (!lv::docformat::read_document(written, lv::docformat::ReadOptions {}, nullptr))
            __builtin_trap();
    }
    return 0;
}
