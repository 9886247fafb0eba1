#include "render/RenderedBounds.h"

void GetObjectRenderedBounds(ObjectRecHandle h, Rect* bounds, Boolean)
{
    *bounds = (h && *h) ? (*h)->totalImageRect : Rect {};
}
