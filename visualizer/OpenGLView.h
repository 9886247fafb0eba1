// The visualizer's OpenGL view: a context of its own that draws the backdrop, the floor,
// the main exhibit and its mirrored floor reflection into a framebuffer of the view's
// size, and reads the frame back as 0xAARRGGBB words for the window to paint, for
// snapshots and for the package thumbnail. Nothing is made before the first frame.
#pragma once

#include "platform/core/MacTypes.h"
#include "visualizer/Exhibit.h"
#include "visualizer/ShaderExhibits.h"

#include <memory>

#include <cstdint>
#include <string>
#include <vector>

struct WindowControlBlock;
typedef struct AGLContextRec* AGLContext;

class OpenGLView {
public:
    OpenGLView();
    ~OpenGLView();
    OpenGLView(const OpenGLView&) = delete;
    OpenGLView& operator=(const OpenGLView&) = delete;

    // Draws one frame of width by height pixels; false without OpenGL (the frame is then
    // empty). The artwork texture is remade first when the document asks for it.
    bool renderFrame(int width, int height);
    // The view's own context (null until the first frame), for reading back what a
    // frame left in its textures.
    AGLContext context() const { return m_context; }
    // The last frame: width × height premultiplied words, top row first.
    const std::vector<std::uint32_t>& frameWords() const { return m_frame; }
    int frameWidth() const { return m_width; }
    int frameHeight() const { return m_height; }
    // The next frame remakes the artwork texture from the current document.
    void setDocTextureNeedsRemaking() { m_remakeDocTexture = true; }
    // The artwork texture's name (0 until the first frame made it).
    std::uint32_t docTexture() const { return m_docTexture; }

    // A frame without the backdrop (unless it is wanted in snapshots), cropped to what
    // was drawn, with the half-transparent reflections made more opaque; false when
    // nothing could be drawn.
    bool snapshotWords(int width, int height, std::vector<std::uint32_t>* words, int* outWidth, int* outHeight);
    // Writes the snapshot as a PNG with straight alpha through a temporary file; noErr or
    // the failing step's error.
    OSErr takeSnapshotToImageFile(const std::string& path, int width, int height);

    // The camera.
    float zoom = 1.0f;  // 0.25 .. 5
    float pitch = 15;   // degrees about x
    float angle = -30;  // degrees about y
    bool floorReflection = true;
    bool backdropInSnapshots = false;

    // The controls the media slots draw by (their backdrop blend, label rectangles); the
    // slots are drawn only when they are set.
    const VisualizerControls* mediaControls = nullptr;

    // The orbiting model: shown or not, its angle round the main model (degrees about y)
    // and its size.
    bool orbVisible = false;
    float angleOrb = 0;
    float orbScale = 0.25f;

    StandardRender* mainExhibit() { return &m_main; }
    // The next choice of a contour model loads its contour again, even the one shown.
    void forceNewModelOnNextSelection() { m_main.meshContourIndex = -1; }
    StandardRender* orbExhibit() { return &m_orb; }
    BackDrop* backDrop() { return &m_backDrop; }
    Podium* podium() { return &m_podium; }
    // Shows the index-th shader demonstration in place of the package; −1 (or any index
    // out of range) shows the package again.
    void setDemonstration(int index);
    int demonstration() const { return m_demonstrationIndex; }
    ShaderDemonstration* demonstrationExhibit() { return m_demonstration.get(); }
    // Frees every GL object and the context (the program's end, a reset).
    void releaseGL();

private:
    bool ensure_context(int width, int height);
    void draw_scene(bool withBackdrop);
    void draw_model_and_reflection(bool withFloor);
    void draw_models(float scale, float fade);

    AGLContext m_context = nullptr;
    std::vector<std::uint32_t> m_frame;
    int m_width = 0, m_height = 0;
    std::uint32_t m_docTexture = 0;
    bool m_remakeDocTexture = true;
    StandardRender m_main;
    StandardRender m_orb;
    BackDrop m_backDrop;
    Podium m_podium;
    std::unique_ptr<ShaderDemonstration> m_demonstration;
    int m_demonstrationIndex = -1;
};

// The alpha a snapshot gives a pixel the frame drew with alpha a: a + ⌊(255 − a) / 2⌋ for
// a > 0, 0 for 0 (the floor reflection's faint pixels become visible over any page).
UInt8 SnapshotAlpha(UInt8 a);
// Premultiplied frame words to premultiplied snapshot words with SnapshotAlpha's alpha,
// the straight colour kept.
void ApplySnapshotAlpha(std::uint32_t* words, std::size_t count);
// The smallest rectangle (left, top, right, bottom; half-open) holding every pixel with
// alpha; all zero when there is none.
void OpaqueBounds(const std::uint32_t* words, int width, int height, int bounds[4]);
