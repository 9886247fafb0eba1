// Fixed-point (16.16) points and rectangles, laid out like their QuickDraw twins:
// v before h, top, left, bottom, right. They sit inside stored records.
#pragma once

#include "platform/core/FixMath.h"
#include "platform/core/MacTypes.h"

#pragma pack(push, 2)
struct MyFixedPoint {
    Fixed v;
    Fixed h;
};

struct MyFixedRect {
    Fixed top;
    Fixed left;
    Fixed bottom;
    Fixed right;
};
#pragma pack(pop)

static_assert(sizeof(MyFixedPoint) == 8);
static_assert(sizeof(MyFixedRect) == 16);
