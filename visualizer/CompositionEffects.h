// The table of the built-in composition effects: each one's ports, its fragment shader,
// and whether it moves with time or shows the camera.
#pragma once

#include "visualizer/Composition.h"

struct Composition::Effect {
    const char* name;
    std::vector<CompositionPort> inputs;
    std::vector<CompositionPort> outputs;
    const char* fragment;
    bool animated;
    bool camera;
};

const std::vector<Composition::Effect>& CompositionEffectTable();
