/*
 * Converts slider positions to frame delays and play counts, and delays back to positions, with
 * straight-line bands that meet at their ends. The functions keep no state. A band's limits must
 * change in both delay functions together, or stored positions will read back differently.
 */
#include "export/FrameTiming.h"

#include <algorithm>

// Positions grow in steps of 1, 5, 50, 500 and 6000 hundredths: fine control over short
// frames, a few stops for long pauses.
SInt16 DurationFromSlider(SInt16 position)
{
    const SInt32 p = position;
    SInt32 delay;
    if (p <= 25)
        delay = p;
    else if (p <= 40)
        delay = 5 * p - 100;
    else if (p <= 60)
        delay = 50 * p - 1900;
    else if (p <= 70)
        delay = 500 * p - 28900;
    else
        delay = 6000 * p - 413900;
    return SInt16(std::min<SInt32>(delay, 30000));
}

// Position 50 gives 50 plays, 75 gives 175, 90 gives 1675 and 99 gives 10625; from 100 on the
// series loops endlessly.
SInt16 LoopCountFromSlider(SInt16 position)
{
    const SInt32 p = position;
    SInt32 count;
    if (p <= 50)
        count = p;
    else if (p <= 75)
        count = 5 * p - 200;
    else if (p <= 90)
        count = 100 * p - 7325;
    else if (p <= 99)
        count = 1000 * p - 88375;
    else
        count = kLoopForever;
    return SInt16(std::min<SInt32>(count, kLoopForever));
}

// Delays between two stops go down to the lower one: 350 gives 40 + 250 / 50 = 45, and so does
// 399.
SInt16 SliderFromDuration(SInt16 delay)
{
    const SInt32 d = delay;
    SInt32 position;
    if (d <= 25)
        position = d;
    else if (d <= 100)
        position = 25 + (d - 25) / 5;
    else if (d <= 1100)
        position = 40 + (d - 100) / 50;
    else if (d <= 6100)
        position = 60 + (d - 1100) / 500;
    else
        position = 70 + (d - 6100) / 6000;
    return SInt16(std::min<SInt32>(position, 74));
}
