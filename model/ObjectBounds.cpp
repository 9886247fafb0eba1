#include "model/ObjectBounds.h"

#include <algorithm>

void BoundsOfFourPoints(Rect* bounds, Point a, Point b, Point c, Point d)
{
    bounds->top = std::min({ a.v, b.v, c.v, d.v });
    bounds->left = std::min({ a.h, b.h, c.h, d.h });
    bounds->bottom = std::max({ a.v, b.v, c.v, d.v });
    bounds->right = std::max({ a.h, b.h, c.h, d.h });
}
