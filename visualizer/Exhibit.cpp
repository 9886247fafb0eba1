#include "visualizer/Exhibit.h"

#include "documents/DocumentPackage.h"
#include "documents/OpenModeFlags.h"
#include "model/CurrentDocument.h"
#include "model/SelectionQueries.h"
#include "opengl/models/PackagingModel.h"
#include "platform/gl/GLSL.h"
#include "postscript/ContourDocuments.h"
#include "visualizer/PackagingModelGeometry.h"
#include "visualizer/VisualizerShaders.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

void AnimateParameter(_Parameter* p)
{
    for (int i = 0; i < 4; ++i) {
        p->current[i] += p->delta[i];
        if (p->current[i] <= p->min[i]) {
            p->current[i] = p->min[i];
            p->delta[i] = -p->delta[i];
        } else if (p->current[i] >= p->max[i]) {
            p->current[i] = p->max[i];
            p->delta[i] = -p->delta[i];
        }
    }
}

namespace {

// Compiles one stage; 0 (and the log on standard error) when it fails.
GLuint compile_stage(GLenum type, const char* text, const char* label)
{
    GLuint shader = glCreateShader(type);
    if (!shader)
        return 0;
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint length = 0, status = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (!status && length > 1) {
        std::vector<GLchar> log(std::size_t(length) + 1, 0);
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        std::fprintf(stderr, ">> [Exhibit loadVertexShader] %s Shader compile log:\n%s\n", label, log.data());
    }
    if (!status) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The sides of the fold-up box (width x, height y, depth z) with each side's region of the
// flat template as its texture coordinates (u across, v up from the template's bottom).
struct BoxSide {
    float corner[4][3];
    float uv[4][2];
};

// FIXME: the fold-up box and bag belong to the packaging model geometry (DrawFoldUpBoxModel,
// DrawGiftBagModel); until it is built, the box is drawn here from the template's label
// regions, and the bag as the same box.
void draw_fold_up_box()
{
    const ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
    float W = c.foldUpWidth, H = c.foldUpHeight, D = c.foldUpDepth;
    if (!(W > 0 && H > 0 && D > 0) || !std::isfinite(W + H + D))
        W = 2, H = 3, D = 1;
    const float k = 1.5f / std::max({ W, H, D });
    const float x = W * k / 2, y = H * k / 2, z = D * k / 2;
    Float32 r[6][4] = { { 0, 0, 1, 1 }, { 0, 0, 1, 1 }, { 0, 0, 1, 1 }, { 0, 0, 1, 1 }, { 0, 0, 1, 1 }, { 0, 0, 1, 1 } };
    if (gCurDocTemplate.docSetupDocKind == 5 || gCurDocTemplate.docSetupDocKind == 6)
        ComputeTemplateLabelRegions(r);
    // Regions: 0 front, 1 left side, 2 right side, 3 back, 4 top, 5 bottom.
    auto u = [&](int i, int corner) { return corner ? r[i][2] : r[i][0]; };
    auto v = [&](int i, int corner) { return corner ? r[i][3] : r[i][1]; };
    const BoxSide sides[6] = {
        { { { -x, -y, z }, { x, -y, z }, { x, y, z }, { -x, y, z } }, { { u(0, 0), v(0, 0) }, { u(0, 1), v(0, 0) }, { u(0, 1), v(0, 1) }, { u(0, 0), v(0, 1) } } },
        { { { x, -y, z }, { x, -y, -z }, { x, y, -z }, { x, y, z } }, { { u(2, 0), v(2, 0) }, { u(2, 1), v(2, 0) }, { u(2, 1), v(2, 1) }, { u(2, 0), v(2, 1) } } },
        { { { x, -y, -z }, { -x, -y, -z }, { -x, y, -z }, { x, y, -z } }, { { u(3, 0), v(3, 0) }, { u(3, 1), v(3, 0) }, { u(3, 1), v(3, 1) }, { u(3, 0), v(3, 1) } } },
        { { { -x, -y, -z }, { -x, -y, z }, { -x, y, z }, { -x, y, -z } }, { { u(1, 0), v(1, 0) }, { u(1, 1), v(1, 0) }, { u(1, 1), v(1, 1) }, { u(1, 0), v(1, 1) } } },
        { { { -x, y, z }, { x, y, z }, { x, y, -z }, { -x, y, -z } }, { { u(4, 0), v(4, 0) }, { u(4, 1), v(4, 0) }, { u(4, 1), v(4, 1) }, { u(4, 0), v(4, 1) } } },
        { { { x, -y, z }, { -x, -y, z }, { -x, -y, -z }, { x, -y, -z } }, { { u(5, 0), v(5, 0) }, { u(5, 1), v(5, 0) }, { u(5, 1), v(5, 1) }, { u(5, 0), v(5, 1) } } },
    };
    const float normals[6][3] = { { 0, 0, 1 }, { 1, 0, 0 }, { 0, 0, -1 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 } };
    glBegin(GL_QUADS);
    for (int i = 0; i < 6; ++i) {
        glNormal3f(normals[i][0], normals[i][1], normals[i][2]);
        for (int j = 0; j < 4; ++j) {
            glTexCoord2f(sides[i].uv[j][0], sides[i].uv[j][1]);
            glVertex3fv(sides[i].corner[j]);
        }
    }
    glEnd();
}

// FIXME: the page model (DrawPageModel) belongs to the packaging model geometry; until it
// is built, the page is a flat card of the page's proportions carrying the whole artwork.
void draw_page_card()
{
    const Rect& p = gCurDocTemplate.overallBounds;
    const float w = float(p.right - p.left), h = float(p.bottom - p.top);
    float x = 0.75f, y = 0.75f;
    if (w > 0 && h > 0)
        (w > h ? y : x) *= std::min(w, h) / std::max(w, h);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 0);
    glVertex3f(-x, -y, 0);
    glTexCoord2f(1, 0);
    glVertex3f(x, -y, 0);
    glTexCoord2f(1, 1);
    glVertex3f(x, y, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-x, y, 0);
    glEnd();
}

bool packaging_mesh_index(int m) { return (m >= 11 && m <= 20) || (m >= 22 && m <= 26); }

GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}

