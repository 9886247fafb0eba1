// PackBits compression of long buffers in chunks of at most 32767 source bytes, as the
// raster exports and the saved render caches store pixels.
#pragma once

#include "platform/core/MacTypes.h"

#include <cstddef>
#include <vector>

constexpr std::size_t kPackBitsChunk = 32767;

// Appends the packed form of n bytes to out.
void PackBitsInChunks(const UInt8* src, std::size_t n, std::vector<UInt8>& out);
// Unpacks exactly `want` bytes from at most `available` packed bytes; the packed bytes
// used go to *used. False (out partly written, never beyond want) when the data ends
// early or a run would pass `want`.
Boolean UnpackBitsInChunks(const UInt8* src, std::size_t available, UInt8* out, std::size_t want, std::size_t* used);
// The worst-case packed size of n bytes.
constexpr std::size_t PackBitsBound(std::size_t n) { return n + (n + 126) / 127; }
