// SimpleText files: the data fork's text and the 'styl' resource of their sidecar. The
// first two bytes of the input say how much of the rest is the text.
#include "platform/appkit/DocumentFormats.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t split = std::size_t(data[0] << 8 | data[1]) % (size - 1);
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    if (auto text = lv::docformat::read_styl(rest.substr(0, split), rest.substr(split), nullptr)) {
        if (text->length() > split)
            __builtin_trap(); // one character a byte: never more text than bytes
    }
    return 0;
}
