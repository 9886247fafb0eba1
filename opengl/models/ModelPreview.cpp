// The model preview: an offscreen context of its own, one light from the upper left, the
// model fitted to the frame by its bounds and turned so that its side and top both show.
#include "opengl/models/ModelPreview.h"

#include "opengl/models/PackagingModel.h"
#include "platform/gl/OpenGL.h"
#include "platform/media/ImageIO.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"

#include <algorithm>
#include <cmath>

namespace {

// Sets up the camera and the light round the sphere, then draws.
std::string draw_scene(const PreviewScene& scene, int width, int height)
{
    const float r = scene.radius > 0 ? scene.radius : 1;
    const float aspect = float(width) / float(height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, aspect, r * 0.5, r * 8);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -r * 4.2f);
    glRotatef(20, 1, 0, 0);
    glRotatef(-30, 0, 1, 0);
    glTranslatef(-scene.centre[0], -scene.centre[1], -scene.centre[2]);
    glClearColor(0.16f, 0.18f, 0.22f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Two-sided materials hold every triangle twice, once each way round: only the copy
    // facing the viewer is drawn, so the two never fight over the same pixels.
    if (scene.cullBackFaces) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    // The light is fixed in eye space, above and to the left of the viewer.
    glPushMatrix();
    glLoadIdentity();
    const float position[4] = { -0.5f, 0.8f, 1.0f, 0.0f };
    // The models' own colours are bright (ambient white, diffuse pale magenta): a dim
    // light keeps their shading visible.
    const float white[4] = { 0.55f, 0.55f, 0.55f, 1 };
    const float ambient[4] = { 0.05f, 0.05f, 0.05f, 1 };
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    // The display list sets the colours but not the shininess, whose default of 0 would
    // make every lit face one flat highlight.
    glMaterialf(GL_FRONT, GL_SHININESS, 40);
    glPopMatrix();
    std::string error = scene.draw ? scene.draw() : "";
    if (error.empty() && glGetError() != GL_NO_ERROR)
        error = "OpenGL reported an error while drawing the model.";
    return error;
}

// The preview's own offscreen context around `work`, which loads and draws.
ModelPreviewFrame with_preview_context(int width, int height, const std::function<std::string(ModelPreviewFrame&)>& work)
{
    ModelPreviewFrame frame;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        frame.error = "The preview size is out of range.";
        return frame;
    }
    if (!lv::gl_available()) {
        frame.error = "OpenGL is not available.";
        return frame;
    }
    const GLint attributes[] = { AGL_RGBA, AGL_DEPTH_SIZE, 24, AGL_NONE };
    AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
    AGLContext context = format ? aglCreateContext(format, nullptr) : nullptr;
    if (format)
        aglDestroyPixelFormat(format);
    frame.words.assign(std::size_t(width) * std::size_t(height), 0);
    AGLContext previous = aglGetCurrentContext();
    if (!context || !aglSetOffScreen(context, width, height, width * 4, frame.words.data()) || !aglSetCurrentContext(context)) {
        if (context)
            aglDestroyContext(context);
        frame.error = "No OpenGL context for the preview.";
        frame.words.clear();
        return frame;
    }
    frame.width = width;
    frame.height = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    frame.error = work(frame);
    aglSwapBuffers(context);
    // What the work left in the shared group (the model's display list) outlives the context.
    aglSetCurrentContext(previous);
    aglDestroyContext(context);
    return frame;
}

}

ModelPreviewFrame RenderScenePreview(const PreviewScene& scene, int width, int height)
{
    return with_preview_context(width, height, [&](ModelPreviewFrame&) { return draw_scene(scene, width, height); });
}

ModelPreviewFrame RenderModelPreview(std::int32_t entry, const std::string& path, int width, int height)
{
    return with_preview_context(width, height, [&](ModelPreviewFrame& frame) -> std::string {
        std::string error = path.empty() ? LoadPackagingModel(entry, 1) : LoadPackagingModelFile(path, false, 1.0f, 1);
        if (!error.empty())
            return error;
        const PackagingModel& model = CurrentPackagingModel();
        for (const ModelMaterial& m : model.materials)
            frame.triangles += m.triangleCount();
        float minY = 0, minX = 0, maxY = 0, maxX = 0, minZ = 0, maxZ = 0;
        GetModelBounds(&minY, &minX, &maxY, &maxX, &minZ, &maxZ);
        PreviewScene scene;
        scene.radius = 0.5f * std::sqrt((maxX - minX) * (maxX - minX) + (maxY - minY) * (maxY - minY) + (maxZ - minZ) * (maxZ - minZ));
        scene.centre[0] = (minX + maxX) / 2;
        scene.centre[1] = (minY + maxY) / 2;
        scene.centre[2] = (minZ + maxZ) / 2;
        scene.draw = [] {
            PushModelMatrix();
            CallModelDisplayList();
            PopModelMatrix();
            return std::string();
        };
        return draw_scene(scene, frame.width, frame.height);
    });
}

std::string WriteModelPreviewPNG(std::int32_t entry, const std::string& path, const std::string& pngPath)
{
    return WritePreviewFramePNG(RenderModelPreview(entry, path, 640, 480), pngPath);
}

std::string WritePreviewFramePNG(const ModelPreviewFrame& frame, const std::string& pngPath)
{
    if (!frame.error.empty())
        return frame.error;
    // The words are copied: the bitmap context draws over what it is given.
    std::vector<std::uint32_t> words = frame.words;
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef bitmap = CGBitmapContextCreate(words.data(), std::size_t(frame.width), std::size_t(frame.height), 8,
        std::size_t(frame.width) * 4, space, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    if (!bitmap)
        return "The preview image cannot be made.";
    CGImageRef image = CGBitmapContextCreateImage(bitmap);
    CGContextRelease(bitmap);
    const bool written = image && lv::write_png_file(image, pngPath.c_str());
    if (image)
        CGImageRelease(image);
    return written ? "" : "The preview cannot be written to " + pngPath + ".";
}
