// The sampled sound of a 'snd ' resource: its layout is the Sound Manager's, read here
// with every offset and length checked against the resource.
//
// Format 1: format word 1, a count of data formats and their (id, init option) pairs, then
// the commands. Format 2: format word 2, a reference count, then the commands. A command is
// eight bytes (command, param1, param2); the sound is the header that a bufferCmd or
// soundCmd with the data-pointer flag points at (param2, an offset from the resource's
// start). A standard header (encoding 0) holds 8-bit offset-binary mono samples after 22
// bytes; an extended header (encoding 0xFF) holds 8-bit offset-binary or 16-bit signed
// big-endian samples, one or two channels interleaved, after 64 bytes.
#pragma once

#include "platform/sound/Sound.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lv {

struct SampledSound {
    uint32_t rate = 0; // frames a second, rounded
    uint16_t channels = 0;
    uint16_t bitsInFile = 0; // 8 or 16
    std::vector<int16_t> samples; // interleaved, 16-bit signed whatever the file held
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// noErr, or badFormat for anything else: an unknown format word, no sound command, a
// header or samples past the end, compressed samples, a rate below 1000 Hz, or no
// samples. `out` is left empty on an error.
[[nodiscard]] OSErr parse_snd_resource(const uint8_t* data, std::size_t size, SampledSound& out);

}
