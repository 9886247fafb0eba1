// The current distortion (wacky text) settings that the typesetting palette shows.
//
// LV_STANDIN("cocoa") FIXME: the least the distortion library loader needs; the typesetting palette shows and edits them.
#pragma once

#include "platform/core/MacTypes.h"

struct DistortionSettings {
    // 1 for none; item n + 1 is library distortion 'WaCk' 1000 + n.
    SInt16 menuItem = 1;
    SInt16 level = 0;
    SInt16 offset = 0;
    SInt16 frameCount = 1;
    SInt16 phase = 0;
};

extern DistortionSettings gDistortionSettings;

namespace lv {
void reset_distortion_settings();
}
