// The program's own letters as outline parts, for the mask tests.
#pragma once

#include "platform/core/MacTypes.h"

namespace lv::test {

// The program's own letters, curves flattened as a text's outline is, moved and scaled so
// that the glyph's box is `size` output pixels high at (left, top), appended to `list` as one
// part. The path node arrays must be allocated (AllocatePathNodeArrays).
void add_glyph(Handle list, const char* font, UInt32 code, double size, double left, double top);

}
