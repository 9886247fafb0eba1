// Byte order: stored records are big-endian, the host is little-endian.
#pragma once

#include "platform/core/MacTypes.h"

#include <bit>
#include <cstring>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the byte-order converters assume a little-endian host");

// The operand is promoted to int, so x << 8 keeps bits above the 16th until the outer cast drops
// them: 0x1234 gives 0x3412.
constexpr UInt16 EndianU16_Swap(UInt16 x) { return UInt16((x >> 8) | (x << 8)); }
constexpr UInt32 EndianU32_Swap(UInt32 x) { return __builtin_bswap32(x); }
constexpr UInt64 EndianU64_Swap(UInt64 x) { return __builtin_bswap64(x); }
// Signed values go through the unsigned swap so that the right shift brings in zeros, not copies
// of the sign bit: -2 (0xFFFE) gives 0xFEFF, which is -257.
constexpr SInt16 EndianS16_Swap(SInt16 x) { return SInt16(EndianU16_Swap(UInt16(x))); }
constexpr SInt32 EndianS32_Swap(SInt32 x) { return SInt32(EndianU32_Swap(UInt32(x))); }

// Swapping twice restores a value, so BtoN and NtoB are the same operation; the names only record
// which way the data is going.
constexpr UInt16 EndianU16_BtoN(UInt16 x) { return EndianU16_Swap(x); }
constexpr UInt16 EndianU16_NtoB(UInt16 x) { return EndianU16_Swap(x); }
constexpr SInt16 EndianS16_BtoN(SInt16 x) { return EndianS16_Swap(x); }
constexpr SInt16 EndianS16_NtoB(SInt16 x) { return EndianS16_Swap(x); }
constexpr UInt32 EndianU32_BtoN(UInt32 x) { return EndianU32_Swap(x); }
constexpr UInt32 EndianU32_NtoB(UInt32 x) { return EndianU32_Swap(x); }
constexpr SInt32 EndianS32_BtoN(SInt32 x) { return EndianS32_Swap(x); }
constexpr SInt32 EndianS32_NtoB(SInt32 x) { return EndianS32_Swap(x); }
constexpr UInt64 EndianU64_BtoN(UInt64 x) { return EndianU64_Swap(x); }
constexpr UInt64 EndianU64_NtoB(UInt64 x) { return EndianU64_Swap(x); }
// Little-endian data already has the host's order, which the assertion above guarantees.
constexpr UInt16 EndianU16_LtoN(UInt16 x) { return x; }
constexpr UInt32 EndianU32_LtoN(UInt32 x) { return x; }

namespace lv {

// Reads and writes of big-endian values at any address (no alignment needed).
inline UInt16 load_be16(const void* p)
{
    UInt16 v;
    // Copying bytes instead of dereferencing a cast pointer is what allows odd addresses; the
    // caller must have 2 readable bytes at p.
    std::memcpy(&v, p, 2);
    return EndianU16_Swap(v);
}
inline UInt32 load_be32(const void* p)
{
    UInt32 v;
    std::memcpy(&v, p, 4);
    return EndianU32_Swap(v);
}
inline UInt64 load_be64(const void* p)
{
    UInt64 v;
    std::memcpy(&v, p, 8);
    return EndianU64_Swap(v);
}
inline void store_be16(void* p, UInt16 v)
{
    v = EndianU16_Swap(v);
    std::memcpy(p, &v, 2);
}
inline void store_be32(void* p, UInt32 v)
{
    v = EndianU32_Swap(v);
    std::memcpy(p, &v, 4);
}
inline void store_be64(void* p, UInt64 v)
{
    v = EndianU64_Swap(v);
    std::memcpy(p, &v, 8);
}
// The bytes are put in order as an integer and only then viewed as a float, so no wrongly ordered
// pattern is ever handled as a floating-point value.
inline float load_be_float(const void* p) { return std::bit_cast<float>(load_be32(p)); }
inline double load_be_double(const void* p) { return std::bit_cast<double>(load_be64(p)); }
inline void store_be_float(void* p, float v) { store_be32(p, std::bit_cast<UInt32>(v)); }
inline void store_be_double(void* p, double v) { store_be64(p, std::bit_cast<UInt64>(v)); }
// Big-endian values appended to a byte string being built.
inline void append_be16(std::vector<UInt8>& out, UInt16 v)
{
    // The shift picks bytes by value, so no swap is needed: 0x1234 appends 0x12, then 0x34.
    out.push_back(UInt8(v >> 8));
    out.push_back(UInt8(v));
}
inline void append_be32(std::vector<UInt8>& out, UInt32 v)
{
    append_be16(out, UInt16(v >> 16));
    append_be16(out, UInt16(v));
}

// Swaps `count` consecutive values of `width` bytes (1, 2, 4 or 8) in place.
void swap_in_place(void* p, int width, int count = 1);

}
