// The shader demonstrations: exhibits that each pair one GLSL program of ours with a
// fixed object (the teapot, a sphere or a flat quad), fixed textures and fixed uniform
// values, some of them animated frame by frame. The visualizer's Commands menu puts one in
// the view in place of the package. As every exhibit, one does no GL work before its
// first frame.
#pragma once

#include "visualizer/Exhibit.h"

#include <memory>
#include <string>
#include <vector>

class ShaderDemonstration : public Exhibit {
public:
    // The name shown to the user (the class name; "Wood Shader" for WoodShader).
    virtual const char* name() const { return className(); }
    // The name of the class, after which its program and description are named.
    virtual const char* className() const = 0;
    // The description file beside the program's shaders: "<class>.rtf" in `directory`.
    std::string descriptionFilename(const std::string& directory) const;
    // How far below its centre the object reaches: where the floor meets it (the teapot
    // stands on its base 0.375 down; the globes and quads reach half a unit).
    virtual float bottom() const { return -0.375f; }
    void releaseGL() override;

protected:
    void initLazy() override;
    void draw(const ExhibitPass& pass) override;
    // The demonstration's textures, made after the program was built.
    virtual void makeTextures() { }
    // The uniforms set once, with the program current.
    virtual void setInitialUniforms() { }
    // The per-frame steps with the program current (or none when the build failed) and
    // the drawing of the object.
    virtual void drawFrame() = 0;
    // What the log says when the program did not build.
    virtual std::string failureText() const { return std::string("Failed to load ") + className(); }

    // A texture made by this exhibit, freed with it.
    std::uint32_t newTexture();
    // The 64³ noise texture, bound to GL_TEXTURE_3D.
    std::uint32_t makeNoiseTexture();
    // The picture the exhibit shows, named as the bundle names it; rows reversed when
    // flipped. Pictures we do not ship are drawn by the program (see the .cpp).
    std::uint32_t makeImageTexture(const char* picture, bool flipped);
    void setUniform(const char* uniformName, float a);
    void setUniform(const char* uniformName, float a, float b);
    void setUniform(const char* uniformName, float a, float b, float c);
    void setUniformInt(const char* uniformName, int a);
    void setUniform1(const char* uniformName, const _Parameter& p);
    void setUniform3(const char* uniformName, const _Parameter& p);
    void bindTexture(int unit, std::uint32_t texture, bool volume = false);
    // The teapot at the size every demonstration shows it, filled.
    static void drawTeapot(int grid);

private:
    std::vector<std::uint32_t> m_textures;
};

class Bumpmap : public ShaderDemonstration {
public:
    const char* className() const override { return "Bumpmap"; }
    float bottom() const override { return -0.5f; }
    std::uint32_t bumpmap_texture = 0;

protected:
    void initLazy() override;
    void makeTextures() override;
    void setInitialUniforms() override;
    void drawFrame() override;
};

class Cloud1 : public ShaderDemonstration {
public:
    const char* className() const override { return "Cloud1"; }
    std::uint32_t noise_texture = 0;

protected:
    void makeTextures() override { noise_texture = makeNoiseTexture(); }
    void setInitialUniforms() override;
    void drawFrame() override;
};

class Cloud2 : public ShaderDemonstration {
public:
    Cloud2();
    const char* className() const override { return "Cloud2"; }
    _Parameter scale;
    std::uint32_t noise_texture = 0;

protected:
    void makeTextures() override { noise_texture = makeNoiseTexture(); }
    void setInitialUniforms() override;
    void drawFrame() override;
};

class Earth : public ShaderDemonstration {
public:
    const char* className() const override { return "Earth"; }
    float bottom() const override { return -0.5f; }
    std::uint32_t day_texture = 0, night_texture = 0, clouds_texture = 0, zqx_texture = 0;

protected:
    void makeTextures() override;
    void setInitialUniforms() override;
    void drawFrame() override;
};

