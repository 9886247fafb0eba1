/*
 * Draws the visualizer's scene in OpenGL: a chosen model carrying artwork and label pictures, a
 * gradient backdrop and a see-through floor. renderFrame is the way in: its first call builds the
 * shader program through initLazy, then it hands the pass to the exhibit's own draw. When a
 * program does not build, program_object stays 0 and drawing goes on with fixed-function colours.
 * setSelectedModel records the index that renderCurModel turns into a shape, and
 * ExhibitModelBottom works out from such an index how low the shape reaches, so sizes in those two
 * have to change together.
 */
#include "visualizer/Exhibit.h"

#include "documents/DocumentPackage.h"
#include "documents/OpenModeFlags.h"
#include "model/CurrentDocument.h"
#include "model/SelectionQueries.h"
#include "opengl/models/PackagingModel.h"
#include "platform/gl/GLSL.h"
#include "postscript/ContourDocuments.h"
#include "visualizer/ModelGallery.h"
#include "visualizer/PackagingModelGeometry.h"
#include "visualizer/ParametricSurfaces.h"
#include "visualizer/VisualizerLabels.h"
#include "visualizer/VisualizerShaders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// Clamping to the bound before turning delta round stops a large step from leaving the range. With
// min 0, max 1, current 0.9 and delta 0.3, the sum 1.2 is cut to 1 and delta becomes -0.3, so the
// next step gives 0.7.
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
    // The log length counts the closing null, so a length of 1 means an empty log.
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

// The box and the bag are built one unit from the centre to their farthest side; the
// scene takes them three quarters of that, the size the bundled models are fitted to.
constexpr float kFoldUpScale = 0.75f;
// The page model is one unit from the centre to its longer edge.
constexpr float kPageScale = 0.75f;

// The quadrics the simple models are made of, about the z axis as the modelview has it:
// texture s runs once round, t along the axis (from the south pole or the base). Stood
// upright (turned about x), the angle runs from right to left across the side that faces
// the viewer, so s runs against it: the artwork reads from left to right, as on the page.
void draw_sphere(float radius, int slices, int stacks)
{
    constexpr float kPi = 3.14159265f;
    for (int j = 0; j < stacks; ++j) {
        glBegin(GL_QUAD_STRIP);
        // i runs to slices inclusive: the last pair of vertices lies on the first again but has s
        // = 0 instead of 1. Sharing them would squeeze the whole texture backwards into the final
        // slice.
        for (int i = 0; i <= slices; ++i) {
            const float theta = 2 * kPi * float(i) / float(slices);
            for (int k = j + 1; k >= j; --k) {
                // Latitude: with 30 stacks, k = 0 is the south pole at -pi/2, k = 15 the equator
                // and k = 30 the north pole.
                const float phi = kPi * float(k) / float(stacks) - kPi / 2;
                const float x = std::cos(phi) * std::sin(theta), y = std::cos(phi) * std::cos(theta), z = std::sin(phi);
                glNormal3f(x, y, z);
                glTexCoord2f(1 - float(i) / float(slices), float(k) / float(stacks));
                glVertex3f(radius * x, radius * y, radius * z);
            }
        }
        glEnd();
    }
}

void draw_cylinder(float base, float top, float height, int slices, int stacks)
{
    constexpr float kPi = 3.14159265f;
    // The normal leans along the axis by as much as the side tapers. For radii 0.65 and 0.001 over
    // height 1.5, slope is about 0.433 and n about 0.918, giving a unit normal with z near 0.397.
    // A height of 0 skips the division.
    const float slope = height > 0 ? (base - top) / height : 0;
    const float n = 1 / std::sqrt(1 + slope * slope);
    for (int j = 0; j < stacks; ++j) {
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            const float theta = 2 * kPi * float(i) / float(slices);
            const float sx = std::sin(theta), cy = std::cos(theta);
            glNormal3f(sx * n, cy * n, slope * n);
            for (int k = j + 1; k >= j; --k) {
                const float t = float(k) / float(stacks), r = base + (top - base) * t;
                glTexCoord2f(1 - float(i) / float(slices), t);
                glVertex3f(r * sx, r * cy, height * t);
            }
        }
        glEnd();
    }
}

