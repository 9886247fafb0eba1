// Fixed-point (16.16) points and rectangles, laid out like their QuickDraw twins:
// v before h, top, left, bottom, right. They sit inside stored records.
#pragma once

#include "foundation/FixedPoint.h"
