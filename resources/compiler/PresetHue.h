// The hue of a fill-library preset: each preset has its own place around the colour wheel
// (47 degrees on from the one before), as full-strength red, green and blue in 0..1. The
// library compiler paints the presets' animation frames in it and the presets' object
// lists colour their states from it.
#pragma once

#include <cmath>

namespace lv {
struct PresetHue {
    double red = 0, green = 0, blue = 0;
};

inline PresetHue preset_hue(int item)
{
    const double hue = (item * 47 % 360) / 60.0;
    const double x = 1 - std::abs(std::fmod(hue, 2) - 1);
    switch (int(hue)) {
    case 0: return { 1, x, 0 };
    case 1: return { x, 1, 0 };
    case 2: return { 0, 1, x };
    case 3: return { 0, x, 1 };
    case 4: return { x, 0, 1 };
    default: return { 1, 0, x };
    }
}
}
