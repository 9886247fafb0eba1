// The classic resource-file format: a 16-byte header, the data (each resource a 32-bit
// length and its bytes), and the map (type list, reference lists, name list).
#pragma once

#include "platform/core/MacTypes.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace lv {

// The classic format's limits: resource data offsets are 24-bit, so all the data lies
// in the first 16 MB after the data area starts, and map offsets are 16-bit. A fork
// larger than the header, that data and a map of 64 KB together is refused from its
// size, before it is read; a sidecar may add its own header and Finder information.
inline constexpr std::size_t kMaxResourceData = std::size_t(16) << 20;
inline constexpr std::size_t kMaxResourceForkSize = 256 + kMaxResourceData + 0x10000;
inline constexpr std::size_t kMaxSidecarSize = kMaxResourceForkSize + 4096;

struct ResourceRecord {
    ResType type = 0;
    ResID id = 0;
    bool hasName = false;
    std::string name; // Mac Roman, at most 255 bytes
    UInt8 attributes = 0;
    std::string data; // stored (big-endian) order
};

struct ResourceForkImage {
    UInt16 fileAttributes = 0;
    std::vector<ResourceRecord> resources;
};

// Parses a whole resource fork. eofErr for an empty fork; mapReadErr for a damaged
// header or map (every offset and count is checked; nothing outside the span is read)
// or a fork larger than kMaxResourceForkSize.
OSErr parse_resource_fork(std::span<const UInt8> bytes, ResourceForkImage* out);
// The bytes of a resource fork holding the image (types in order of first appearance).
// addResFailed when the image exceeds the format's limits (kMaxResourceData of data,
// 64 KB of map).
OSErr build_resource_fork(const ResourceForkImage& image, std::string* out);

}