void draw_disk(float inner, float outer, int slices, int loops)
{
    constexpr float kPi = 3.14159265f;
    // One normal serves the whole disk, which is flat: GL keeps the current normal from vertex to
    // vertex.
    glNormal3f(0, 0, 1);
    for (int j = 0; j < loops; ++j) {
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            const float theta = 2 * kPi * float(i) / float(slices);
            const float sx = std::sin(theta), cy = std::cos(theta);
            for (int k = j; k <= j + 1; ++k) {
                const float r = inner + (outer - inner) * float(k) / float(loops);
                // The artwork is laid flat over the disk, not wrapped round it: the outer rim
                // touches the edges of the 0 to 1 square. With radii 0.09 and 0.75 the hole cuts
                // out a circle of radius 0.06 in texture units about (0.5, 0.5).
                glTexCoord2f(r * sx / (2 * outer) + 0.5f, r * cy / (2 * outer) + 0.5f);
                glVertex3f(r * sx, r * cy, 0);
            }
        }
        glEnd();
    }
}

// Index 21 is left out because renderCurModel gives it the parametric surface. Of these indices,
// setSelectedModel loads a mesh for 11 to 20; 22 to 26 draw whichever mesh is current.
bool packaging_mesh_index(int m) { return (m >= 11 && m <= 20) || (m >= 22 && m <= 26); }

// A name the linked program does not use gives -1, which the glUniform calls ignore silently, so a
// misspelt name shows up only as a missing effect.
GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}

void DrawExhibitSphere(float radius, int slices, int stacks) { draw_sphere(radius, slices, stacks); }

// The old program goes first, so a failure cannot leave a stale one in use. Passing two null texts
// counts as a failure too.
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
            // Deleting an attached shader only marks it; it goes when the program does, so no
            // shader names need keeping.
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
        // Set before the build, so that shaders which fail are not compiled again on each frame;
        // releaseGL clears it to allow another try.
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
    // Indices 11 to 20 become packaging models 0 to 9.
    if (packaging_mesh_index(model) && model <= 20)
        (void)LoadPackagingModel(model - 11, 0); // a failed load keeps the previous mesh
    if (model == 9) {
        // The contour model turns the document's contour object; a different contour asks
        // for its document, which comes in as an import when the open event is handled
        // (the old contour object goes only once that import has succeeded).
        ObjectRecHandle source = nullptr;
        const bool found = GetFirstMeshContourSource(&source) && source;
        // This compares with the previous meshContourIndex, so the new one may be stored only
        // after this block.
        if (!found || subIndex != meshContourIndex) {
            gImportingMeshContour = 1;
            gImportIntoCurrentDocument = 1;
            LoadMeshContourDocument(subIndex);
        }
    }
    meshContourIndex = subIndex;
    flipTextures = model != 0;
}

