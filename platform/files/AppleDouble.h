// AppleDouble sidecars: the "._name" file beside a data file that holds its resource
// fork and Finder information, in the layout the Mac writes on foreign volumes.
#pragma once

#include "platform/core/MacTypes.h"

#include <array>
#include <span>
#include <string>

namespace lv {

struct AppleDoubleContents {
    // FInfo (16 bytes) followed by FXInfo (16 bytes), stored big-endian.
    std::array<UInt8, 32> finderInfo {};
    std::string resourceFork;
    bool empty() const;
};

// Parses a sidecar. ioErr for a damaged or foreign file (never reads outside the span).
OSErr parse_apple_double(std::span<const UInt8> bytes, AppleDoubleContents* out);
std::string build_apple_double(const AppleDoubleContents& contents);

// The sidecar of a data file: fnfErr when there is none (out is then empty); ioErr for a
// damaged one or one larger than kMaxSidecarSize, which is refused unread.
OSErr read_sidecar(const std::string& dataPath, AppleDoubleContents* out);
// Writes the sidecar safely; an empty one (no fork, no Finder information) is removed.
OSErr write_sidecar(const std::string& dataPath, const AppleDoubleContents& contents);

}
