// PackBits run-length coding of picture rows: a flag byte n, then n + 1 literal items
// (0 ≤ n ≤ 127) or one item repeated 1 − n times (−127 ≤ n ≤ −1); −128 is skipped.
// Items are bytes, or 16-bit words for 16-bit pixel rows (packType 3).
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

bool unpack_items(std::span<const UInt8> in, std::size_t& used, UInt8* out, std::size_t want, std::size_t item)
{
    std::size_t pos = 0, got = 0;
    while (got < want) {
        if (pos >= in.size())
            return false;
        int n = int8_t(in[pos++]);
        if (n == -128)
            continue;
        if (n >= 0) {
            std::size_t bytes = std::size_t(n + 1) * item;
            if (pos + bytes > in.size() || got + bytes > want)
                return false;
            std::memcpy(out + got, &in[pos], bytes);
            pos += bytes;
            got += bytes;
        } else {
            std::size_t times = std::size_t(1 - n);
            if (pos + item > in.size() || got + times * item > want)
                return false;
            for (std::size_t t = 0; t < times; ++t)
                std::memcpy(out + got + t * item, &in[pos], item);
            pos += item;
            got += times * item;
        }
    }
    used = pos;
    return true;
}

bool unpack_bits(std::span<const UInt8> in, std::size_t& used, UInt8* out, std::size_t want)
{
    return unpack_items(in, used, out, want, 1);
}

}
