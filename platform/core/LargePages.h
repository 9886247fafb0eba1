// Buffers of a window's size and more (offscreen worlds, the page view's kept image) are
// written or read whole soon after they are made. Each 4 KB page of fresh memory costs a
// trap the first time it is touched (an 8 MB window buffer is over 2,000 of them, a tenth
// of start-up); a mapping of their own, advised for 2 MB pages, faults in by the 2 MB.
#pragma once

#include <cstddef>
#include <new>

namespace lv {

// The size from which buffers get a mapping of their own.
constexpr std::size_t kLargeBufferBytes = std::size_t(2) << 20;

// A zero-filled mapping of at least `bytes` (which must be kLargeBufferBytes or more),
// starting on a 2 MB boundary; null when the system gives none. `*mapped` gets its size,
// which release_large_buffer needs back.
void* map_large_buffer(std::size_t bytes, std::size_t* mapped);
void release_large_buffer(void* buffer, std::size_t mapped);
// The size map_large_buffer maps for `bytes`.
std::size_t large_buffer_mapping(std::size_t bytes);

// A standard allocator that maps buffers of kLargeBufferBytes and more that way and takes
// the rest from the free store; its memory is uninitialised, as the free store's is.
template <typename T>
struct LargeBufferAllocator {
    using value_type = T;
    LargeBufferAllocator() = default;
    template <typename U>
    LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBufferBytes) {
            std::size_t mapped = 0;
            if (void* p = map_large_buffer(bytes, &mapped))
                return static_cast<T*>(p);
            throw std::bad_alloc();
        }
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBufferBytes)
            release_large_buffer(p, large_buffer_mapping(bytes));
        else
            ::operator delete(p);
    }
    template <typename U>
    bool operator==(const LargeBufferAllocator<U>&) const noexcept
    {
        return true;
    }
};

}
