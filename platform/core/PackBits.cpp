/*
 * Expands a run-length stream in a single pass, checking each run against the input left and the
 * output space left before copying any of it.
 */
#include "platform/core/PackBits.h"

#include <cstring>

namespace lv {

bool unpack_bits(const uint8_t* src, std::size_t available, uint8_t* out, std::size_t want, std::size_t* used,
    std::size_t itemSize)
{
    if (itemSize == 0)
        return false;
    std::size_t in = 0, produced = 0;
    while (produced < want) {
        if (in >= available)
            return false;
        // Read as signed, 0xFE is -2 and repeats one item 1 - (-2) = 3 times, while 0x02 copies
        // three literal items.
        const int header = int8_t(src[in++]);
        if (header == -128)
            continue;
        if (header >= 0) {
            const std::size_t count = (std::size_t(header) + 1) * itemSize;
            // Comparing with the remainders cannot wrap, since in <= available and produced <=
            // want hold on every pass.
            if (count > available - in || count > want - produced)
                return false;
            std::memcpy(out + produced, src + in, count);
            in += count;
            produced += count;
        } else {
            const std::size_t count = std::size_t(1 - header) * itemSize;
            if (itemSize > available - in || count > want - produced)
                return false;
            if (itemSize == 1) {
                std::memset(out + produced, src[in], count);
            } else {
                for (std::size_t at = 0; at < count; at += itemSize)
                    std::memcpy(out + produced + at, src + in, itemSize);
            }
            in += itemSize;
            produced += count;
        }
    }
    if (used)
        *used = in;
    return true;
}

}
