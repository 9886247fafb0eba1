// Colour strings from documents, preferences and web pages: HTML colours and names,
// "r,g,b[,a]" strings and rgb.txt colour lists. The first byte picks the reader; the
// rest is the text (bytes widened to UTF-16 characters, or an rgb.txt file).
#include "foundation/ColorAdditions.h"
#include "platform/cf/NSLog.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (lv::set_log_sink([](const std::string&) {}), true);
    (void)quiet;
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        lv::parse_rgb_txt({ data + 1, size - 1 });
        return 0;
    }
    std::u16string text;
    if (data[0] & 2) {
        for (size_t i = 1; i + 1 < size; i += 2)
            text += char16_t(data[i] | data[i + 1] << 8);
    } else {
        for (size_t i = 1; i < size; ++i)
            text += char16_t(data[i]);
    }
    if (auto colour = colorWithHTMLString(text)) {
        hexString(*colour);
        stringRepresentation(*colour);
    }
    representedColor(text);
    representedColorWithAlpha(text, 0.5);
    return 0;
}
