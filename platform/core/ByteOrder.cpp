/*
 * Reverses the bytes of each value in a run, leaving single-byte values alone.
 */
#include "platform/core/ByteOrder.h"

#include <algorithm>

void lv::swap_in_place(void* p, int width, int count)
{
    auto* b = static_cast<unsigned char*>(p);
    if (width <= 1)
        return;
    for (int i = 0; i < count; ++i, b += width)
        std::reverse(b, b + width);
}
