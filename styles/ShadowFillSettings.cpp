#include "styles/ShadowFillSettings.h"

#include "styles/CurrentStyleSettings.h"

#include <algorithm>

void AdjustShadowFillSettings(SInt16 previousType)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    const SInt16 t = s.shadowFillType;
    if (previousType < 1 || previousType > 8)
        return;
    if (previousType <= 4) {
        // shadowInOut keeps the flat mode; only its encoding for the new family is set.
        if (t == 5)
            s.threeDKind = s.shadowInOut == 2 ? 2 : 3;
        else if (t >= 6 && t <= 8)
            s.threeDKind = s.shadowInOut == 2 ? 5 : 6;
        return;
    }
    if (t >= 1 && t <= 4)
        s.shadowInOut = std::clamp<SInt16>(s.shadowInOut, 1, 2);
    else if (t == 5 && s.threeDKind > 3)
        s.threeDKind = SInt16(s.threeDKind - 3);
    else if (t > 5 && s.threeDKind < 4)
        s.threeDKind = SInt16(s.threeDKind + 3);
    // A block or zoom shadow is made from the shadow fill's silhouette: without a fill, or
    // with the fill drawn as a stroke, the shadow is a plain one.
    if (s.parts[kPartShadowFill].partValue == 0)
        s.shadowFillType = 1;
    if (s.shadowFillIsStroke && s.shadowFillType >= 5)
        s.shadowFillType = 1;
}

SInt16 ShadowSubKind(SInt16 threeDKind)
{
    const SInt16 sub = SInt16(threeDKind > 3 ? threeDKind - 3 : threeDKind);
    return std::clamp<SInt16>(sub, 1, 3);
}
