#include "documents/NavigationDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(FitRectProportionally, ScalesDownOnlyAndCentres)
{
    const Rect bounds = { 10, 20, 110, 220 }; // 200 wide, 100 high
    struct Case {
        Rect source, expected;
    } cases[] = {
        { { 0, 0, 50, 100 }, { 35, 70, 85, 170 } },     // smaller: centred, not scaled
        { { 0, 0, 100, 400 }, { 35, 20, 85, 220 } },    // too wide: width fits
        { { 0, 0, 400, 100 }, { 10, 107, 110, 132 } },  // too tall: height fits
        { { 0, 0, 300, 800 }, { 22, 20, 97, 220 } },    // both too large: the width decides
        { { 0, 0, 51, 101 }, { 34, 69, 85, 170 } },     // odd spare halved downwards
        { { 0, 0, 0, 0 }, { 60, 120, 60, 120 } },       // empty stays empty
    };
    for (const Case& c : cases) {
        Rect r;
        FitRectProportionally(&c.source, &bounds, &r);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.source.right << "x" << c.source.bottom << " gives " << r.left << ","
                                                << r.top << "," << r.right << "," << r.bottom;
    }
}

}
