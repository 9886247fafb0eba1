// The stored (picture) form of regions.
#pragma once

#include "platform/quickdraw/QDInternal_p.h"

#include <span>
#include <vector>

namespace lv {
std::vector<UInt8> encode_qd_region(const Region& r);
// Decodes one stored region at the start of data; `used` receives its byte size.
bool decode_qd_region(std::span<const UInt8> data, std::size_t& used, Region& out);
}
