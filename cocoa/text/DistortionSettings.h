// The current letter-shape (distortion) settings: the shape's menu item, level and start
// index, and the shape's frame count and phase. Loading a text object's shape fills them
// (the distortion library loader, the typesetting palette); the palette's letter-shape
// sliders write them and the selected text's settings together.
#pragma once

#include "platform/core/MacTypes.h"

struct DistortionSettings {
    // 1 for none; item n + 1 is library distortion 'WaCk' 1000 + n.
    SInt16 menuItem = 1;
    SInt16 level = 0;  // the text's wackyLevelSetting
    SInt16 offset = 0; // the start index, the text's wackyOffsetSetting
    SInt16 frameCount = 1;
    SInt16 phase = 0;
};

extern DistortionSettings gDistortionSettings;

namespace lv {
void reset_distortion_settings();
}
