// The visualizer's controls as plain values: what its sliders, check boxes, radio rows and
// colour wells hold, apart from any toolkit. The load and save between a document's
// settings record and the controls, and the arithmetic of the sliders (label rectangles,
// zoom), live here so that the window's widgets are a thin binding over them.
#pragma once

#include "model/VisualizerSettings.h"

#include <array>

// A label's four sliders, each 0..100 (percent of the label area).
struct VisualizerLabelSliders {
    float hSize = 100, vSize = 100, hPosition = 0, vPosition = 0;
};

// The rectangle a renderer uses for a label, in fractions of the label area.
struct VisualizerLabelFractions {
    float hLow = 0, vLow = 0, hHigh = 1, vHigh = 1;
};

// Sliders to rectangle: the size is the share of the area, the position the share of the
// free space that lies before the rectangle.
VisualizerLabelFractions LabelFractionsFromSliders(const VisualizerLabelSliders& sliders);
// Rectangle to sliders. A rectangle that fills its whole width (or height) leaves no free
// space to place it in: its position reads 0 instead of a division by zero.
VisualizerLabelSliders LabelSlidersFromFractions(const VisualizerLabelFractions& rect);

// The zoom slider runs the other way round from the camera's zoom: zoom = (5 - v) + 0.25.
float ZoomFromZoomSlider(float slider);
float ZoomSliderFromZoom(float zoom);

struct VisualizerControls {
    SInt16 modelIndex = 0, modelSubIndex = 0;
    SInt16 orbIndex = 0, orbSubIndex = 0;
    float zoomSlider = 4.25f;
    float pitch = 0, angle = 0, angleOrb = 0;
    float modelHPosition = 0, modelVPosition = 0;
    bool modelVisible = true, modelInvisibleStructure = false, wireFrame = false;
    bool docLabelVisible = true, docLabelMirror = false;
    VisualizerLabelSliders docLabel;
    int docLabelOpacity = 100, docLabelSizeBasis = 0;
    std::array<bool, 6> labelVisible {};
    std::array<VisualizerLabelSliders, 6> labels {};
    std::array<int, 6> labelOpacity {};
    std::array<int, 6> labelSizeBasis {};
    std::array<int, 6> labelImageRow {};
    int modelScale = 50, mixRatio = 92, reflection = 12, modelOpacity = 92, surfaceOpacity = 95;
    bool spinModel = false, spinOrb = false, orbVisible = false, orbLabelVisible = false;
    float spinSpeed = -0.55f, orbSpinSpeed = 0.25f;
    int orbScale = 25, orbReflection = 25, orbMixRatio = 92, orbLabelOpacity = 92, orbOpacity = 92;
    bool reflectionVisible = false;
    int reflectionImageRow = 0, orbitImageRow = 0;
    int floorGap = 0, floorStartOpacity = 70, floorDecay = 30;
    int backdropARow = 0, backdropBRow = 0, projectionA = 0, projectionB = 0;
    float backdropAZoom = 0, backdropBZoom = 0, backdropBlend = 0.1f;
    int backdropHue = 0;
    bool backdropInSnapshots = false;
    // The backdrop's own colour rather than its two sources.
    bool backdropUsesBaseColor = true;
    // The orbiting model's surface shows its source rather than the document's artwork.
    bool orbUsesMedia = false;
    // Each source's mirror and freeze check boxes: backdrops A and B, the reflection, the
    // orb's surface, labels 1 to 6.
    bool backdropAMirror = false, backdropAFreeze = false, backdropBMirror = false, backdropBFreeze = false;
    bool reflectionMirror = false, reflectionFreeze = false, orbMirror = false, orbFreeze = false;
    std::array<bool, 6> labelMirror {}, labelFreeze {};
    float trackBallA[3] {}, trackBallB[3] {};
    RGBColor backdropColor { 65535, 65535, 65535 };
    RGBColor modelColor { 65535, 65535, 65535 };
    RGBColor orbColor { 65535, 65535, 65535 };
    // The label (0..5) the panel's label row shows and edits; not stored.
    int editedLabel = 0;
};

// The load: a validated copy of the record becomes the controls (the record itself is not
// changed), so whatever the file held, every control gets a finite value in its range. A
// record the visualizer never wrote (zoom 0 and all three colours black) loads as the
// defaults, keeping its model.
void LoadVisualizerControls(const VisualizerSettings& settings, VisualizerControls* controls);
// The save: the controls written into the record; fields the controls do not hold (the
// ten image keys, spare bytes, flags the load never restores) keep their values.
void StoreVisualizerControls(const VisualizerControls& controls, VisualizerSettings* settings);
// Every float of the controls is finite and every slider within its range.
bool VisualizerControlsInRange(const VisualizerControls& controls);

