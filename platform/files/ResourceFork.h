// The classic resource-file format: a 16-byte header, the data (each resource a 32-bit
// length and its bytes), and the map (type list, reference lists, name list).
#pragma once

#include "platform/core/MacTypes.h"

#include <span>
#include <string>
#include <vector>

namespace lv {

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
// header or map (every offset and count is checked; nothing outside the span is read).
OSErr parse_resource_fork(std::span<const UInt8> bytes, ResourceForkImage* out);
// The bytes of a resource fork holding the image (types in order of first appearance).
// addResFailed when the image exceeds the format's limits (16 MB of data, 64 KB of map).
OSErr build_resource_fork(const ResourceForkImage& image, std::string* out);

}
