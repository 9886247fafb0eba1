// PackBits run-length decoding, the classic scheme of MacPaint, Photoshop and packed
// picture rows: a flag byte n, then n + 1 literal items (0 <= n <= 127) or one item
// repeated 1 - n times (-127 <= n <= -1); -128 is no flag and is skipped. Items are
// bytes, or 16-bit words in the rows of 16-bit pixel maps (packType 3), whose runs
// repeat whole pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lv {

// Unpacks exactly `want` bytes into `out` from at most `available` bytes of `src`, and
// says in `used` (when given) how many it read. `itemSize` is the size of one item in
// bytes (1 or 2). False, with `used` untouched, when the input runs out first or a run
// would write past `want`: a damaged stream never reads or writes outside the two buffers.
[[nodiscard]] bool unpack_bits(const uint8_t* src, std::size_t available, uint8_t* out, std::size_t want,
    std::size_t* used, std::size_t itemSize = 1);

}
