// PackBits run-length decoding, the classic scheme of MacPaint, Photoshop and packed
// rows: a flag byte n, then n + 1 literal bytes (0 <= n <= 127) or one byte repeated
// 1 - n times (-127 <= n <= -1); -128 is no flag and is skipped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lv {

// Unpacks exactly `want` bytes into `out` from at most `available` bytes of `src`, and
// says in `used` (when given) how many it read. False, with `used` untouched, when the
// input runs out first or a run would write past `want`: a damaged stream never reads or
// writes outside the two buffers.
[[nodiscard]] bool unpack_bits(const uint8_t* src, std::size_t available, uint8_t* out, std::size_t want,
    std::size_t* used);

}
