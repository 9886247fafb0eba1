/*
 * Draws the visualizer's scene through an offscreen AGL context into m_frame and turns such a
 * frame into a cropped snapshot or a PNG. renderFrame and snapshotWords both remember the caller's
 * context, let ensure_context size the pixels and make ours current, run draw_scene and put the
 * caller's context back. draw_scene lays down the backdrop, sets the camera and hands over to
 * draw_model_and_reflection, which runs draw_models mirrored and then upright. Both entry points
 * write the same m_frame, so a snapshot replaces the last frame. The artwork is loaded in
 * renderFrame, and a snapshot uses it as that left it.
 */
#include "visualizer/OpenGLView.h"

#include "platform/files/SafeWrite.h"
#include "platform/gl/GLSL.h"
#include "platform/quartz/FastPng.h"
#include "visualizer/ArtworkTexture.h"
#include "visualizer/MediaAssignment.h"

#include <algorithm>
#include <cmath>

UInt8 SnapshotAlpha(UInt8 a) { return a == 0 ? 0 : UInt8(a + (255 - a) / 2); }

void ApplySnapshotAlpha(std::uint32_t* words, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t w = words[i], a = w >> 24;
        // Alpha 0 would divide by zero below, and 255 maps to itself.
        if (a == 0 || a == 255)
            continue;
        const std::uint32_t b = SnapshotAlpha(UInt8(a));
        // The colour is divided by the old alpha and multiplied by the new: alpha 100 with red 50
        // gives straight 128, then alpha 177 with red 89. The clamp keeps a channel from spilling
        // into its neighbour.
        auto channel = [&](int shift) {
            const std::uint32_t straight = std::min<std::uint32_t>(255, (((w >> shift) & 0xFF) * 255 + a / 2) / a);
            return ((straight * b + 127) / 255) << shift;
        };
        words[i] = (b << 24) | channel(16) | channel(8) | channel(0);
    }
}

void OpaqueBounds(const std::uint32_t* words, int width, int height, int bounds[4])
{
    // Starts inside out, so with no pixel found right stays at or below left. A single pixel at
    // (3, 5) gives 3, 5, 4, 6.
    int left = width, top = height, right = 0, bottom = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (words[std::size_t(y) * std::size_t(width) + std::size_t(x)] >> 24) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    if (right <= left) {
        bounds[0] = bounds[1] = bounds[2] = bounds[3] = 0;
        return;
    }
    bounds[0] = left;
    bounds[1] = top;
    bounds[2] = right;
    bounds[3] = bottom;
}

OpenGLView::OpenGLView() { m_main.setSelectedModel(2, 0); }

// The owner lets the GL go (releaseGL) while the display still stands; at the program's
// end no GL call is made.
OpenGLView::~OpenGLView() = default;

void OpenGLView::releaseGL()
{
    if (!m_context)
        return;
    AGLContext previous = aglGetCurrentContext();
    // GL names belong to a context, so ours has to be current while the objects are deleted.
    aglSetCurrentContext(m_context);
    m_main.releaseGL();
    m_orb.releaseGL();
    m_backDrop.releaseGL();
    m_podium.releaseGL();
    SharedVisualizerMedia().releaseGL();
    if (m_demonstration)
        m_demonstration->releaseGL();
    if (m_docTexture)
        glDeleteTextures(1, &m_docTexture);
    // With the name gone and the flag set, the next renderFrame makes and fills a new texture in
    // its new context.
    m_docTexture = 0;
    m_remakeDocTexture = true;
    lv::gl_forget_offscreen_memory(m_context);
    // Ours is about to be destroyed, so it must not be put back as the current one.
    aglSetCurrentContext(previous == m_context ? nullptr : previous);
    aglDestroyContext(m_context);
    m_context = nullptr;
}

