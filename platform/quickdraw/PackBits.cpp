// PackBits run-length packing of picture rows: a flag byte n, then n + 1 literal items
// (0 ≤ n ≤ 127) or one item repeated 1 − n times (−127 ≤ n ≤ −1). Items are bytes, or
// 16-bit words for 16-bit pixel rows (packType 3). Rows are unpacked by lv::unpack_bits.
#include "platform/quickdraw/Pictures_p.h"

#include <cstring>

namespace lv {

namespace {
    std::vector<UInt8> pack(const UInt8* src, std::size_t count, std::size_t item)
    {
        std::vector<UInt8> out;
        std::size_t i = 0;
        auto same = [&](std::size_t a, std::size_t b) { return std::memcmp(src + a * item, src + b * item, item) == 0; };
        while (i < count) {
            std::size_t run = 1;
            while (i + run < count && run < 128 && same(i, i + run))
                ++run;
            if (run >= 2) {
                out.push_back(UInt8(int8_t(1 - int(run))));
                out.insert(out.end(), src + i * item, src + (i + 1) * item);
                i += run;
                continue;
            }
            std::size_t lit = 1;
            while (i + lit < count && lit < 128 && !(i + lit + 1 < count && same(i + lit, i + lit + 1)))
                ++lit;
            out.push_back(UInt8(lit - 1));
            out.insert(out.end(), src + i * item, src + (i + lit) * item);
            i += lit;
        }
        return out;
    }
}

std::vector<UInt8> pack_bits(const UInt8* src, std::size_t n) { return pack(src, n, 1); }
std::vector<UInt8> pack_words(const UInt8* src, std::size_t words) { return pack(src, words, 2); }

}
