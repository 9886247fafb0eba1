// Bit fields of stored records: each lives in a 16-bit unit and is named by its mask,
// the first declared field in the most significant bits. The unit is kept as a plain
// uint16_t in native order (the byte-order converters swap it as one integer), so a
// field reads the same on every host; never a C++ bit-field, whose order the compiler
// chooses.
#pragma once

#include "platform/core/MacTypes.h"

#include <bit>

namespace lv {

constexpr unsigned bits_get(UInt16 word, UInt16 mask)
{
    return unsigned(word & mask) >> std::countr_zero(unsigned(mask));
}

// Stores value into the field; bits of value beyond the field's width are dropped.
constexpr void bits_set(UInt16& word, UInt16 mask, unsigned value)
{
    word = UInt16((word & ~mask) | ((value << std::countr_zero(unsigned(mask))) & mask));
}

}

// Declares a getter `name()` and a setter `set_name(v)` for the field `mask` of `word`.
#define LV_BITFIELD(word, mask, name)                                                            \
    constexpr unsigned name() const { return lv::bits_get(word, UInt16(mask)); }                 \
    constexpr void set_##name(unsigned v) { lv::bits_set(word, UInt16(mask), v); }

// The same for a field that holds a signed value (two's complement within its width).
#define LV_SIGNED_BITFIELD(word, mask, name)                                                     \
    constexpr int name() const                                                                   \
    {                                                                                            \
        constexpr int width = std::popcount(unsigned(UInt16(mask)));                             \
        int v = int(lv::bits_get(word, UInt16(mask)));                                           \
        return v >= (1 << (width - 1)) ? v - (1 << width) : v;                                   \
    }                                                                                            \
    constexpr void set_##name(int v) { lv::bits_set(word, UInt16(mask), unsigned(v)); }
