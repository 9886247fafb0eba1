// Fixed-point (16.16) points and rectangles, laid out like their QuickDraw twins:
// v before h, top, left, bottom, right. They sit inside stored records. One definition
// serves the records and the fixed-point routines.
#pragma once

#include "foundation/FixedPoint.h"
