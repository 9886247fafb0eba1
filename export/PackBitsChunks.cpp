/*
 * Compresses bytes with PackBits one chunk at a time, so no run crosses a chunk boundary, and
 * unpacks them as one stream.
 */
#include "export/PackBitsChunks.h"

#include "platform/core/PackBits.h"

#include <algorithm>

namespace {

void pack_chunk(const UInt8* src, std::size_t n, std::vector<UInt8>& out)
{
    std::size_t i = 0;
    while (i < n) {
        // A run of three or more equal bytes packs as a repeat.
        std::size_t run = 1;
        while (i + run < n && run < 128 && src[i + run] == src[i])
            ++run;
        if (run >= 3) {
            // The count byte is 257 - run: 3 gives 254 and 128 gives 129.
            out.push_back(UInt8(257 - run));
            out.push_back(src[i]);
            i += run;
            continue;
        }
        // Literal bytes up to the next run of three.
        std::size_t start = i, count = 0;
        while (i < n && count < 128) {
            // A pair stays in the literal. The run test above has already failed at the first
            // byte, so count is at least 1 and count - 1 cannot wrap.
            if (i + 2 < n && src[i] == src[i + 1] && src[i] == src[i + 2])
                break;
            ++i;
            ++count;
        }
        out.push_back(UInt8(count - 1));
        out.insert(out.end(), src + start, src + start + count);
    }
}

} // namespace

void PackBitsInChunks(const UInt8* src, std::size_t n, std::vector<UInt8>& out)
{
    for (std::size_t at = 0; at < n; at += kPackBitsChunk)
        pack_chunk(src + at, std::min(kPackBitsChunk, n - at), out);
}

Boolean UnpackBitsInChunks(const UInt8* src, std::size_t available, UInt8* out, std::size_t want, std::size_t* used)
{
    return lv::unpack_bits(src, available, out, want, used);
}
