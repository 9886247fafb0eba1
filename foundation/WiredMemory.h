// Buffers kept out of swap for secrets, and byte filling.
#pragma once

#include <cstddef>

// A new wired buffer of newSize bytes holding the old buffer's bytes (as many as fit);
// the old buffer is overwritten with 0xFF, unwired and freed. Null old buffer: just
// allocates. Null (old buffer untouched) when memory runs out. Wiring is best effort:
// Linux limits locked memory (RLIMIT_MEMLOCK), and a buffer that cannot be wired is
// still returned, with one log line.
void* ZQReallocWired(void* oldBuffer, size_t newSize);
// Frees a buffer from ZQReallocWired, overwriting it first.
void ZQFreeWired(void* buffer);
void FillBytesWithFF(void* buffer, size_t count);
void FillByteRange(void* buffer, size_t start, size_t length, unsigned char byte);
