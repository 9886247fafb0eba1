// PackBits compression of long buffers in chunks of at most 32767 source bytes, as the
// raster exports and the saved render caches store pixels.
#pragma once

#include "export/ExportServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

#include <cstddef>
#include <vector>

constexpr std::size_t kPackBitsChunk = 32767;

