// Basic types of the Mac platform interfaces, with the sizes the stored records rely on.
#pragma once

#include <cstddef>
#include <cstdint>

using UInt8 = std::uint8_t;
using SInt8 = std::int8_t;
using UInt16 = std::uint16_t;
using SInt16 = std::int16_t;
using UInt32 = std::uint32_t;
using SInt32 = std::int32_t;
using UInt64 = std::uint64_t;
using SInt64 = std::int64_t;
using Float32 = float;
using Float64 = double;

using Byte = UInt8;
using SignedByte = SInt8;
using Boolean = unsigned char;
using Ptr = char*;
using Size = SInt32;
using ByteCount = UInt32;
using ItemCount = UInt32;
using OptionBits = UInt32;

using OSErr = SInt16;
using OSStatus = SInt32;
using FourCharCode = UInt32;
using OSType = FourCharCode;
using ResType = FourCharCode;
using ResID = SInt16;

using Fixed = SInt32;
using Fract = SInt32;
using UniChar = UInt16;
using UniCharCount = UInt32;
using ScriptCode = SInt16;
using LangCode = SInt16;
using TextEncoding = UInt32;

using Str255 = unsigned char[256];
using Str63 = unsigned char[64];
using Str32 = unsigned char[33];
using Str31 = unsigned char[32];
using Str27 = unsigned char[28];
using Str15 = unsigned char[16];
using StringPtr = unsigned char*;
using ConstStringPtr = const unsigned char*;
using ConstStr255Param = const unsigned char*;
using ConstStr63Param = const unsigned char*;
using ConstStr31Param = const unsigned char*;

#ifndef nil
#define nil nullptr
#endif

// A 64-bit signed value as two 32-bit halves, high word first.
struct wide {
    SInt32 hi;
    UInt32 lo;
};

struct UnsignedWide {
    UInt32 hi;
    UInt32 lo;
};

#pragma pack(push, 2)
// QuickDraw point: v (vertical) before h, both 16-bit.
struct Point {
    SInt16 v;
    SInt16 h;
};

// QuickDraw rectangle, half-open: the bottom and right edges are outside.
struct Rect {
    SInt16 top;
    SInt16 left;
    SInt16 bottom;
    SInt16 right;
};

struct RGBColor {
    UInt16 red;
    UInt16 green;
    UInt16 blue;
};

// Seconds since 1 January 1904 in 48 bits, with a 1/65536-second fraction.
struct UTCDateTime {
    UInt16 highSeconds;
    UInt32 lowSeconds;
    UInt16 fraction;
};
using LocalDateTime = UTCDateTime;
#pragma pack(pop)

// Seconds since 1 January 1904 (negative before), local time.
using LongDateTime = SInt64;

static_assert(sizeof(Point) == 4);
static_assert(sizeof(Rect) == 8);
static_assert(sizeof(RGBColor) == 6);
static_assert(sizeof(UTCDateTime) == 8);

// A four-character code from its four characters, first character in the high byte.
constexpr FourCharCode FOUR_CHAR_CODE(const char (&s)[5])
{
    return (FourCharCode(UInt8(s[0])) << 24) | (FourCharCode(UInt8(s[1])) << 16)
        | (FourCharCode(UInt8(s[2])) << 8) | FourCharCode(UInt8(s[3]));
}

namespace lv {
// "abcd" as the code 'abcd' (the Mac compilers' multi-character constant).
constexpr FourCharCode fourcc(const char (&s)[5]) { return FOUR_CHAR_CODE(s); }
}
