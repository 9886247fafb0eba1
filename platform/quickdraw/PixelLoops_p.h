// The inner loops of fills and 32-bit composites, over contiguous runs of pixels. Each has
// an SSE2 form and a portable one with the same results (the tests hold both to the
// per-pixel transfer-mode code).
#pragma once

#include "platform/quickdraw/Quickdraw.h"

#include <cstddef>

namespace lv {

void fill_run32(UInt32* dst, std::size_t n, UInt32 value);

// blend: each colour channel becomes mix16(d·257, s·257, w) >> 8 for its op-colour weight
// w (red, green, blue); alpha becomes 0xFF.
void blend_run32(UInt32* dst, const UInt32* src, std::size_t n, const UInt16 weight[3]);

// Copy through 8-bit weights (255 takes the source, 0 keeps the destination): every
// channel, alpha too, becomes mix16(d·257, s·257, w·257) >> 8. With `inverted` each
// weight is 255 minus its byte (a mask whose table runs from black to white).
void weighted_copy_run32(UInt32* dst, const UInt32* src, const UInt8* weight, std::size_t n, bool inverted = false);

// The portable forms, for the tests to hold the vector forms to.
void blend_run32_portable(UInt32* dst, const UInt32* src, std::size_t n, const UInt16 weight[3]);
void weighted_copy_run32_portable(UInt32* dst, const UInt32* src, const UInt8* weight, std::size_t n,
    bool inverted = false);

}
