#include "visualizer/records/VisualizerSettingsDefaults.h"

#include "model/WindowControlBlock.h"

#include <cstring>

RGBColor gVisualizerBackdropColor { 65535, 65535, 65535 };
RGBColor gVisualizerModelColor { 65535, 65535, 65535 };
RGBColor gVisualizerOrbModelColor { 65535, 65535, 65535 };

namespace {
constexpr RGBColor kWhite { 65535, 65535, 65535 };

// Label rectangles (H size, V size, H position, V position) of labels 1-6.
constexpr VisualizerLabelRect kDefaultLabelRects[6] = {
    { 40, 40, 50, 50 },
    { 30, 30, 70, 70 },
    { 30, 30, 70, 70 },
    { 20, 20, 90, 90 },
    { 20, 20, 90, 90 },
    { 30, 30, 70, 70 },
};
}

void SetDefaultVisualizerSettings(VisualizerSettings* s)
{
    std::memset(s, 0, sizeof(*s));
    s->modelSize = 50;
    s->colorBlend = 92;
    s->labelShininess = 12;
    s->modelOpacity = 92;
    s->surfaceOpacity = 95;
    s->zqDocLabelImageOpacity = 100;
    for (UInt8& opacity : s->labelImageOpacity)
        opacity = 100;
    s->orbSize = 25;
    s->orbLableReflection = 25;
    s->orbColorBlend = 92;
    s->orbImageOpacity = 92;
    s->orbOpacity = 92;
    s->floorReflectionStartOpacity = 70;
    s->floorReflectionDecayRate = 30;
    s->floorReflectionVerticalSeparation = 0;
    s->zqDocLabelImage = { 100, 100, 0, 0 };
    for (int i = 0; i < 6; ++i)
        s->labelImage[i] = kDefaultLabelRects[i];
    s->modelSpinRate = -0.55f;
    s->orbSpinRate = 0.25f;
    s->backdropBlendRatio = 0.1f;
    s->set_label1SizeBasis(2);
    s->set_label2SizeBasis(3);
    s->set_label3SizeBasis(4);
    s->set_label4SizeBasis(5);
    s->set_label5SizeBasis(7);
    s->set_label6SizeBasis(6);
    s->set_docLabelSizeBasis(0);
    s->set_zqDocLabelVisible(1);
    s->set_showModel(1);
    s->backdropColor = kWhite;
    s->modelSurfaceColor = kWhite;
    s->orbSurfaceColor = kWhite;
}

void InitDefaultVisualizerSettings(WindowControlBlock* block)
{
    if (!block)
        return;
    SetDefaultVisualizerSettings(&block->wDocumentWindow.wVisualizerSettings);
    gVisualizerBackdropColor = kWhite;
    gVisualizerModelColor = kWhite;
    gVisualizerOrbModelColor = kWhite;
}

void ValidateVisualizerZoom(VisualizerSettings* s)
{
    // The negated range test also catches a NaN.
    if (!(s->zoom >= 0.25f && s->zoom <= 5.0f))
        s->zoom = 1.0f;
}