bool OpenGLView::ensure_context(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || !lv::gl_available())
        return false;
    if (!m_context) {
        const GLint attributes[] = { AGL_RGBA, AGL_ALPHA_SIZE, 8, AGL_DEPTH_SIZE, 24, AGL_NONE };
        AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
        m_context = format ? aglCreateContext(format, nullptr) : nullptr;
        if (format)
            aglDestroyPixelFormat(format);
        if (!m_context)
            return false;
    }
    // Assigning may move the pixels to other memory, so aglSetOffScreen below is given the address
    // again on each call.
    if (width != m_width || height != m_height || m_frame.empty()) {
        m_frame.assign(std::size_t(width) * std::size_t(height), 0);
        m_width = width;
        m_height = height;
    }
    return aglSetOffScreen(m_context, width, height, width * 4, m_frame.data()) && aglSetCurrentContext(m_context);
}

void OpenGLView::draw_model_and_reflection(bool withFloor)
{
    const float scale = 0.45f + m_main.modelScale;
    const float bottom = (m_demonstration ? m_demonstration->bottom() : ExhibitModelBottom(m_main.modelIndex)) * scale;
    m_podium.floorY = bottom;
    glMatrixMode(GL_MODELVIEW);
    if (floorReflection) {
        // The model mirrored in the floor plane, then the translucent floor over it.
        glPushMatrix();
        // The calls act on a point from last to first: it is placed, flipped, then shifted, so a
        // placed y becomes 2 × bottom − gap − y. With bottom −0.5 and gap 0.1, −0.5 lands at −0.6,
        // just under the floor.
        glTranslatef(0, 2 * bottom - m_main.floorReflectionGap, 0);
        glScalef(1, -1, 1);
        glTranslatef(m_main.modelHPosition, m_main.modelVPosition, 0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The flip reverses the winding of polygons, so front faces are clockwise until it is
        // undone.
        glFrontFace(GL_CW);
        // A start opacity of 50 gives a fade of 0.3.
        draw_models(scale, m_main.floorReflectionStartOpacity / 100.0f * 0.6f);
        glFrontFace(GL_CCW);
        glPopMatrix();
        // Dropping the mirrored depths lets the floor and the upright model draw over the
        // reflection wherever they overlap it.
        glClear(GL_DEPTH_BUFFER_BIT);
        if (withFloor)
            m_podium.renderFrame({});
    }
    glPushMatrix();
    glTranslatef(m_main.modelHPosition, m_main.modelVPosition, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw_models(scale, 1);
    glPopMatrix();
}

// The main model at `scale` about the current origin and, when shown, the orbiting one
// circling it clear of its sides at its own size.
void OpenGLView::draw_models(float scale, float fade)
{
    glPushMatrix();
    glScalef(scale, scale, scale);
    VisualizerMedia& media = SharedVisualizerMedia();
    if (m_demonstration) {
        m_demonstration->renderFrame({ m_docTexture, fade });
    } else {
        // The reflection slot's picture is mirrored in the model while its eye is on.
        m_main.reflectionTexture =
            mediaControls && mediaControls->reflectionVisible ? media.texture(MediaSlot::reflection) : 0;
        m_main.renderFrame({ m_docTexture, fade });
        if (mediaControls)
            SharedVisualizerMedia().drawLabels(*mediaControls, m_main, fade);
    }
    glPopMatrix();
    if (!orbVisible)
        return;
    const float orb = std::clamp(orbScale, 0.05f, 1.0f);
    glPushMatrix();
    glRotatef(angleOrb, 0, 1, 0);
    // Moving inside the turned axes makes the orb circle the main model. At scale 1 and orb 0.25
    // the distance is 0.8 + 0.2 + 0.1 = 1.1.
    glTranslatef(0.8f * scale + 0.8f * orb + 0.1f, 0, 0);
    glScalef(orb, orb, orb);
    // The orbiting object's surface: its slot's picture, else the document's artwork.
    const std::uint32_t surface = mediaControls ? media.texture(MediaSlot::orbSurface) : 0;
    m_orb.renderFrame({ surface ? surface : m_docTexture, fade });
    glPopMatrix();
}

void OpenGLView::draw_scene(bool withBackdrop)
{
    glViewport(0, 0, m_width, m_height);
    // Alpha 0 marks where nothing was drawn; OpaqueBounds crops a snapshot by it.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (mediaControls)
        SharedVisualizerMedia().uploadPending();
    if (withBackdrop)
        m_backDrop.renderFrame({});
    // The base colour alone, or the two sources over it.
    if (withBackdrop && mediaControls && !mediaControls->backdropUsesBaseColor)
        SharedVisualizerMedia().drawBackdrop(*mediaControls);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, double(m_width) / double(m_height), 0.5, 40);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Zoom moves the camera and leaves the lens alone: 1 is a distance of 6, 5 is 1.2 and 0.25 is
    // 24, all within the depth range of 0.5 to 40.
    glTranslatef(0, 0, -6.0f / std::clamp(zoom, 0.25f, 5.0f));
    // angle turns the scene about its own upright axis first and pitch tilts the result, so the
    // tilt stays the same as the package turns.
    glRotatef(pitch, 1, 0, 0);
    glRotatef(angle, 0, 1, 0);
    // A snapshot without its backdrop keeps the package and its reflection, not the floor.
    draw_model_and_reflection(withBackdrop);
    glDisable(GL_BLEND);
}

void OpenGLView::setDemonstration(int index)
{
    if (index < 0 || index >= ShaderDemonstrationCount())
        index = -1;
    if (index == m_demonstrationIndex)
        return;
    // The leaving exhibit's GL objects go with it, made in our context.
    if (m_demonstration && m_context) {
        AGLContext previous = aglGetCurrentContext();
        aglSetCurrentContext(m_context);
        m_demonstration->releaseGL();
        aglSetCurrentContext(previous);
    }
    m_demonstration = MakeShaderDemonstration(index);
    // −1 when no exhibit was made, so that index and pointer agree.
    m_demonstrationIndex = m_demonstration ? index : -1;
}

bool OpenGLView::renderFrame(int width, int height)
{
    AGLContext previous = aglGetCurrentContext();
    if (!ensure_context(width, height)) {
        aglSetCurrentContext(previous);
        return false;
    }
    if (!m_docTexture)
        glGenTextures(1, &m_docTexture);
    if (m_remakeDocTexture) {
        // Later frames reuse the texture until setDocTextureNeedsRemaking or releaseGL sets the
        // flag again.
        m_remakeDocTexture = false;
        LoadZQTextureFromCurDocCGImage(m_docTexture, false, false);
    }
    draw_scene(true);
    aglSwapBuffers(m_context);
    aglSetCurrentContext(previous);
    return true;
}

bool OpenGLView::snapshotWords(int width, int height, std::vector<std::uint32_t>* words, int* outWidth, int* outHeight)
{
    AGLContext previous = aglGetCurrentContext();
    if (!ensure_context(width, height)) {
        aglSetCurrentContext(previous);
        return false;
    }
    draw_scene(backdropInSnapshots);
    aglSwapBuffers(m_context);
    aglSetCurrentContext(previous);
    int b[4];
    OpaqueBounds(m_frame.data(), m_width, m_height, b);
    // Nothing was drawn, and the caller's outputs stay as they were.
    if (b[2] <= b[0])
        return false;
    *outWidth = b[2] - b[0];
    *outHeight = b[3] - b[1];
    words->assign(std::size_t(*outWidth) * std::size_t(*outHeight), 0);
    for (int y = 0; y < *outHeight; ++y)
        std::copy_n(m_frame.data() + std::size_t(b[1] + y) * std::size_t(m_width) + std::size_t(b[0]), *outWidth,
            words->data() + std::size_t(y) * std::size_t(*outWidth));
    // Applied to the cropped copy, so m_frame keeps the alpha that was drawn.
    ApplySnapshotAlpha(words->data(), words->size());
    return true;
}

OSErr OpenGLView::takeSnapshotToImageFile(const std::string& path, int width, int height)
{
    std::vector<std::uint32_t> words;
    int w = 0, h = 0;
    if (!snapshotWords(width, height, &words, &w, &h))
        return paramErr;
    lv::SafeFileWrite file(path);
    if (file.status() != noErr)
        return file.status();
    // The PNG goes to the temporary path, and commit is reached only when the writer reports
    // success.
    if (!lv::write_pixels_png_fast(words.data(), std::size_t(w), std::size_t(h), std::size_t(w),
            file.temporary_path().c_str(), true))
        return ioErr;
    return file.commit();
}
