// Helpers shared by the stored-record tests: seeded random records, round trips through
// a field table, and checks of a record's stored image against its host image.
#pragma once

#include "foundation/StoredRecordFields.h"
#include "platform/core/ByteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace lv::test {

inline std::vector<UInt8> random_bytes(std::size_t n, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<UInt8> out(n);
    for (auto& b : out)
        b = UInt8(rng());
    return out;
}

inline std::string hex(const UInt8* p, std::size_t n)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        if (i)
            s += ' ';
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// The first differing byte of two buffers, or -1.
inline long first_difference(const std::vector<UInt8>& a, const std::vector<UInt8>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return long(i);
    }
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

// Every numeric field of the stored image holds its host value most significant byte
// first; bytes and the fields the table leaves alone are unchanged.
inline void expect_stored_image(const RecordLayout& layout, const UInt8* host, const UInt8* stored, UInt32 base = 0)
{
    for (const FieldSpec& f : layout.fields) {
        const UInt8* h = host + f.offset;
        const UInt8* s = stored + f.offset;
        std::string where = std::string(layout.name) + "." + f.name + " at " + std::to_string(base + f.offset);
        if (f.kind == FieldKind::Record) {
            for (UInt16 i = 0; i < f.count; ++i)
                expect_stored_image(*f.sub, h + i * f.width, s + i * f.width, base + f.offset + i * f.width);
            continue;
        }
        bool swapped = f.kind == FieldKind::Integer || f.kind == FieldKind::Float || f.kind == FieldKind::Fixed
            || f.kind == FieldKind::BitWord
            || ((f.kind == FieldKind::Reference || f.kind == FieldKind::RefFlag) && f.swapReference);
        if (f.kind == FieldKind::UniText) {
            UInt16 length;
            std::memcpy(&length, h, 2);
            EXPECT_EQ(load_be16(s), length) << where;
            UInt32 units = std::min<UInt32>(length, f.count - 1u);
            for (UInt32 i = 0; i < f.count - 1u; ++i) {
                UInt16 unit;
                std::memcpy(&unit, h + 2 + 2 * i, 2);
                if (i < units)
                    EXPECT_EQ(load_be16(s + 2 + 2 * i), unit) << where << " unit " << i;
                else
                    EXPECT_EQ(std::memcmp(s + 2 + 2 * i, h + 2 + 2 * i, 2), 0) << where << " unit " << i << " beyond the length";
            }
            continue;
        }
        for (UInt16 i = 0; i < f.count; ++i) {
            const UInt8* he = h + i * f.width;
            const UInt8* se = s + i * f.width;
            if (swapped && f.width == 2) {
                UInt16 v;
                std::memcpy(&v, he, 2);
                EXPECT_EQ(load_be16(se), v) << where;
            } else if (swapped && f.width == 4) {
                UInt32 v;
                std::memcpy(&v, he, 4);
                EXPECT_EQ(load_be32(se), v) << where;
            } else {
                EXPECT_EQ(std::memcmp(se, he, f.width), 0) << where << " must stay as it is";
            }
        }
    }
}

// Random host record -> stored -> host gives the same bytes, and the stored image holds
// every field big-endian.
inline void expect_round_trip(const RecordLayout& layout, std::uint32_t seed)
{
    std::vector<UInt8> original = random_bytes(layout.size, seed);
    std::vector<UInt8> data = original;
    ConvertRecord(layout, data.data(), ByteOrderTarget::ToStored);
    expect_stored_image(layout, original.data(), data.data());
    ConvertRecord(layout, data.data(), ByteOrderTarget::ToHost);
    EXPECT_EQ(first_difference(original, data), -1) << layout.name << " changed by a round trip";
}

using OffsetTable = std::vector<std::pair<const char*, UInt32>>;

inline void expect_offsets(const RecordLayout& layout, const OffsetTable& expected)
{
    for (const auto& [path, offset] : expected) {
        UInt32 actual = 0;
        const FieldSpec* f = FindField(layout, path, &actual);
        ASSERT_NE(f, nullptr) << layout.name << " has no field " << path;
        EXPECT_EQ(actual, offset) << layout.name << "." << path;
    }
}

// A test name from a layout's name: letters and digits only, with the case index.
inline std::string layout_test_name(const RecordLayout& layout, std::size_t index)
{
    std::string name;
    for (const char* c = layout.name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    }
    return name + "_" + std::to_string(index);
}

// A field table and the size of the stored record it describes.
struct LayoutSize {
    const RecordLayout* layout;
    UInt32 size;
};

} // namespace lv::test

// Defines the parameterised suite `suite` over the LayoutSize cases given: each table has
// its record's size, covers every byte once, and round-trips through stored order.
#define LV_RECORD_LAYOUT_SUITE(suite, ...)                                                             \
    class suite : public ::testing::TestWithParam<::lv::test::LayoutSize> { };                         \
    TEST_P(suite, HaveTheirSizeAndCoverEveryByteOnce)                                                  \
    {                                                                                                  \
        EXPECT_EQ(GetParam().layout->size, GetParam().size);                                           \
        EXPECT_EQ(::lv::CheckRecordLayout(*GetParam().layout), "");                                    \
    }                                                                                                  \
    TEST_P(suite, RoundTripThroughStoredOrder)                                                         \
    {                                                                                                  \
        for (std::uint32_t seed = 1; seed <= 4; ++seed)                                                \
            ::lv::test::expect_round_trip(*GetParam().layout, seed);                                   \
    }                                                                                                  \
    INSTANTIATE_TEST_SUITE_P(All, suite, ::testing::Values(__VA_ARGS__),                               \
        [](const auto& info) { return ::lv::test::layout_test_name(*info.param.layout, info.index); })
