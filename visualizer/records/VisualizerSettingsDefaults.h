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

// Brings every field of a record read from a file into the range the controls and the
// renderers can take: the zoom as above; percentages to 0..100 (the floor gap to
// -100..100); label rectangles, rates, camera angles, positions and trackball rotations
// that are not finite back to their defaults, and finite ones into their ranges; model
// indices, radio rows, projection rows and size bases past their lists to 0; negative
// image keys to 0; the hue angle to 0..359. A damaged document never reaches the
// visualizer with a value it cannot show.
void ValidateVisualizerSettings(VisualizerSettings* settings);

// The largest model index, radio row, projection row and size basis the visualizer knows.
constexpr SInt16 kVisualizerMaxModelIndex = 11;
constexpr SInt16 kVisualizerMaxSubIndex = 21; // the egg, the last bundled contour
constexpr UInt8 kVisualizerMaxRadioRow = 7; // the orbiting model's surface has eight rows
constexpr UInt8 kVisualizerMaxProjectionRow = 3;
constexpr UInt8 kVisualizerMaxSizeBasis = 7;
