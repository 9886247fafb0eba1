// The floating font features window of the text engine's demonstrations: for the font of
// the "Font Menu" window's text, a check box for each feature that can be turned on and
// off, a set of radio buttons for each feature type of which one is chosen at a time,
// and a slider for each variation axis. Each control applies to the text at once, which
// is broken into lines again.
#pragma once

#include "platform/fonts/ATSUFontFeatures.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

#include <vector>

// At most this many feature types, and selectors of each, get controls.
constexpr ItemCount kDemoMaxFeatureTypes = 300;
constexpr ItemCount kDemoMaxFeatureSelectors = 300;

// What one control of the window sets.
struct DemoFeatureControl {
    ControlRef control;
    Boolean isAxis;                    // a variation slider, else a feature selector
    ATSUFontFeatureType type;          // the feature type (selectors)
    ATSUFontFeatureSelector selector;  // the selector (selectors)
    Boolean exclusive;                 // a radio button, else a check box (selectors)
    ATSUFontVariationAxis axis;        // the axis (sliders)
};

// Shows the features window over the front document window for the first run of the
// font menu window `fontWindow`, making the window the first time (floating, with close
// and collapse boxes) and filling it afresh for the run's font. None when `fontWindow`
// is not a font menu window or the window cannot be made.
WindowRef ShowDemoFontFeaturesWindow(WindowRef fontWindow);
// The features window; none before it is made or after it is closed.
WindowRef GetDemoFontFeaturesWindow();
// The window's controls in the order they were laid out.
const std::vector<DemoFeatureControl>& DemoFontFeatureControls();
// A control of the window was changed to its current value: its feature is set or
// cleared (a radio button clears its siblings) or its axis value set, and the text is
// broken again. False for any other control.
Boolean HandleDemoFontFeatureControl(ControlRef control);
// Disposes of the features window (the reset between tests does too).
void CloseDemoFontFeaturesWindow();
