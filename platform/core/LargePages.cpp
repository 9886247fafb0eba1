#include "platform/core/LargePages.h"

#include <sys/mman.h>

#include <cstdint>

std::size_t lv::large_buffer_mapping(std::size_t bytes)
{
    return (bytes + kLargeBufferBytes - 1) & ~(kLargeBufferBytes - 1);
}

void* lv::map_large_buffer(std::size_t bytes, std::size_t* mapped)
{
    *mapped = 0;
    const std::size_t size = large_buffer_mapping(bytes);
    if (size < bytes)
        return nullptr;
    // Mapped a huge page over and trimmed, so the buffer starts on a huge-page boundary,
    // which the kernel needs to back it with huge pages.
    void* raw = ::mmap(nullptr, size + kLargeBufferBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kLargeBufferBytes - 1) & ~std::uintptr_t(kLargeBufferBytes - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    if (const std::size_t tail = start + size + kLargeBufferBytes - (aligned + size))
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    // Only advice: where huge pages are off, the mapping works as any other.
    (void)::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    *mapped = size;
    return reinterpret_cast<void*>(aligned);
}

void lv::release_large_buffer(void* buffer, std::size_t mapped)
{
    if (buffer && mapped)
        ::munmap(buffer, mapped);
}
