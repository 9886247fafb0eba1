/*
 * Unpacks run-length coded bytes and checks the result, the amount of input read and the refusal
 * of damaged streams. A header byte n from 0 to 127 is followed by n + 1 literal items, a negative
 * one by a single item repeated 1 - n times, and -128 does nothing. So 0x02 copies three items and
 * 0xFE, which is -2, repeats one three times.
 */
#include "platform/core/PackBits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct UnpackCase {
    const char* name;
    std::vector<uint8_t> packed;
    std::size_t itemSize;
    // Counted in bytes whatever the item size: a run of three two-byte items needs 6.
    std::size_t want;
    bool ok;
    std::vector<uint8_t> expected; // the unpacked bytes when ok
    std::size_t used;              // packed bytes read when ok
};

std::string hex(const std::vector<uint8_t>& bytes)
{
    std::string s;
    for (uint8_t b : bytes)
        s += "0123456789ABCDEF"[b >> 4], s += "0123456789ABCDEF"[b & 15], s += ' ';
    return s;
}

} // namespace

TEST(PackBits, UnpacksByteAndWordItemsAndRefusesDamagedStreams)
{
    const UnpackCase cases[] = {
        { "byte literal then run", { 0x02, 1, 2, 3, 0xFE, 9 }, 1, 6, true, { 1, 2, 3, 9, 9, 9 }, 6 },
        { "-128 is skipped", { 0x80, 0x00, 7 }, 1, 1, true, { 7 }, 3 },
        { "stops at want, trailing bytes unread", { 0xFF, 5, 0x00, 6 }, 1, 2, true, { 5, 5 }, 2 },
        { "word run repeats a whole pixel", { 0xFE, 0x12, 0x34 }, 2, 6, true, { 0x12, 0x34, 0x12, 0x34, 0x12, 0x34 }, 3 },
        { "word literal counts words", { 0x01, 0xA, 0xB, 0xC, 0xD, 0xFF, 0xE, 0xF }, 2, 8, true,
            { 0xA, 0xB, 0xC, 0xD, 0xE, 0xF, 0xE, 0xF }, 8 },
        { "literal runs out of input", { 0x03, 1, 2 }, 1, 4, false, {}, 0 },
        { "run passes want", { 0xFD, 4 }, 1, 3, false, {}, 0 },
        { "input ends before want", { 0x00, 1 }, 1, 2, false, {}, 0 },
        { "word run with half a pixel", { 0xFE, 0x12 }, 2, 6, false, {}, 0 },
        { "word literal passes want", { 0x01, 1, 2, 3, 4 }, 2, 2, false, {}, 0 },
        { "no input at all", {}, 1, 1, false, {}, 0 },
    };
    for (const UnpackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Four marker bytes follow the wanted output. They are checked after failures as well,
        // since a refused stream must not write past the end either.
        std::vector<uint8_t> out(c.want + 4, 0xEE);
        // An arbitrary value no case expects, so an untouched result can be told from a written
        // one.
        std::size_t used = 12345;
        const bool ok = lv::unpack_bits(c.packed.data(), c.packed.size(), out.data(), c.want, &used, c.itemSize);
        ASSERT_EQ(ok, c.ok);
        for (std::size_t i = c.want; i < out.size(); ++i)
            EXPECT_EQ(out[i], 0xEE) << "wrote past want at " << i;
        if (ok) {
            EXPECT_EQ(hex({ out.begin(), out.begin() + c.want }), hex(c.expected));
            EXPECT_EQ(used, c.used);
        } else {
            EXPECT_EQ(used, 12345u) << "used is left untouched on failure";
        }
    }
}