// The controls of the visualizer's panel, each an integer-valued widget.
enum class VisualizerControl {
    zoom,              // 25..500: the zoom slider × 100
    spinModel,         // 0 or 1
    floorReflection,   // 0 or 1: the floor reflection shown
    docLabelHSize,     // 0..100
    docLabelHPosition, // 0..100
    docLabelVSize,     // 0..100
    docLabelVPosition, // 0..100
    backdropHue,       // 0..359 degrees
    mixRatio,          // 0..100
    modelRow,          // 1..VisualizerModelRowCount(): the model list's row
    // The label row: which label it edits and that label's controls.
    labelEdited,       // 1..6
    labelImageRow,     // 1..7: the picture row + 1 (a popup's item)
    labelVisible,      // 0 or 1
    labelOpacity,      // 0..100
    labelHSize,        // 0..100
    labelHPosition,    // 0..100
    labelVSize,        // 0..100
    labelVPosition,    // 0..100
    labelPlace,        // 1..9: the size-basis popup's item + 1
    labelMirror,       // 0 or 1: the edited label's source shown mirrored
    labelFreeze,       // 0 or 1: its movie or camera held on one picture
    docLabelMirror,    // 0 or 1: kept with the document; its artwork has no mirror
    // The surroundings: each list's row + 1 (a popup's item), and the check boxes.
    backdropARow,        // 1..7
    backdropBRow,        // 1..7
    backdropBaseColor,   // 0 or 1
    backdropInSnapshots, // 0 or 1
    backdropAMirror,
    backdropAFreeze,
    backdropBMirror,
    backdropBFreeze,
    reflectionRow,     // 1..7
    reflectionVisible, // 0 or 1: the reflection's eye (model opacity and reflection follow)
    reflectionMirror,
    reflectionFreeze,
    orbSurfaceRow,   // 1..8
    orbSurfaceMedia, // 0 or 1
    orbMirror,
    orbFreeze,
    // The orbiting model's own switches and sliders.
    orbShown,        // 0 or 1
    orbSpin,         // 0 or 1
    orbLabel,        // 0 or 1
    orbSpinSpeed,    // −300..300: the speed × 100
    orbSize,         // 0..100
    orbLabelOpacity, // 0..100
    orbOpacity,      // 0..100
    orbMix,          // 0..100
    orbReflection,   // 0..100
    // How each backdrop source is laid behind the model: its projection kind's row + 1.
    backdropAProjection, // 1..3
    backdropBProjection, // 1..3
};
// A backdrop's projection kinds: flat, a cylindrical panorama (turned about the vertical
// axis only) and a latitude-longitude panorama.
constexpr int kVisualizerProjectionKindCount = 3;
// The turn a backdrop's trackball takes when its source becomes a cylindrical panorama
// (kind 1): about the vertical axis alone; other kinds keep the turn they had. True when
// it changed the angles.
bool SetBackdropRotationForProjectionIndex(int projection, float angles[3]);
// A trackball drag of a backdrop: the ball's new orientation as the backdrop's angles
// (each within a half turn either way); a cylindrical panorama takes only the heading of
// the ball's forward axis about the vertical one, keeping its other two angles.
class TrackBall;
void TakeBackdropRotationFromBall(int projection, const TrackBall& ball, float angles[3]);

// The orbiting model's reset: its opacity and its label's at half.
void ResetVisualizerOrbControls(VisualizerControls* controls);
// A popup control's item titles (1-based); "" past its last item.
const char* VisualizerControlItemTitle(VisualizerControl control, int item);
struct VisualizerControlRange {
    int minimum, maximum;
};
VisualizerControlRange VisualizerControlRangeOf(VisualizerControl control);
// The widget's value of a control as the controls hold it.
int VisualizerControlValue(const VisualizerControls& controls, VisualizerControl control);
// A widget's action: its value (clamped to its range) into the controls. A document
// label slider puts the label's size basis back to 0, the sliders' own.
void ApplyVisualizerControl(VisualizerControls* controls, VisualizerControl control, int value);

// The model list's rows (1-based, as the model slider counts them): every model (index,
// sub-index) the toolbar's model popups choose, in their order, titled as their items.
int VisualizerModelRowCount();
const char* VisualizerModelRowTitle(int row);
SInt16 VisualizerModelOfRow(int row);
SInt16 VisualizerSubIndexOfRow(int row);
// The row of a model and sub-index; a sub-index no row shows gives the model's first row,
// a model no row shows the first row.
int VisualizerRowOfModel(SInt16 model, SInt16 subIndex = 0);
