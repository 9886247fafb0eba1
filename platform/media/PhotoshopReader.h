// The merged (composite) image of a Photoshop file, the picture the file shows with its
// layers flattened: RGB, greyscale, duotone (as its grey), CMYK, indexed and bitmap files
// of 1, 8 or 16 bits a channel, raw or packed with PackBits. The first channel past the
// colour channels of an RGB, greyscale or CMYK file is its transparency. A file whose
// layer count is negative says that this channel is the merged image's own and that the
// colours lie on white (as a layered file keeps them); they are taken off the white.
#pragma once

#include "platform/media/RasterFiles.h"

#include <cstddef>
#include <cstdint>

namespace lv {

// noErr with straight 0xAARRGGBB pixels and the file's resolution (72 when it gives
// none); codecBadDataErr for anything else: a wrong signature or version, a channel count,
// size, depth, colour mode or compression this reader does not take, or a section, row
// table or packed row that runs past the data. memFullErr when the pixels cannot be
// allocated. `out` is left empty on any error.
[[nodiscard]] OSErr read_photoshop_bytes(const uint8_t* data, std::size_t size, RasterImage& out);

}
