// The developer's look at the visualizer's own models before the visualizer shows them:
// the teapot, the Klein bottle, the torus, the page, box and bag folded from a sample
// template and a bottle turned from a contour, drawn lit with a test label texture into a PNG. The command line reaches it
// ("lettrovane --render-model teapot FILE.png").
#pragma once

#include "opengl/models/ModelPreview.h"
#include "platform/core/MacTypes.h"

#include <string>
#include <vector>

// "teapot", "klein", "torus", "page", "box", "bag", "contour" (the document's contour
// source, or a sample bottle).
const std::vector<std::string>& VisualizerModelNames();
bool IsVisualizerModelName(const std::string& name);
// Draws the model into a frame; error "" when it is drawn.
ModelPreviewFrame RenderVisualizerModel(const std::string& name, int width, int height);
std::string WriteVisualizerModelPNG(const std::string& name, const std::string& pngPath);

// The sizes (inches) and construction of the sample box (kind 6) or bag (any other kind).
struct ConstructionDescription;
void GiveConstructionSampleSizes(UInt8 kind, ConstructionDescription* construction);

// Builds the contour patches of a sample bottle's profile (a neck, a curved shoulder, the
// body and a rounded foot); answers the segment count. The visualizer shows it for a
// bottle document that has no contour of its own.
std::int32_t BuildSampleBottleContour();