int Exhibit::loadShaders(const char* vertex, const char* fragment)
{
    if (program_object)
        glDeleteProgram(program_object);
    program_object = 0;
    const GLuint v = vertex ? compile_stage(GL_VERTEX_SHADER, vertex, "Vertex") : 0;
    const GLuint f = fragment ? compile_stage(GL_FRAGMENT_SHADER, fragment, "Fragment") : 0;
    if ((vertex && !v) || (fragment && !f) || (!v && !f)) {
        if (v)
            glDeleteShader(v);
        if (f)
            glDeleteShader(f);
        return 1;
    }
    GLuint program = glCreateProgram();
    for (GLuint s : { v, f })
        if (s) {
            glAttachShader(program, s);
            glDeleteShader(s);
        }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 1;
    }
    program_object = program;
    return 0;
}

void Exhibit::renderFrame(const ExhibitPass& pass)
{
    if (!initialised) {
        initialised = true;
        initLazy();
    }
    draw(pass);
}

void Exhibit::releaseGL()
{
    if (program_object)
        glDeleteProgram(program_object);
    program_object = 0;
    initialised = false;
}

void Exhibit::setSelectedModel(int model, int subIndex)
{
    modelIndex = model;
    if (packaging_mesh_index(model) && model <= 20)
        (void)LoadPackagingModel(model - 11, 0); // a failed load keeps the previous mesh
    if (model == 9) {
        // The contour model turns the document's contour object; a different contour asks
        // for its document, which comes in as an import when the open event is handled
        // (the old contour object goes only once that import has succeeded).
        ObjectRecHandle source = nullptr;
        const bool found = GetFirstMeshContourSource(&source) && source;
        if (!found || subIndex != meshContourIndex) {
            gImportingMeshContour = 1;
            gImportIntoCurrentDocument = 1;
            LoadMeshContourDocument(subIndex);
        }
    }
    meshContourIndex = subIndex;
    flipTextures = model != 0;
}

void Exhibit::renderCurModel() const
{
    glPushMatrix();
    if (modelIndex == 2 || modelIndex == 3) {
        draw_fold_up_box();
    } else if (packaging_mesh_index(modelIndex) && CurrentPackagingModel().vertexCount() > 0) {
        // The bundled models come in units of their own: each is fitted, centred, to the
        // 1.5 units the fold-up box takes on its longest side.
        float minY = 0, minX = 0, maxY = 0, maxX = 0, minZ = 0, maxZ = 0;
        GetModelBounds(&minY, &minX, &maxY, &maxX, &minZ, &maxZ);
        const float extent = std::max({ maxX - minX, maxY - minY, maxZ - minZ });
        const float s = extent > 0 ? 1.5f / extent : 1;
        glScalef(s, s, s);
        glTranslatef(-(minX + maxX) / 2, -(minY + maxY) / 2, -(minZ + maxZ) / 2);
        DrawModelMeshes(1);
    } else if (modelIndex == 9 && DrawContourModel(1.0f, 14, GL_FILL) > 0) {
        // The document's contour turned about its axis (nothing yet while the import waits).
    } else {
        draw_page_card();
    }
    glPopMatrix();
}

