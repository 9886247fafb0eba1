// Compositions: the small GL effects that make the visualizer's moving pictures (the
// backdrop's mixer of its two sources, the pass-through that mirrors a slot's picture, the
// rain drops, the clouds and the camera). Each has named, typed input ports with ranges,
// some outputs, and renders a frame for a time into a texture that every context of the
// program shares. A ".qtz" file is only a descriptor of ours naming one of these effects
// and its default inputs; no composition of anyone else's is read or run, so a ".qtz" the
// user chooses or drops is refused.
#pragma once

#include "platform/core/MacTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MediaSource;

enum class CompositionPortType { boolean, index, number, image };

struct CompositionPort {
    std::string name;
    CompositionPortType type = CompositionPortType::number;
    double minimum = 0, maximum = 1, defaultValue = 0;
};

// A picture fed to an image port: a texture of the shared context and a count that
// changes whenever its pixels do (an equal count is the same picture, nothing to redraw).
struct CompositionImage {
    std::uint32_t texture = 0;
    int width = 0, height = 0;
    std::uint64_t generation = 0;
};

class Composition {
public:
    ~Composition();
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;

    // The built-in effects by name, in a fixed order.
    static const std::vector<std::string>& builtInCompositionNames();
    // A built-in effect with its own defaults; null for any other name.
    static std::unique_ptr<Composition> compositionNamed(const std::string& name);
    // The descriptor at `path`: only one the program ships (in its bundle folder's
    // Compositions folder) that names a built-in effect; its defaults are clamped to the
    // ports' ranges. Null, with the reason on the log, for anything else.
    static std::unique_ptr<Composition> compositionWithFile(const std::string& path);
    // The shipped descriptor "<name>.qtz"; "" when the bundle has none.
    static std::string bundledCompositionPath(const std::string& name);
    // Whether the path lies in the shipped compositions' folder (a user's file does not).
    static bool isBundledCompositionPath(const std::string& path);

    const std::string& name() const { return m_name; }
    const std::vector<CompositionPort>& inputPorts() const;
    const std::vector<CompositionPort>& outputPorts() const;
    const CompositionPort* inputPort(const std::string& key) const;

    // A value for a boolean, index or number port, clamped to its range (an index is
    // rounded); false for an unknown key, an image port or a value that is not a number.
    bool setValueForInputKey(const std::string& key, double value);
    double valueForInputKey(const std::string& key) const;
    // A picture for an image port (texture 0 takes the picture away).
    bool setImageForInputKey(const std::string& key, const CompositionImage& image);
    // The value of an output port; false for an unknown key.
    bool valueForOutputKey(const std::string& key, double* value) const;

    // Whether a frame rendered now would differ from the last: never rendered, an input
    // changed since, an effect that moves with time, or a new picture of the camera.
    bool needsRender() const;
    // With a context current: renders the frame for `seconds` into the composition's
    // texture (made or remade at width × height); the caller's framebuffer, viewport and
    // program are as they were afterwards. False when GL could not do it.
    bool renderAtTime(double seconds, int width, int height);
    // The texture the last frame went into (0 before the first).
    std::uint32_t texture() const { return m_texture; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // How many frames were rendered (tests and the render loop count them).
    std::uint64_t framesRendered() const { return m_framesRendered; }
    // Frees the GL objects (the context they were made in current).
    void releaseGL();

    // The property list of the inputs' values (name → number), as the parameter panel
    // keeps them in the user defaults, and the values back from one (unknown keys and
    // values that are not numbers are passed over).
    std::string inputValuesAsPropertyList() const;
    void setInputValuesFromPropertyList(const std::string& xml);

    struct Effect;

private:
    explicit Composition(const Effect& effect);
    bool ensure_gl(int width, int height);
    void feed_camera();
    // The numbers of a property-list dictionary into the input ports it names.
    void apply_inputs(const void* dictionary);

    const Effect& m_effect;
    std::string m_name;
    std::vector<double> m_values;
    std::vector<CompositionImage> m_images;
    std::vector<double> m_outputs;
    bool m_changed = true;
    std::uint64_t m_framesRendered = 0;
    std::uint32_t m_texture = 0, m_framebuffer = 0, m_program = 0;
    bool m_programFailed = false;
    int m_width = 0, m_height = 0;
    // The camera effect's device and the texture its pictures go into.
    std::unique_ptr<MediaSource> m_camera;
    bool m_cameraTried = false, m_cameraFrameWaiting = false;
    std::uint32_t m_cameraTexture = 0;
    int m_cameraWidth = 0, m_cameraHeight = 0;
};

// The GLSL of every built-in effect (name, fragment text), for the shader checks.
struct CompositionShaderText {
    const char* name;
    const char* fragment;
};
const std::vector<CompositionShaderText>& CompositionShaderTexts();
const char* CompositionVertexShaderText();
