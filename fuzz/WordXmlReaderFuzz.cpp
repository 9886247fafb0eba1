// Word 2003 XML read as an editor document (any bytes; no entity or DTD is ever loaded).
#include "platform/appkit/DocumentFormats.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto doc = lv::docformat::read_word_xml(bytes, nullptr)) {
        // What was accepted must write and read again.
        const std::string written = lv::docformat::write_word_xml(doc->text, doc->properties);
        if (!lv::docformat::read_document(written, lv::docformat::ReadOptions {}, nullptr))
            __builtin_trap();
    }
    return 0;
}
