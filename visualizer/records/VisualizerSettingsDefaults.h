// Default visualizer settings of new documents and of files too old to hold them.
#pragma once

#include "platform/core/MacTypes.h"
#include "model/VisualizerSettings.h"

struct WindowControlBlock;

// The colours of the backdrop, the main model and the orbiting model; the load writes
// them, the save reads them.
extern RGBColor gVisualizerBackdropColor;
extern RGBColor gVisualizerModelColor;
extern RGBColor gVisualizerOrbModelColor;

// Clears the record and stores the defaults in it (the colour globals are left alone).
void SetDefaultVisualizerSettings(VisualizerSettings* settings);

// Null block: nothing. Otherwise the block's wVisualizerSettings get the defaults and the
// three colour globals become white.
void InitDefaultVisualizerSettings(WindowControlBlock* block);

// A zoom below 0.25 or above 5.0, or not a number, becomes 1.0.
void ValidateVisualizerZoom(VisualizerSettings* settings);
