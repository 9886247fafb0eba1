// The developer's look at a packaging model before the visualizer shows them: the model
// drawn lit, turned a little, into an offscreen GL frame, and saved as a PNG. The command
// line reaches it ("lettrovane --render-model ENTRY FILE.png").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ModelPreviewFrame {
    int width = 0, height = 0;
    std::vector<std::uint32_t> words; // 0xAARRGGBB, top row first
    std::int32_t triangles = 0;
    std::string error; // "" when the frame holds the model
};

// Loads list entry `entry` (or the 3DS file at `path` when it is not empty) and draws it.
ModelPreviewFrame RenderModelPreview(std::int32_t entry, const std::string& path, int width, int height);
// Draws it and writes the PNG; "" on success, else why not.
std::string WriteModelPreviewPNG(std::int32_t entry, const std::string& path, const std::string& pngPath);

// Any scene drawn the same way: `draw` runs with the preview's context current, the camera
// fitted to the sphere (centre, radius), one light, depth test and back-face culling on; it
// answers "" or why it could not draw. The frame's triangle count is left to the caller.
struct PreviewScene {
    std::function<std::string()> draw;
    float centre[3] = { 0, 0, 0 };
    float radius = 1;
    bool cullBackFaces = true;
};
ModelPreviewFrame RenderScenePreview(const PreviewScene& scene, int width, int height);
// Writes a drawn frame as a PNG; "" on success, else why not.
std::string WritePreviewFramePNG(const ModelPreviewFrame& frame, const std::string& pngPath);
