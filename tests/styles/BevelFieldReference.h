// The bevel height field built the way the program built it before its one-sweep form:
// the tests compare the program's field with it byte for byte.
#pragma once

#include "styles/BevelBrush.h"

namespace lv::test {

// BuildBevelHeightField as it was: the same arguments, the same field.
void ReferenceBevelHeightField(BevelBrush* brush, const UInt8* edgeBase, SInt32 edgeRowBytes, SInt32 rows, SInt32 width);

}
