#include "styles/ShadowFillSettings.h"

#include "styles/CurrentStyleSettings.h"

#include <algorithm>

void AdjustFillSettingsForType(SInt16 previousType)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    const SInt16 t = s.shadowFillType;
    if (t < 1 || t > 8)
        return;
    if (t <= 4) {
        // Back from a block or zoom type, the flat in/out mode takes its own range again.
        if (previousType >= 5 && previousType <= 8)
            s.shadowInOut = std::clamp<SInt16>(s.shadowInOut, 1, 2);
        return;
    }
    s.castShadow = 0;
    // The sub-kind as 1-3 whatever family it was stored in; a flat type's in/out mode
    // becomes the matching sub-kind.
    SInt16 sub = 0;
    if (previousType >= 1 && previousType <= 4)
        sub = s.shadowInOut == 2 ? 2 : 3;
    else if (s.threeDKind >= 1 && s.threeDKind <= 6)
        sub = SInt16(s.threeDKind > 3 ? s.threeDKind - 3 : s.threeDKind);
    else
        sub = std::clamp<SInt16>(s.shadowInOut, 1, 3);
    s.threeDKind = SInt16(t == 5 ? sub : sub + 3);
    s.shadowInOut = sub;
}
