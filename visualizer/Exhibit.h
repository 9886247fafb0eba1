// What the visualizer's view draws in its scene: the exhibits. An exhibit owns one GLSL
// program, the scene values the controls set (model choice, opacities, the document label
// rectangle, floor reflection) and the drawing of its model. Making one does no GL work:
// the first renderFrame, with the view's context current, builds its program.
#pragma once

#include "platform/core/MacTypes.h"
#include "visualizer/VisualizerControls.h"

#include <array>
#include <cstdint>

// An animated shader value: four components, each bouncing between min and max by delta.
struct _Parameter {
    float current[4] {};
    float min[4] {};
    float max[4] {};
    float delta[4] {};
};
// One step of every component; one with min = max = delta = 0 stays 0.
void AnimateParameter(_Parameter* parameter);

// What one pass of the view gives an exhibit.
struct ExhibitPass {
    std::uint32_t docTexture = 0; // the artwork texture; 0 when there is none yet
    float fade = 1;               // 1 for the model, the reflection's opacity for the mirrored pass
};

class Exhibit {
public:
    virtual ~Exhibit() = default;
    Exhibit() = default;
    Exhibit(const Exhibit&) = delete;
    Exhibit& operator=(const Exhibit&) = delete;

    // Draws the exhibit; builds its GL objects first on the first call.
    void renderFrame(const ExhibitPass& pass);
    // Frees the GL objects (the context they were made in current); the next renderFrame
    // makes them again.
    virtual void releaseGL();
    // Builds the program from the two texts (a null text leaves that stage out): 0 when
    // it linked, else 1 with program_object 0, so that fixed-function drawing serves.
    int loadShaders(const char* vertex, const char* fragment);
    // Model index and sub-index as the model controls choose them.
    void setSelectedModel(int model, int subIndex);
    // Draws the current model with the current GL state and program (model index per
    // the controls; the geometry each index shows is renderCurModel's).
    void renderCurModel() const;

    bool initialised = false;
    std::uint32_t program_object = 0;
    float mixRatio = 0.1f;
    float transparencyFactor = 0.12f;
    float surfaceOpacity = 0.95f;
    float modelOpacity = 0.92f;
    float modelScale = 0.5f;
    float modelHPosition = 0, modelVPosition = 0;
    float floorReflectionGap = 0;
    float floorReflectionStartOpacity = 70;
    float floorReflectionDecay = 30;
    int modelIndex = 0;
    int meshContourIndex = 0;
    bool flipTextures = false;
    bool modelVisible = true;
    bool docLabelVisible = true;
    float docLabelOpacity = 1;
    VisualizerLabelFractions docLabel;
    float shininess = 0.12f;
    RGBColor modelColor { 65535, 65535, 65535 };
    bool wireFrame = false;
    // Labels 1 to 6: where each sits (fractions of the label area) and how strongly it
    // shows; a label without a picture or switched off shows with opacity 0.
    std::array<VisualizerLabelFractions, 6> labelRects {};
    std::array<float, 6> labelOpacity {};
    // The picture the model reflects (a latitude-longitude view of its surroundings; 0
    // none), mixed in by the reflection control (shininess).
    std::uint32_t reflectionTexture = 0;

protected:
    virtual void initLazy() = 0;
    virtual void draw(const ExhibitPass& pass) = 0;
};

// The complete-model renderer: the chosen model with the document's artwork and the
// label pictures on it.
class StandardRender : public Exhibit {
public:
    void releaseGL() override;

protected:
    void initLazy() override;
    void draw(const ExhibitPass& pass) override;

private:
    // The label pictures' textures, each remade when its picture changes.
    std::array<std::uint32_t, 6> m_labelTextures {};
    std::array<std::uint32_t, 6> m_labelGenerations {};
    void update_label_textures();
};

// The backdrop behind everything: a gradient of the backdrop colour.
class BackDrop : public Exhibit {
public:
    RGBColor baseColor { 65535, 65535, 65535 };
    float hueAngle = 0;

protected:
    void initLazy() override;
    void draw(const ExhibitPass& pass) override;
};

// The floor the model stands on, which its mirrored reflection shows through.
class Podium : public Exhibit {
public:
    float floorY = -0.75f;

protected:
    void initLazy() override { }
    void draw(const ExhibitPass& pass) override;
};

// The height of the current model's lowest point below its centre, in the units the
// exhibits draw in (before modelScale): where the floor and its reflection meet it.
float ExhibitModelBottom(int modelIndex);
// A sphere about the z axis (texture s once round, t from the south pole), as the
// demonstrations' globes are drawn.
void DrawExhibitSphere(float radius, int slices, int stacks);
