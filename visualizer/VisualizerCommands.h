// The visualizer's commands, as its Commands menu lists them: spinning, wireframe, the
// surface presets, snapshots with or without the backdrop, the label artwork export and
// the orbit set-up. What each does to the controls is here, apart from the window; the
// window runs the ones that need it (dialogs, drawing) itself.
#pragma once

#include "visualizer/VisualizerControls.h"

enum class VisualizerCommand {
    spinRight,
    spinLeft,
    stationary,
    wireframe,
    factoryDefaults,
    clearGlass,
    glossyMetal,
    plastic,
    snapshot,
    snapshotWithoutBackground,
    snapshotWithBackground,
    exportLabelImages,
    compositionParameters, // the panel of the compositions' parameters
    orbit,
    package, // the package back in the view in place of a demonstration
    shaderDemonstration, // one of the shader demonstrations in place of the package
    separator,
};

struct VisualizerCommandItem {
    const char* title;
    VisualizerCommand command;
    int demonstration = -1; // which demonstration a shaderDemonstration item shows
};
// The menu's items in order (separators included).
const VisualizerCommandItem* VisualizerCommandItems(int* count);

// Whether the menu shows the command checked.
bool VisualizerCommandChecked(const VisualizerControls& controls, VisualizerCommand command);

// Spin right (+1) or left (−1): stops when already spinning that way, else spins that
// way at the menu's speed.
constexpr float kVisualizerMenuSpinSpeed = 1.0f;
void ToggleVisualizerSpin(VisualizerControls* controls, int direction);
void SetVisualizerStationary(VisualizerControls* controls);
void ToggleVisualizerWireframe(VisualizerControls* controls);
// The four surface presets (model opacity, surface opacity, mix, reflection); false for
// any other command.
bool ApplyVisualizerSurfacePreset(VisualizerControls* controls, VisualizerCommand preset);

// The orbit set-up: entering remembers the structure, orbiting size and label 1 picture
// row and shows the orbiting model with its label spinning round the main one; leaving
// puts the remembered values (and the model shown before) back. Entering twice keeps the first entry's values.
struct VisualizerOrbitMemory {
    bool inOrbit = false;
    bool structureShown = false;
    int orbScale = 25;
    int label1ImageRow = 0;
    SInt16 modelIndex = 0, modelSubIndex = 0; // the model shown before, back after
};
VisualizerOrbitMemory& VisualizerOrbitState();
// The orbiting model's index while in orbit.
constexpr SInt16 kVisualizerOrbitModel = 4;
void SetupVisualizerForOrbit(VisualizerControls* controls, bool forOrbit);
