/*
 * Converts a vector to a Fixed angle through double-precision atan2.
 */
#include "foundation/geometry/FixedAngles.h"

#include <cmath>

Fixed FixATan2(long x, long y)
{
    if (x == 0 && y == 0)
        return 0;
    return Fixed(std::lround(std::atan2(double(y), double(x)) * 65536.0));
}
