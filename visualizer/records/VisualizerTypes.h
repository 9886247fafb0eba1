// What earlier folders may use of visualizer/ from the engine and the document files: the
// field table and the defaults of the settings record the document stores, and the
// geometry of the fold-up templates (visualizer/records/, built into the engine library).
#pragma once

#include "visualizer/records/FoldUpTemplateGeometry.h"
#include "visualizer/records/VisualizerSettingsDefaults.h"
#include "visualizer/records/VisualizerSettingsLayout.h"
