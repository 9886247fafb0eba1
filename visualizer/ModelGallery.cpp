// The visualizer's models drawn through the model preview. The page, box and bag take their
// shape from the current template; with no document open a sample template stands in, and
// the current template is put back afterwards.
#include "visualizer/ModelGallery.h"

#include "model/CurrentDocument.h"
#include "model/WindowTable.h"
#include "paths/PathNodeList.h"
#include "platform/gl/OpenGL.h"
#include "visualizer/PackagingModelGeometry.h"
#include "visualizer/ParametricSurfaces.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"

#include <algorithm>
#include <cstring>

namespace {

// A label texture that shows where its corners land: a checker whose red grows with s and
// green with t, and a white band along the bottom (t = 0).
GLuint make_test_texture()
{
    constexpr int kSide = 128;
    std::vector<std::uint8_t> texels(std::size_t(kSide) * kSide * 3);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = &texels[(std::size_t(y) * kSide + std::size_t(x)) * 3];
            const bool dark = ((x / 16) + (y / 16)) % 2 == 1;
            const int shade = dark ? 150 : 255;
            p[0] = std::uint8_t(shade * (64 + x * 191 / kSide) / 255);
            p[1] = std::uint8_t(shade * (64 + y * 191 / kSide) / 255);
            p[2] = std::uint8_t(shade * 96 / 255);
            if (y < 8)
                p[0] = p[1] = p[2] = 255;
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kSide, kSide, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    const float white[4] = { 1, 1, 1, 1 };
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    return name;
}

// The sample template of a box or bag when no document gives one.
void sample_template(UInt8 kind)
{
    DocTemplate& t = gCurDocTemplate;
    t.overallBounds = { 0, 0, 600, 800 };
    t.docSetupDocKind = kind;
    GiveConstructionSampleSizes(kind, &t.foldUpDescription);
    ComputeFoldUpTemplateGeometry();
}

}

void GiveConstructionSampleSizes(UInt8 kind, ConstructionDescription* construction)
{
    ConstructionDescription& d = *construction;
    if (kind == 6) {
        d.templateType = 1;
        d.foldUpWidth = 2;
        d.foldUpHeight = 3;
        d.foldUpDepth = 1;
    } else {
        d.templateType = 12;
        d.foldUpWidth = 3;
        d.foldUpHeight = 4;
        d.foldUpDepth = 1.5f;
        d.bagOpeningRatio = 0.6f;
        d.topFoldOverLengthRatioOfDepth = 0.5f;
        d.closureFlapLengthRatioOfWidth = 0.49f;
        d.closureFlapLengthRatioOfDepth = 0.8f;
    }
}

namespace {

// A bottle's profile, drawn as a contour path would be (page points, y down, the axis at
// the left): the neck, a curved shoulder, the body and a rounded foot.
std::int32_t build_sample_contour()
{
    ResetPathNodeList();
    struct Node {
        double h, v;
        UInt16 kind;
    };
    const Node nodes[] = { { 14, 0, kPathMove }, { 14, 60, kPathLine }, { 14, 90, kPathControl1 },
        { 58, 90, kPathControl2 }, { 58, 125, kPathCurveEnd }, { 58, 262, kPathLine }, { 58, 276, kPathControl1 },
        { 44, 280, kPathControl2 }, { 0, 280, kPathCurveEnd } };
    for (const Node& n : nodes)
        AppendPathNode(Fixed(n.h * 65536), Fixed(n.v * 65536), n.kind, false);
    std::int32_t segments = 0;
    if (!BuildContourPatchesFromPath(&segments))
        segments = 0;
    ResetPathNodeList();
    return segments;
}

}

std::int32_t BuildSampleBottleContour() { return build_sample_contour(); }

const std::vector<std::string>& VisualizerModelNames()
{
    static const std::vector<std::string> names = { "teapot", "klein", "torus", "page", "box", "bag", "contour" };
    return names;
}

bool IsVisualizerModelName(const std::string& name)
{
    const auto& names = VisualizerModelNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

ModelPreviewFrame RenderVisualizerModel(const std::string& name, int width, int height)
{
    if (!IsVisualizerModelName(name)) {
        ModelPreviewFrame frame;
        frame.error = "There is no model called " + name + ".";
        return frame;
    }
    // The page, box and bag read (and may repair) the current template: without a document
    // they work on a sample, and the template is put back afterwards.
    const DocTemplate saved = gCurDocTemplate;
    const bool sample = gCurrentWindow == nullptr;
    if (sample && name == "page") {
        gCurDocTemplate.overallBounds = { 0, 0, 600, 800 };
    } else if (sample && name == "box") {
        sample_template(6);
    } else if (sample && name == "bag") {
        sample_template(5);
    }
    PreviewScene scene;
    scene.radius = 1.3f;
    // The page and the gussets are seen from both sides.
    scene.cullBackFaces = false;
    scene.draw = [&name]() -> std::string {
        const GLuint texture = make_test_texture();
        if (name == "teapot") {
            glFrontFace(GL_CW);
            DrawTeapot(18, 0.75f, GL_FILL);
            glFrontFace(GL_CCW);
        } else if (name == "klein") {
            glDisable(GL_CULL_FACE);
            glPushMatrix();
            glScalef(1.2f, 1.2f, 1.2f);
            DrawParametricSurfaceModel();
            glPopMatrix();
        } else if (name == "torus") {
            DrawTorusModel(0.8f, 0.3f, 48, 24);
        } else if (name == "page") {
            DrawPageModel();
        } else if (name == "box") {
            DrawFoldUpBoxModel();
        } else if (name == "bag") {
            DrawGiftBagModel();
        } else if (name == "contour") {
            // The document's contour source when one is open, else the sample bottle.
            if (!gCurrentWindow || DrawContourModel(1.0f, 14, GL_FILL) == 0)
                DrawContourPatches(BuildSampleBottleContour(), 1.0f, 14, GL_FILL);
        }
        glDisable(GL_TEXTURE_2D);
        glDeleteTextures(1, &texture);
        return "";
    };
    ModelPreviewFrame frame = RenderScenePreview(scene, width, height);
    if (sample)
        gCurDocTemplate = saved;
    return frame;
}

std::string WriteVisualizerModelPNG(const std::string& name, const std::string& pngPath)
{
    return WritePreviewFramePNG(RenderVisualizerModel(name, 640, 480), pngPath);
}