class EnvMap : public ShaderDemonstration {
public:
    const char* className() const override { return "EnvMap"; }
    std::uint32_t reflection_texture = 0;
    std::uint32_t zqx2_texture = 0; // never made

protected:
    void makeTextures() override { reflection_texture = makeImageTexture("House", true); }
    void setInitialUniforms() override;
    void drawFrame() override;
};

class Eroded : public ShaderDemonstration {
public:
    Eroded();
    const char* className() const override { return "Eroded"; }
    _Parameter offset;
    std::uint32_t noise_texture = 0;

protected:
    void makeTextures() override { noise_texture = makeNoiseTexture(); }
    void setInitialUniforms() override;
    void drawFrame() override;
};

class Fire : public ShaderDemonstration {
public:
    const char* className() const override { return "Fire"; }
    std::uint32_t noise_texture = 0;

protected:
    void makeTextures() override { noise_texture = makeNoiseTexture(); }
    void setInitialUniforms() override;
    void drawFrame() override;
};

class Gooch : public ShaderDemonstration {
public:
    Gooch();
    const char* className() const override { return "Gooch"; }
    // One frame of the colour cycle: true when the colours are to be sent.
    bool advanceColorCycle();
    std::int32_t cur_color = 0;
    std::int32_t color_cycle_pause = 250;
    float warm[3] {}, cool[3] {};

protected:
    void setInitialUniforms() override;
    void drawFrame() override;
};

class Granite : public ShaderDemonstration {
public:
    const char* className() const override { return "Granite"; }
    std::uint32_t noise_texture = 0;

protected:
    void makeTextures() override { noise_texture = makeNoiseTexture(); }
    void setInitialUniforms() override;
    void drawFrame() override;
};

class VertexNoise : public ShaderDemonstration {
public:
    VertexNoise();
    const char* className() const override { return "VertexNoise"; }
    _Parameter offset;

protected:
    void setInitialUniforms() override;
    void drawFrame() override;
};

class Wood1 : public ShaderDemonstration {
public:
    const char* className() const override { return "Wood1"; }

protected:
    void setInitialUniforms() override;
    void drawFrame() override { drawTeapot(16); }
};

class Wood2 : public ShaderDemonstration {
public:
    const char* className() const override { return "Wood2"; }
    std::uint32_t noise_texture = 0;

protected:
    void makeTextures() override { noise_texture = makeNoiseTexture(); }
    void setInitialUniforms() override;
    void drawFrame() override;
};

class WoodShader : public ShaderDemonstration {
public:
    WoodShader();
    const char* name() const override { return "Wood Shader"; }
    const char* className() const override { return "WoodShader"; }
    _Parameter graininess, period;
    std::uint32_t noise_texture = 0;

protected:
    void makeTextures() override { noise_texture = makeNoiseTexture(); }
    void setInitialUniforms() override;
    void drawFrame() override;
    std::string failureText() const override { return "Failed to load wood shader"; }
};

class EmulateFFVS : public ShaderDemonstration {
public:
    const char* className() const override { return "EmulateFFVS"; }
    float bottom() const override { return -0.5f; }

protected:
    void setInitialUniforms() override;
    void drawFrame() override;
};

class EmulateFFFS : public EmulateFFVS {
public:
    const char* className() const override { return "EmulateFFFS"; }
};

class EarthOrbit : public ShaderDemonstration {
public:
    EarthOrbit() { modelIndex = 4; }
    const char* className() const override { return "EarthOrbit"; }
    float bottom() const override { return -0.5f; }
    std::uint32_t day_texture = 0, night_texture = 0, clouds_texture = 0;

protected:
    void makeTextures() override;
    void setInitialUniforms() override;
    void drawFrame() override;
};

// The demonstrations in the order the Commands menu lists them.
int ShaderDemonstrationCount();
// The index-th one, new; null outside 0 … count − 1.
std::unique_ptr<ShaderDemonstration> MakeShaderDemonstration(int index);
// Its name as the menu shows it.
const char* ShaderDemonstrationName(int index);
