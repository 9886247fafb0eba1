#include "views/AngleSnapping.h"

void SnapAngleToMultipleOf45(short* angle)
{
    static const struct {
        short low, result;
    } kWindows[] = { { -5, 0 }, { 40, 45 }, { 85, 90 }, { 130, 135 }, { 175, 180 }, { 220, 225 }, { 265, 270 },
        { 310, 315 }, { 355, 0 } };
    for (const auto& w : kWindows) {
        // On the 16-bit value: the distance above the window's low bound, taken unsigned.
        if (UInt16(UInt16(*angle) - UInt16(w.low)) <= 10) {
            *angle = w.result;
            return;
        }
    }
}
