#include "styles/StyleSettingsRules.h"

#include <algorithm>

void MakeSpikeCountEven()
{
    UInt8& n = gCurrentStyle.numOfSpikes;
    if (gCurrentStyle.spikeWackyPercent == 0 || n % 2 == 0)
        return;
    n = n < 100 ? UInt8(n + 1) : UInt8(n - 1);
}

void ClampShapeCounts()
{
    gCurrentStyle.numOfSpikes = std::clamp<UInt8>(gCurrentStyle.numOfSpikes, 3, 100);
    gCurrentStyle.spikePerCent = std::clamp<UInt8>(gCurrentStyle.spikePerCent, 1, 99);
    gCurrentStyle.numOfSides = std::clamp<UInt8>(gCurrentStyle.numOfSides, 3, 18);
}

void ClampSpikeCount()
{
    gCurrentStyle.numOfSpikes = std::clamp<UInt8>(gCurrentStyle.numOfSpikes, 3, 100);
    MakeSpikeCountEven();
    gCurrentStyle.spikePerCent = std::clamp<UInt8>(gCurrentStyle.spikePerCent, 1, 99);
    gCurrentStyle.numOfSides = std::clamp<UInt8>(gCurrentStyle.numOfSides, 3, 18);
}

void ClampPercent1To99(SInt16* out, SInt32 value)
{
    *out = SInt16(std::clamp<SInt32>(value, 1, 99));
}
