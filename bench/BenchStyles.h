// The styled look the benchmarks give their objects: a blend fill, an outline and a drop
// shadow, with every part fully opaque.
#pragma once

#include "model/DrawObjects.h"
#include "model/ObjectAccess.h"
#include "styles/StyleRecord.h"

namespace lv::bench {

inline void set_slot(StyleRecord& s, int slot, RGBColor rgb)
{
    ColorInfo& info = s.slotColorInfo(slot);
    info.bits = 0;
    info.set_isSpecColor(1);
    info.set_colorSpecType(1);
    info.set_tint(100);
    s.slotColorSpec(slot).rgbColor = rgb;
}

// Blend fill, an outline of `outline` points, a drop shadow at `distance` blurred by `fuzz`.
inline StyleRecord& apply_blend_style(ObjectRecHandle h, SInt16 outline, SInt16 fuzz, float distance)
{
    StyleRecord& s = lv::styled_prefix(h)->style;
    s.styleVersion = kCurrentStyleVersion;
    SInt16* selectors = &s.mainFill;
    SInt16* thickness = &s.mainFillThickness;
    for (int p = 0; p < 6; ++p) {
        selectors[p] = 0;
        thickness[p] = 0;
    }
    selectors[0] = 1;
    selectors[1] = 1;
    selectors[3] = 1;
    thickness[1] = outline;
    set_slot(s, 0, { 0xE000, 0x2000, 0x2000 });
    set_slot(s, 1, { 0xF000, 0xC000, 0x3000 });
    set_slot(s, 2, { 0x1000, 0x2000, 0x7000 });
    set_slot(s, 6, { 0x5000, 0x5000, 0x5000 });
    s.set_mainFillType(2);
    s.mainFillDirection = 180;
    s.set_ShadowFillType(1);
    s.ShadowFillFuzziness = fuzz;
    s.shadowOffsetAngle = 135;
    s.shadowOffsetDistance = distance;
    s.set_shadowOnOffSwitch(1);
    for (OpacityInfo* o = &s.mainFillOpacityInfo; o <= &s.shadowPinStripeOpacityInfo; ++o) {
        *o = {};
        o->set_startValue(100);
        o->set_endValue(100);
    }
    return s;
}

}
