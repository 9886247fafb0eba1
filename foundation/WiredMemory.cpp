/*
 * Allocates zeroed buffers locked in memory and overwrites them before they are freed. Resizing
 * always moves to a new block, and the old one is scrubbed only after its bytes are copied.
 */
#include "foundation/WiredMemory.h"
#include "platform/cf/NSLog.h"
#include "platform/core/Processes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace {

void log_size(const char* what, size_t size)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "in ZQReallocWired: could not %s %lu bytes", what, static_cast<unsigned long>(size));
    lv::log_line(buffer);
}

void scrub_and_free(void* buffer)
{
    // The block's usable size can exceed what was asked for, and the overwrite covers all of it.
    size_t size = malloc_usable_size(buffer);
    // Through a volatile pointer, so the overwrite is not optimised away.
    volatile unsigned char* p = static_cast<volatile unsigned char*>(buffer);
    for (size_t i = 0; i < size; ++i)
        p[i] = 0xFF;
    // Must come before the free, after which the block no longer belongs to this code.
    lv::unlock_memory(buffer, size);
    std::free(buffer);
}

}

void* ZQReallocWired(void* oldBuffer, size_t newSize)
{
    // At least one byte is requested, so a null result means failure even for a size of 0.
    void* fresh = std::malloc(std::max<size_t>(newSize, 1));
    if (!fresh) {
        log_size("allocate", newSize);
        return nullptr;
    }
    std::memset(fresh, 0, std::max<size_t>(newSize, 1));
    if (!lv::lock_memory(fresh, std::max<size_t>(newSize, 1)))
        log_size("wire", newSize);
    if (oldBuffer) {
        // The old length is not recorded, so the usable size limits the read and newSize limits
        // the write.
        std::memcpy(fresh, oldBuffer, std::min(newSize, malloc_usable_size(oldBuffer)));
        scrub_and_free(oldBuffer);
    }
    return fresh;
}

void ZQFreeWired(void* buffer)
{
    if (buffer)
        scrub_and_free(buffer);
}

void FillBytesWithFF(void* buffer, size_t count)
{
    if (buffer && count)
        std::memset(buffer, 0xFF, count);
}

void FillByteRange(void* buffer, size_t start, size_t length, unsigned char byte)
{
    if (buffer && length)
        std::memset(static_cast<unsigned char*>(buffer) + start, byte, length);
}
