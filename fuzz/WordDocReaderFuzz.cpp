// Word 97 binary documents read as editor documents (any bytes: a damaged container, piece
// table or formatting page is refused or read as far as it goes, never outside the bytes).
#include "platform/appkit/DocumentFormats.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto doc = lv::docformat::read_word_doc(bytes, &error);
    // A refusal always says why.
    if (!doc && error.empty())
        __builtin_trap();
    return 0;
}