// The pushed matrix keeps the scaling and moves made here away from whatever is drawn next.
void Exhibit::renderCurModel() const
{
    glPushMatrix();
    glFrontFace(GL_CCW);
    switch (modelIndex) {
    case 2:
    case 3:
        glScalef(kFoldUpScale, kFoldUpScale, kFoldUpScale);
        if (modelIndex == 2)
            DrawFoldUpBoxModel();
        else
            DrawGiftBagModel();
        break;
    case 1:
        draw_disk(0.09f, 0.75f, 100, 20);
        break;
    case 4:
        // Turning by -90 about x takes +z to +y, which stands the poles upright, and takes the
        // texture seam from +y to -z, the far side.
        glRotatef(-90, 1, 0, 0);
        draw_sphere(0.75f, 60, 30);
        break;
    case 5:
        // GL applies the last call to the vertices first: the cylinder, 0 to 1.5 along z, is stood
        // up and then lowered to span -0.75 to 0.75.
        glTranslatef(0, -0.75f, 0);
        glRotatef(-90, 1, 0, 0);
        draw_cylinder(0.5f, 0.5f, 1.5f, 60, 30);
        break;
    case 6:
        // The cone spans -0.7 to 0.8, hence the -0.7 in ExhibitModelBottom.
        glTranslatef(0, -0.7f, 0);
        glRotatef(-90, 1, 0, 0);
        draw_cylinder(0.65f, 0.001f, 1.5f, 60, 30);
        break;
    case 7:
        DrawTorusModel(0.5f, 0.25f, 60, 30);
        break;
    case 8:
        (void)DrawTeapot(18, 0.75f, GL_FILL);
        break;
    case 9:
        // A bottle document without a contour of its own shows its label on a sample bottle.
        glTranslatef(0, -0.2f, 0);
        if (DrawContourModel(0.6f, 14, GL_FILL) == 0)
            (void)DrawContourPatches(BuildSampleBottleContour(), 0.6f, 14, GL_FILL);
        break;
    case 21:
        glTranslatef(0, -0.6f, 0);
        DrawParametricSurfaceModel();
        break;
    default:
        // With no mesh loaded these indices fall back to the page, as do 0, 10 and numbers outside
        // the list.
        if (packaging_mesh_index(modelIndex) && CurrentPackagingModel().vertexCount() > 0) {
            // The bundled models come in units of their own: each is fitted, centred, to the
            // 1.5 units the fold-up box takes on its longest side.
            float minY = 0, minX = 0, maxY = 0, maxX = 0, minZ = 0, maxZ = 0;
            // Mind the argument order: y comes before x in both the minimum and the maximum pair.
            GetModelBounds(&minY, &minX, &maxY, &maxX, &minZ, &maxZ);
            const float extent = std::max({ maxX - minX, maxY - minY, maxZ - minZ });
            // A mesh measuring 4 by 10 by 5 gets s = 0.15, so its longest side reaches from -0.75
            // to 0.75. An extent of 0 keeps the scale at 1 instead of dividing by zero.
            const float s = extent > 0 ? 1.5f / extent : 1;
            glScalef(s, s, s);
            // Issued after the scale and so applied before it, which lets the centre be given in
            // the mesh's own units.
            glTranslatef(-(minX + maxX) / 2, -(minY + maxY) / 2, -(minZ + maxZ) / 2);
            DrawModelMeshes(1);
        } else {
            glScalef(kPageScale, kPageScale, kPageScale);
            DrawPageModel();
        }
        break;
    }
    glPopMatrix();
}

float ExhibitModelBottom(int modelIndex)
{
    if (modelIndex == 2 || modelIndex == 3) {
        const ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
        float W = c.foldUpWidth, H = c.foldUpHeight, D = c.foldUpDepth;
        // The negated test catches NaN as well as zero and negative sizes, and isfinite catches
        // infinities; the stand-by size 2 by 3 by 1 then gives -0.75.
        if (!(W > 0 && H > 0 && D > 0) || !std::isfinite(W + H + D))
            W = 2, H = 3, D = 1;
        // Half the height after scaling by the longest side: a box 4 wide, 2 high and 1 deep
        // reaches down to -0.375.
        return -kFoldUpScale * H / std::max({ W, H, D });
    }
    if (packaging_mesh_index(modelIndex) && CurrentPackagingModel().vertexCount() > 0) {
        float minY = 0, minX = 0, maxY = 0, maxX = 0, minZ = 0, maxZ = 0;
        GetModelBounds(&minY, &minX, &maxY, &maxX, &minZ, &maxZ);
        const float extent = std::max({ maxX - minX, maxY - minY, maxZ - minZ });
        // The mesh is centred on its bounds, so half its fitted height lies below: 4 high with a
        // longest side of 10 gives -0.3.
        return extent > 0 ? -0.75f * (maxY - minY) / extent : -0.75f;
    }
    // The turned contour stands with its base 0.75 below the axis, lowered by 0.2.
    if (modelIndex == 9)
        return -0.95f;
    if (modelIndex == 5)
        return -0.75f;
    if (modelIndex == 6)
        return -0.7f;
    if (modelIndex == 1 || modelIndex == 7)
        return -0.75f;
    if (modelIndex == 0 || modelIndex == 10 || modelIndex < 0 || modelIndex > 26) {
        // The page stands on its lower edge: a landscape page is less tall than wide.
        const Rect& p = gCurDocTemplate.overallBounds;
        // A page 800 wide and 600 high has its lower edge at -0.5625; portrait, square and empty
        // pages use the -0.75 at the end.
        const float w = float(p.right - p.left), h = float(p.bottom - p.top);
        if (w > h && w > 0 && h > 0)
            return -kPageScale * h / w;
    }
    return -0.75f;
}