float ExhibitModelBottom(int modelIndex)
{
    if (modelIndex == 2 || modelIndex == 3) {
        const ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
        float W = c.foldUpWidth, H = c.foldUpHeight, D = c.foldUpDepth;
        if (!(W > 0 && H > 0 && D > 0) || !std::isfinite(W + H + D))
            W = 2, H = 3, D = 1;
        return -0.75f * H / std::max({ W, H, D });
    }
    if (packaging_mesh_index(modelIndex) && CurrentPackagingModel().vertexCount() > 0) {
        float minY = 0, minX = 0, maxY = 0, maxX = 0, minZ = 0, maxZ = 0;
        GetModelBounds(&minY, &minX, &maxY, &maxX, &minZ, &maxZ);
        const float extent = std::max({ maxX - minX, maxY - minY, maxZ - minZ });
        return extent > 0 ? -0.75f * (maxY - minY) / extent : -0.75f;
    }
    return -0.75f;
}

void StandardRender::initLazy()
{
    const ExhibitShaderSource& s = StandardRenderShaderSource();
    if (loadShaders(s.vertex, s.fragment) != 0)
        std::fprintf(stderr, "StandardRender: the model's shaders did not build; drawing without them\n");
}

void StandardRender::draw(const ExhibitPass& pass)
{
    if (!modelVisible)
        return;
    const GLuint p = program_object;
    if (p) {
        glUseProgram(p);
        glUniform1i(uniform(p, "DocTexture"), 0);
        glUniform1i(uniform(p, "UseDocTexture"), pass.docTexture && docLabelVisible ? 1 : 0);
        glUniform4f(uniform(p, "DocLabelRect"), docLabel.hLow, docLabel.vLow, docLabel.hHigh, docLabel.vHigh);
        glUniform1f(uniform(p, "DocLabelOpacity"), docLabelOpacity);
        // The mix control is the artwork's share against the model's own colour.
        glUniform1f(uniform(p, "MixRatio"), mixRatio);
        glUniform3f(uniform(p, "ModelColor"), modelColor.red / 65535.0f, modelColor.green / 65535.0f, modelColor.blue / 65535.0f);
        glUniform1f(uniform(p, "ModelOpacity"), std::max(modelOpacity, 0.5f));
        glUniform1f(uniform(p, "Shininess"), shininess);
        glUniform1f(uniform(p, "Fade"), pass.fade);
    } else {
        glColor4f(modelColor.red / 65535.0f, modelColor.green / 65535.0f, modelColor.blue / 65535.0f, pass.fade);
    }
    glActiveTexture(GL_TEXTURE0);
    if (pass.docTexture)
        glBindTexture(GL_TEXTURE_2D, pass.docTexture);
    if (!p && pass.docTexture)
        glEnable(GL_TEXTURE_2D);
    renderCurModel();
    if (!p && pass.docTexture)
        glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (p)
        glUseProgram(0);
}

void BackDrop::initLazy()
{
    const ExhibitShaderSource& s = BackDropShaderSource();
    if (loadShaders(s.vertex, s.fragment) != 0)
        std::fprintf(stderr, "BackDrop: the backdrop's shaders did not build; drawing a plain backdrop\n");
}

void BackDrop::draw(const ExhibitPass&)
{
    const float r = baseColor.red / 65535.0f, g = baseColor.green / 65535.0f, b = baseColor.blue / 65535.0f;
    if (program_object) {
        glUseProgram(program_object);
        glUniform3f(uniform(program_object, "BaseColor"), r, g, b);
        glUniform1f(uniform(program_object, "HueAngle"), hueAngle);
        glUniform1f(uniform(program_object, "Opacity"), 1);
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(0);
    glBegin(GL_QUADS);
    glColor4f(r * 0.38f, g * 0.38f, b * 0.38f, 1);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glColor4f(r, g, b, 1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glDepthMask(1);
    glEnable(GL_DEPTH_TEST);
    if (program_object)
        glUseProgram(0);
}

void Podium::draw(const ExhibitPass&)
{
    // A translucent floor: the mirrored model drawn before it shows through, fading.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(0);
    const float e = 3;
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glColor4f(0.55f, 0.56f, 0.6f, 0.55f);
    glVertex3f(-e, floorY, e);
    glVertex3f(e, floorY, e);
    glColor4f(0.55f, 0.56f, 0.6f, 0.85f);
    glVertex3f(e, floorY, -e);
    glVertex3f(-e, floorY, -e);
    glEnd();
    glDepthMask(1);
}
