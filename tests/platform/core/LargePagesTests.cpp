// Buffers of 2 MB and more as mappings of their own: zero-filled, on a 2 MB boundary,
// keeping what is written through growth and shrinking across that size.
#include "platform/core/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(LargePages, MappingsAreZeroedAlignedAndSizedByTheHugePage)
{
    // Sizes round up to whole large pages: one byte over takes two, and 1920 * 1106 * 4 = 8494080
    // bytes is just over four, so it takes five.
    struct Case {
        std::size_t bytes, mapped;
    } cases[] = {
        { lv::kLargeBufferBytes, lv::kLargeBufferBytes },
        { lv::kLargeBufferBytes + 1, 2 * lv::kLargeBufferBytes },
        { 1920 * 1106 * 4, 5 * lv::kLargeBufferBytes },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lv::large_buffer_mapping(c.bytes), c.mapped) << c.bytes;
        std::size_t mapped = 0;
        auto* p = static_cast<unsigned char*>(lv::map_large_buffer(c.bytes, &mapped));
        ASSERT_NE(p, nullptr) << c.bytes;
        EXPECT_EQ(mapped, c.mapped);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % lv::kLargeBufferBytes, 0u);
        std::size_t nonzero = 0;
        for (std::size_t i = 0; i < mapped; ++i)
            nonzero += p[i] != 0;
        EXPECT_EQ(nonzero, 0u) << c.bytes;
        // Touching both ends shows that the whole rounded length is writable, not just the bytes
        // asked for.
        p[0] = 1;
        p[mapped - 1] = 2;
        // Released with the mapped length, which can be larger than the length requested.
        lv::release_large_buffer(p, mapped);
    }
}

TEST(LargePages, AVectorKeepsItsContentAcrossTheLargeSize)
{
    // 1000 items of four bytes are far below the large size, so the vector starts in ordinary
    // memory. The multiplied values make a lost or shifted item show.
    std::vector<std::uint32_t, lv::LargeBufferAllocator<std::uint32_t>> v(1000);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint32_t(i * 2654435761u);
    // Grown from the free store into a mapping, then back under the size.
    const std::size_t large = lv::kLargeBufferBytes / 4 + 17;
    // 17 items past the limit, so the buffer is 68 bytes over the large size and the old items
    // have to be copied into a mapping.
    v.resize(large);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % lv::kLargeBufferBytes, 0u);
    for (std::size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(v[i], std::uint32_t(i * 2654435761u)) << i;
    EXPECT_EQ(v[large - 1], 0u);
    v[large - 1] = 7;
    // Shrinking the size alone keeps the capacity; shrink_to_fit is what asks for a smaller
    // buffer.
    v.resize(10);
    v.shrink_to_fit();
    EXPECT_EQ(v[9], std::uint32_t(9 * 2654435761u));
    std::vector<std::uint32_t, lv::LargeBufferAllocator<std::uint32_t>> copy(large, 5);
    // The target already holds a large buffer of its own, which the assignment has to replace.
    copy = std::vector<std::uint32_t, lv::LargeBufferAllocator<std::uint32_t>>(large, 6);
    EXPECT_EQ(copy[large - 1], 6u);
}

}