void StandardRender::initLazy()
{
    const ExhibitShaderSource& s = StandardRenderShaderSource();
    if (loadShaders(s.vertex, s.fragment) != 0)
        std::fprintf(stderr, "StandardRender: the model's shaders did not build; drawing without them\n");
}

// With a program the artwork, labels and reflection are passed as uniforms and texture units;
// without one, the model shows its plain colour, the artwork texture if there is one, and the
// fade, but no labels or reflection.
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
        // However low the control is set, the model keeps at least half its opacity.
        glUniform1f(uniform(p, "ModelOpacity"), std::max(modelOpacity, 0.5f));
        glUniform1f(uniform(p, "Shininess"), shininess);
        glUniform1f(uniform(p, "Fade"), pass.fade);
        // Labels 1 to 6 on texture units 1 to 6.
        update_label_textures();
        // The textures had to be brought up to date first, because a label's opacity below depends
        // on whether its texture exists.
        GLfloat rects[6][4], opacity[6];
        for (std::size_t i = 0; i < 6; ++i) {
            const VisualizerLabelFractions& r = labelRects[i];
            rects[i][0] = r.hLow, rects[i][1] = r.vLow, rects[i][2] = r.hHigh, rects[i][3] = r.vHigh;
            opacity[i] = m_labelTextures[i] ? std::clamp(labelOpacity[i], 0.0f, 1.0f) : 0.0f;
            char name[16];
            std::snprintf(name, sizeof name, "LabelTexture%d", int(i) + 1);
            // The sampler takes the plain unit number while glActiveTexture takes the enum: i = 0
            // pairs LabelTexture1 with unit 1, leaving unit 0 to the artwork.
            glUniform1i(uniform(p, name), GLint(i) + 1);
            glActiveTexture(GLenum(GL_TEXTURE1 + i));
            glBindTexture(GL_TEXTURE_2D, m_labelTextures[i]);
        }
        glUniform4fv(uniform(p, "LabelRect"), 6, &rects[0][0]);
        glUniform1fv(uniform(p, "LabelOpacity"), 6, opacity);
        // The reflected surroundings on unit 7: a picture chosen to be reflected always
        // shows a little, the reflection control adds to it.
        glUniform1i(uniform(p, "ReflectionTexture"), 7);
        // The default shininess of 0.12 gives 0.32, and from 0.8 upwards the blend stays at 1.
        glUniform1f(uniform(p, "ReflectionBlend"), reflectionTexture ? std::clamp(0.2f + shininess, 0.0f, 1.0f) : 0.0f);
        glActiveTexture(GL_TEXTURE0 + 7);
        glBindTexture(GL_TEXTURE_2D, reflectionTexture);
    } else {
        glColor4f(modelColor.red / 65535.0f, modelColor.green / 65535.0f, modelColor.blue / 65535.0f, pass.fade);
    }
    // Unit 0 must be active again before the artwork is bound and, without a program, before
    // texturing is enabled, as both act on the active unit.
    glActiveTexture(GL_TEXTURE0);
    if (pass.docTexture)
        glBindTexture(GL_TEXTURE_2D, pass.docTexture);
    if (!p && pass.docTexture)
        glEnable(GL_TEXTURE_2D);
    if (wireFrame)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    renderCurModel();
    if (wireFrame)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (!p && pass.docTexture)
        glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (p) {
        // Units 1 to 7 are emptied and unit 0 made active again, so later drawing does not inherit
        // these pictures.
        for (int i = 1; i <= 7; ++i) {
            glActiveTexture(GLenum(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(0);
    }
}

// Uploads a label picture only when its generation differs from the one last seen. Both start at
// 0, so a slot still at generation 0 is skipped.
void StandardRender::update_label_textures()
{
    for (std::size_t i = 0; i < 6; ++i) {
        const std::uint32_t generation = VisualizerLabelImageGeneration(int(i));
        if (generation == m_labelGenerations[i])
            continue;
        // Noted before the picture is examined, so an unreadable one is not tried again until its
        // generation changes.
        m_labelGenerations[i] = generation;
        CGImageRef image = VisualizerLabelImage(int(i));
        const std::uint32_t* words = lv::image_pixels(image);
        if (!image || !words) {
            if (m_labelTextures[i])
                glDeleteTextures(1, &m_labelTextures[i]);
            m_labelTextures[i] = 0;
            continue;
        }
        if (!m_labelTextures[i])
            glGenTextures(1, &m_labelTextures[i]);
        glActiveTexture(GLenum(GL_TEXTURE1 + i));
        glBindTexture(GL_TEXTURE_2D, m_labelTextures[i]);
        // GL's default minifying filter expects mipmaps; none are uploaded, so without this the
        // texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Premultiplied native words, top row first: the shader reads rows from the top.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // GL counts row length in pixels, not bytes: 416 bytes a row means 104 pixels, even if the
        // picture is 100 wide. It is set back to 0 below because it would skew later uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(CGImageGetBytesPerRow(image) / 4));
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(CGImageGetWidth(image)), GLsizei(CGImageGetHeight(image)), 0,
            GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, words);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    glActiveTexture(GL_TEXTURE0);
}

// Clearing the generations makes the next draw upload the pictures again. reflectionTexture is
// left alone, as this class did not create it.
void StandardRender::releaseGL()
{
    for (std::uint32_t& t : m_labelTextures)
        if (t)
            glDeleteTextures(1, &t), t = 0;
    m_labelGenerations = {};
    Exhibit::releaseGL();
}

void BackDrop::initLazy()
{
    const ExhibitShaderSource& s = BackDropShaderSource();
    if (loadShaders(s.vertex, s.fragment) != 0)
        std::fprintf(stderr, "BackDrop: the backdrop's shaders did not build; drawing a plain backdrop\n");
}

// The corners at -1 and 1 fill the viewport when the matrices are identity. Depth testing and
// writing are off meanwhile, so the backdrop covers what is already there and cannot hide what
// follows.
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
    // In fixed-function drawing the bottom edge has 38 percent of the base colour and the top edge
    // all of it, with GL blending between.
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

// No program is built for the floor, so these colours are used directly. Blending is still enabled
// on return.
void Podium::draw(const ExhibitPass&)
{
    // A translucent floor: the mirrored model drawn before it shows through, fading.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The floor is tested against depth but does not write it, so it cannot block things drawn
    // later.
    glDepthMask(0);
    const float e = 3;
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glColor4f(0.55f, 0.56f, 0.6f, 0.55f);
    glVertex3f(-e, floorY, e);
    glVertex3f(e, floorY, e);
    // Alpha rises from 0.55 at the +z edge to 0.85 at the -z edge, so what lies beneath shows at
    // 45 percent there and 15 percent here.
    glColor4f(0.55f, 0.56f, 0.6f, 0.85f);
    glVertex3f(e, floorY, -e);
    glVertex3f(-e, floorY, -e);
    glEnd();
    glDepthMask(1);
}
