/*
 * Builds and draws a set of small OpenGL scenes, each pairing a GLSL program with a teapot, sphere
 * or quad. The base class fixes the order: initLazy compiles the program, has the subclass make
 * its textures, then sends the starting uniforms with the program current; draw later selects the
 * program, calls the subclass's drawFrame and resets the shared GL state. A failed build is logged
 * and the object is still drawn in fixed-function grey. Image textures are computed on the CPU by
 * draw_picture from wrapped value noise. A table at the end maps a menu index to a name and a
 * factory.
 */
#include "visualizer/ShaderExhibits.h"

#include "platform/gl/GLSL.h"
#include "visualizer/NoiseTexture.h"
#include "visualizer/ParametricSurfaces.h"
#include "visualizer/VisualizerShaders.h"
#include "visualizer/records/VisualizerSettingsDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A smooth pseudo-random field over the plane, wrapping every `period` units in x so that
// a picture made of it closes round a sphere.
float field(float x, float y, float period, int octaves, unsigned seed)
{
    // Unsigned arithmetic wraps on overflow, so the mixing is well defined even for negative cell
    // indices. The low 16 bits divided by 65535 give a repeatable value from 0 to 1 for each cell
    // and seed.
    auto hash = [seed](int i, int j) {
        unsigned h = unsigned(i) * 374761393u + unsigned(j) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Octave o has twice the cells of the one before, so the wrap doubles with it: period 8
        // gives 8, 16, then 32 cells. The whole part of period must be at least 1, or the modulo
        // below divides by zero.
        const int wrap = int(period) << o;
        const float fx = x * float(1 << o), fy = y * float(1 << o);
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        float tx = fx - float(ix), ty = fy - float(iy);
        // The smoothstep curve has zero slope at 0 and 1, which hides the cell edges: 0.25 becomes
        // 0.15625 and 0.5 stays 0.5.
        tx = tx * tx * (3 - 2 * tx), ty = ty * ty * (3 - 2 * ty);
        // C++ keeps the sign in a remainder, hence the second modulo: for wrap 8, i = -1 gives -1,
        // then 7. Only i wraps; j runs on freely. The 977 shifts each octave to other rows of the
        // hash so the octaves do not repeat one another's values.
        auto at = [&](int i, int j) { return hash(((i % wrap) + wrap) % wrap, j + o * 977); };
        const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
        const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
        sum += (a + (b - a) * ty) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
    }
    // Dividing by the summed weights keeps the result between 0 and 1 for any octave count above
    // zero; five octaves sum to 0.96875.
    return sum / total;
}

// The pictures the demonstrations show, drawn by the program: an earth by day and by
// night, its clouds (red) and gloss (green), a tangent-space normal map of round bumps,
// a room to reflect, and a ring mark. RGBA, top row first.
std::vector<std::uint8_t> draw_picture(const std::string& picture, int* width, int* height)
{
    // The Earth names and the plain names yield identical pixels; they are the picture names used
    // by two different exhibits.
    const bool earth = picture == "Day" || picture == "Night" || picture == "Clouds" || picture == "EarthDay"
        || picture == "EarthNight" || picture == "EarthClouds";
    // The globe and room pictures are twice as wide as high, as a longitude-latitude map needs;
    // the others, and any unknown name, are 128 square.
    const int w = earth || picture == "House" ? 256 : 128, h = earth || picture == "House" ? 128 : 128;
    *width = w, *height = h;
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            const float u = float(x) / float(w), v = float(y) / float(h);
            float r = 0, g = 0, b = 0, a = 1;
            // Eight units across with a period of 8 makes the right edge meet the left. Day, night
            // and clouds share this field, its seed and the 0.52 threshold, so coasts, city lights
            // and ocean gloss line up; change them together.
            const float land = field(u * 8, v * 4, 8, 5, 1);
            // Zero at the middle row and 1 at the top edge, so the ice above 0.86 covers about the
            // outer 7% of the height at each pole.
            const float latitude = std::fabs(v - 0.5f) * 2;
            if (picture == "Day" || picture == "EarthDay") {
                if (latitude > 0.86f)
                    r = g = b = 0.95f;
                else if (land > 0.52f)
                    r = 0.1f + land * 0.35f, g = 0.35f + land * 0.25f - latitude * 0.1f, b = 0.1f;
                else
                    r = 0.05f, g = 0.15f + land * 0.2f, b = 0.45f + land * 0.3f;
            } else if (picture == "Night" || picture == "EarthNight") {
                // A finer field with its own seed scatters the lights; they appear on land alone
                // and stop at latitude 0.8, short of the ice.
                const float lights = field(u * 64, v * 32, 64, 2, 2);
                if (land > 0.52f && latitude < 0.8f && lights > 0.62f)
                    r = 1.0f, g = 0.8f, b = 0.4f;
                else
                    r = 0.01f, g = 0.01f, b = 0.03f;
            } else if (picture == "Clouds" || picture == "EarthClouds") {
                // Noise of 0.5 or less gives clear sky, 0.6 gives 0.3, and anything above about
                // 0.83 is full cloud.
                r = std::clamp((field(u * 16, v * 8, 16, 5, 3) - 0.5f) * 3.0f, 0.0f, 1.0f);
                g = land > 0.52f ? 0.0f : 1.0f; // the oceans shine
                b = 0;
            } else if (picture == "face_norm") {
                // Bumps on a grid of 8: the normal leans away from each bump's centre.
                const float cx = std::fmod(u * 8, 1.0f) - 0.5f, cy = std::fmod(v * 8, 1.0f) - 0.5f;
                const float d = std::sqrt(cx * cx + cy * cy);
                float nx = 0, ny = 0;
                // The lean grows with distance from the centre and reaches 0.64 at the rim,
                // leaving nz about 0.77. The y part is negated because picture rows run downward
                // while the normal's y points up.
                if (d < 0.4f)
                    nx = cx * 1.6f, ny = -cy * 1.6f;
                const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
                // Maps each component from -1..1 to 0..1 for storage. The flat ground between
                // bumps, normal (0, 0, 1), is stored as bytes 127, 127, 255.
                r = nx * 0.5f + 0.5f, g = ny * 0.5f + 0.5f, b = nz * 0.5f + 0.5f;
            } else if (picture == "House") {
                // Sky above a warm floor, windows as bright bands.
                if (v < 0.5f)
                    r = 0.45f + v * 0.6f, g = 0.6f + v * 0.5f, b = 0.95f;
                else
                    r = 0.55f, g = 0.4f, b = 0.3f;
                if (std::fmod(u * 6, 1.0f) < 0.3f && v > 0.3f && v < 0.45f)
                    r = g = b = 1;
            } else if (picture == "ZQX") {
                const float dx = u - 0.5f, dy = v - 0.5f, d = std::sqrt(dx * dx + dy * dy);
                // The ring lives in alpha alone: the colour is the same over the whole square, and
                // alpha is 1 between radii 0.38 and 0.46 of the width, roughly 49 to 59 pixels.
                a = d > 0.38f && d < 0.46f ? 1.0f : 0.0f;
                r = 0.95f, g = 0.75f, b = 0.2f;
            }
            // The clamp comes before the cast because converting an out-of-range float to a byte
            // is undefined. Alpha needs none, being exactly 0 or 1 above. A name matching no
            // branch comes out opaque black.
            p[0] = std::uint8_t(std::clamp(r, 0.0f, 1.0f) * 255);
            p[1] = std::uint8_t(std::clamp(g, 0.0f, 1.0f) * 255);
            p[2] = std::uint8_t(std::clamp(b, 0.0f, 1.0f) * 255);
            p[3] = std::uint8_t(a * 255);
        }
    return pixels;
}

const _Parameter make_parameter(std::initializer_list<float> current, std::initializer_list<float> min,
    std::initializer_list<float> max, std::initializer_list<float> delta)
{
    // Each list fills its array from element 0 and must not be longer than it. One-value lists set
    // just the first element, which is the one setUniform1 sends.
    _Parameter p;
    std::copy(current.begin(), current.end(), p.current);
    std::copy(min.begin(), min.end(), p.min);
    std::copy(max.begin(), max.end(), p.max);
    std::copy(delta.begin(), delta.end(), p.delta);
    return p;
}

// The Gooch colour tables.
constexpr float kWarm[3][3] = { { 0.6f, 0.6f, 0.0f }, { 1.0f, 0.7f, 0.1f }, { 0.5f, 0.7f, 0.2f } };
// Row i pairs with row i of the warm table; Gooch steps through both with one index, so they need
// equal row counts.
constexpr float kCool[3][3] = { { 0.0f, 0.0f, 0.6f }, { 0.3f, 0.1f, 0.5f }, { 0.0f, 0.0f, 0.5f } };

} // namespace

// ---- the shared shape ----

std::string ShaderDemonstration::descriptionFilename(const std::string& directory) const
{
    // Uses className, not name, so the wood exhibit's file is WoodShader.rtf without the blank.
    return directory + "/" + className() + ".rtf";
}

void ShaderDemonstration::initLazy()
{
    // The source is looked up by class name; a missing entry and a failed load (a nonzero result)
    // both end in the same log line, and setup goes on.
    const ExhibitShaderSource* s = DemonstrationShaderSource(className());
    if (!s || loadShaders(s->vertex, s->fragment) != 0)
        std::fprintf(stderr, "%s\n", failureText().c_str());
    // Made even when the program failed, because drawFrame binds the textures either way.
    makeTextures();
    if (program_object) {
        // glUniform calls write to the current program, so it must be selected before the subclass
        // sends its values.
        glUseProgram(program_object);
        setInitialUniforms();
    }
    glActiveTexture(GL_TEXTURE0);
}

void ShaderDemonstration::draw(const ExhibitPass&)
{
    if (!modelVisible)
        return;
    // Without a program the fixed pipeline draws the object in light grey, so drawFrame has to
    // work in both cases and guard its own uniform calls.
    if (program_object)
        glUseProgram(program_object);
    else
        glColor4f(0.8f, 0.8f, 0.8f, 1);
    drawFrame();
    // Resets unit 0's 2D binding and the program for whatever is drawn next. Volume textures and
    // other units are not covered here, so each drawFrame that uses them unbinds them itself.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

// Needs the GL context current. Clearing the list keeps a second call from deleting the same names
// again; the subclasses' texture fields keep their old numbers until makeTextures assigns new
// ones.
void ShaderDemonstration::releaseGL()
{
    if (!m_textures.empty())
        glDeleteTextures(GLsizei(m_textures.size()), m_textures.data());
    m_textures.clear();
    Exhibit::releaseGL();
}

std::uint32_t ShaderDemonstration::newTexture()
{
    GLuint t = 0;
    glGenTextures(1, &t);
    // A zero name means generation failed; it is returned but not recorded.
    if (t)
        m_textures.push_back(t);
    return t;
}

std::uint32_t ShaderDemonstration::makeNoiseTexture()
{
    const std::uint32_t t = newTexture();
    glActiveTexture(GL_TEXTURE0);
    // The builder takes no texture argument and works on the current GL_TEXTURE_3D binding, so the
    // bind has to come first.
    glBindTexture(GL_TEXTURE_3D, t);
    (void)BuildNoise3DTexture(); // without memory the texture stays empty, the object still drawn
    glBindTexture(GL_TEXTURE_3D, 0);
    return t;
}

std::uint32_t ShaderDemonstration::makeImageTexture(const char* picture, bool flipped)
{
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels = draw_picture(picture, &w, &h);
    // Swaps row y with row h - 1 - y, 0 with 127 for a height of 128. GL puts the first uploaded
    // row at t = 0, so flipping places the picture's top at t = 1.
    if (flipped)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(pixels.begin() + std::ptrdiff_t(y) * w * 4, pixels.begin() + std::ptrdiff_t(y + 1) * w * 4,
                pixels.begin() + std::ptrdiff_t(h - 1 - y) * w * 4);
    const std::uint32_t t = newTexture();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t);
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating in S lets filtering blend across the globe's seam, where the noise wraps; clamping
    // in T keeps the top and bottom rows from bleeding into each other.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

// Like the other setters, this needs program_object built and current. A name the linker dropped
// gives location -1, which glUniform ignores silently, so a misspelt name shows no error.
void ShaderDemonstration::setUniform(const char* n, float a) { glUniform1f(glGetUniformLocation(program_object, n), a); }

void ShaderDemonstration::setUniform(const char* n, float a, float b) { glUniform2f(glGetUniformLocation(program_object, n), a, b); }

void ShaderDemonstration::setUniform(const char* n, float a, float b, float c)
{
    glUniform3f(glGetUniformLocation(program_object, n), a, b, c);
}

void ShaderDemonstration::setUniformInt(const char* n, int a) { glUniform1i(glGetUniformLocation(program_object, n), a); }

void ShaderDemonstration::setUniform1(const char* n, const _Parameter& p)
{
    glUniform1fv(glGetUniformLocation(program_object, n), 1, p.current);
}

void ShaderDemonstration::setUniform3(const char* n, const _Parameter& p)
{
    glUniform3fv(glGetUniformLocation(program_object, n), 1, p.current);
}

// Leaves the given unit active, which later bind calls depend on: a plain glBindTexture after it
// acts on that same unit.
void ShaderDemonstration::bindTexture(int unit, std::uint32_t texture, bool volume)
{
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(volume ? GL_TEXTURE_3D : GL_TEXTURE_2D, texture);
}

void ShaderDemonstration::drawTeapot(int grid) { (void)DrawTeapot(grid, 0.5f, GL_FILL); }

// ---- the members ----

void Bumpmap::initLazy()
{
    // The base runs first, so the program is built, its textures made and its uniforms sent once
    // before the relink below.
    ShaderDemonstration::initLazy();
    if (!program_object)
        return;
    // The tangent frame comes in as attributes at fixed places: bound, then linked again.
    glBindAttribLocation(program_object, 4, "Tangent");
    glBindAttribLocation(program_object, 5, "Binormal");
    // Attribute places take effect only at a link, and linking resets the uniforms to their
    // initial values, so setInitialUniforms has to run again afterwards.
    glLinkProgram(program_object);
    glUseProgram(program_object);
    setInitialUniforms();
}

void Bumpmap::makeTextures() { bumpmap_texture = makeImageTexture("face_norm", false); }

void Bumpmap::setInitialUniforms()
{
    setUniformInt("NormalMap", 0);
    setUniform("BaseColor", 0.8f, 0.7f, 0.3f);
    setUniform("SpecularFactor", 0.7f);
    setUniform("DiffuseFactor", 0.7f);
    setUniform("LightPosition", 0, 0, 5);
}

void Bumpmap::drawFrame()
{
    bindTexture(0, bumpmap_texture);
    if (program_object) {
        // A location of -1 means the linked program does not use that attribute. The quad is flat,
        // so one constant tangent and binormal serve all four corners and no per-vertex data is
        // needed.
        const GLint tangent = glGetAttribLocation(program_object, "Tangent");
        const GLint binormal = glGetAttribLocation(program_object, "Binormal");
        if (tangent >= 0)
            glVertexAttrib3f(GLuint(tangent), 0, 1, 0);
        if (binormal >= 0)
            glVertexAttrib3f(GLuint(binormal), 1, 0, 0);
    }
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    // The bottom edge takes t = 1 because this picture is uploaded unflipped, with its top row at
    // t = 0.
    glTexCoord2f(0, 1);
    glVertex3f(-0.5f, -0.5f, 0);
    glTexCoord2f(1, 1);
    glVertex3f(0.5f, -0.5f, 0);
    glTexCoord2f(1, 0);
    glVertex3f(0.5f, 0.5f, 0);
    glTexCoord2f(0, 0);
    glVertex3f(-0.5f, 0.5f, 0);
    glEnd();
}

void Cloud1::setInitialUniforms()
{
    setUniform("LightPos", 0, 0, 4);
    setUniform("Scale", 0.6f);
    setUniform("SkyColor", 0, 0, 0.8f);
    setUniform("CloudColor", 0.8f, 0.8f, 0.8f);
    setUniformInt("Noise", 0);
}

void Cloud1::drawFrame()
{
    bindTexture(0, noise_texture, true);
    drawTeapot(16);
    // The base's draw clears just the 2D target, so the volume binding is dropped here while unit
    // 0 is still active.
    glBindTexture(GL_TEXTURE_3D, 0);
}

Cloud2::Cloud2() : scale(make_parameter({ 0.6f }, { 0.3f }, { 0.9f }, { 0.0002f })) { }

void Cloud2::setInitialUniforms()
{
    setUniform("LightPos", 0, 0, 4);
    setUniform1("Scale", scale);
    setUniform("SkyColor", 0, 0, 0.8f);
    setUniform("CloudColor", 0.8f, 0.8f, 0.8f);
    setUniformInt("Noise", 0);
}

void Cloud2::drawFrame()
{
    // The parameter advances even without a program. The uniform keeps its old value until sent
    // again, so the new one goes out before the teapot is drawn.
    AnimateParameter(&scale);
    if (program_object)
        setUniform1("Scale", scale);
    bindTexture(0, noise_texture, true);
    drawTeapot(16);
    glBindTexture(GL_TEXTURE_3D, 0);
}

void Earth::makeTextures()
{
    day_texture = makeImageTexture("Day", true);
    night_texture = makeImageTexture("Night", true);
    clouds_texture = makeImageTexture("Clouds", true);
    zqx_texture = makeImageTexture("ZQX", true);
}

void Earth::setInitialUniforms()
{
    setUniform("LightPosition", -4.5f, 0, 0.5f);
    setUniformInt("EarthDay", 4);
    setUniformInt("EarthNight", 5);
    setUniformInt("EarthCloudGloss", 6);
    setUniformInt("EarthZQX", 7);
}

void Earth::drawFrame()
{
    // Units 4 to 7 must agree with the sampler numbers in setInitialUniforms.
    bindTexture(7, zqx_texture);
    bindTexture(4, day_texture);
    bindTexture(5, night_texture);
    bindTexture(6, clouds_texture);
    glActiveTexture(GL_TEXTURE0);
    glPushMatrix();
    // Turns the sphere's z axis to point up along y; the push and pop keep the turn from reaching
    // later drawing.
    glRotatef(-90, 1, 0, 0);
    DrawExhibitSphere(0.5f, 30, 30);
    glPopMatrix();
    // The base's draw resets unit 0 alone, so these four are emptied here.
    for (int unit = 4; unit <= 7; ++unit)
        bindTexture(unit, 0);
}

void EnvMap::setInitialUniforms()
{
    setUniform("LightPos", 0, 0, 4);
    setUniform("BaseColor", 1, 1, 0);
    setUniform("MixRatio", 0.8f);
    setUniformInt("EnvMap", 0);
}

// A colour channel of 65535 becomes 1.0. This overwrites the yellow of setInitialUniforms before
// the first teapot is drawn.
void EnvMap::drawFrame()
{
    // The model colour as the controls have it now: a change shows on the next frame.
    if (program_object)
        setUniform("BaseColor", gVisualizerModelColor.red / 65535.0f, gVisualizerModelColor.green / 65535.0f,
            gVisualizerModelColor.blue / 65535.0f);
    bindTexture(0, reflection_texture);
    drawTeapot(16);
}

// Only y has a range and a step; x and z have equal limits and zero delta, so the offset runs
// between -0.45 and 0.25 along y.
Eroded::Eroded() : offset(make_parameter({ 0, 0, 0 }, { 0, -0.45f, 0 }, { 0, 0.25f, 0 }, { 0, 0.01f, 0 })) { }

void Eroded::setInitialUniforms()
{
    setUniform("LightPosition", 0, 0, 4);
    setUniform("Scale", 0.6f);
    setUniform3("Offset", offset);
    setUniformInt("sampler3d", 0);
}

void Eroded::drawFrame()
{
    AnimateParameter(&offset);
    if (program_object)
        setUniform3("Offset", offset);
    bindTexture(0, noise_texture, true);
    drawTeapot(16);
    glBindTexture(GL_TEXTURE_3D, 0);
}

void Fire::setInitialUniforms()
{
    setUniform("LightPos", 0, 0, 4);
    setUniform("NoiseScale", 1.2f);
    setUniform("Scale", 0.4f);
    setUniform("Color1", 0.8f, 0.7f, 0);
    setUniform("Color2", 0.6f, 0.1f, 0);
    setUniformInt("Noise", 0);
}

void Fire::drawFrame()
{
    bindTexture(0, noise_texture, true);
    drawTeapot(16);
    glBindTexture(GL_TEXTURE_3D, 0);
}

Gooch::Gooch()
{
    std::copy_n(kWarm[0], 3, warm);
    std::copy_n(kCool[0], 3, cool);
}

// The counter runs one step per call. From 250, the first 250 calls hold the colours (249 down to
// 0), the next 29 blend (-1 to -29), and the call reaching -30 moves to the next row, so a stage
// lasts 280 calls and the three rows repeat after 840.
bool Gooch::advanceColorCycle()
{
    const std::int32_t p = --color_cycle_pause;
    if (p >= 0)
        return false;
    const std::int32_t next = cur_color == 2 ? 0 : cur_color + 1;
    if (p > -30) {
        // Both operands are negative, so t climbs from 1/30 to 29/30. At p = -15 it is 0.5, and
        // the first warm red is halfway from 0.6 to 1.0, at 0.8.
        const float t = float(p) / -30.0f;
        for (int i = 0; i < 3; ++i) {
            warm[i] = (1 - t) * kWarm[cur_color][i] + t * kWarm[next][i];
            cool[i] = (1 - t) * kCool[cur_color][i] + t * kCool[next][i];
        }
        return true;
    }
    // The switch keeps the last blend's colours; the next blend starts from the table.
    color_cycle_pause = 250;
    cur_color = next;
    return true;
}

void Gooch::setInitialUniforms()
{
    // Sends the members rather than the table's first row, so a program built again in mid-cycle
    // picks up the present colours.
    setUniform("WarmColor", warm[0], warm[1], warm[2]);
    setUniform("CoolColor", cool[0], cool[1], cool[2]);
    setUniform("SurfaceColor", 0.75f, 0.75f, 0.75f);
    setUniform("LightPosition", 0, 10, 0);
    setUniform("DiffuseWarm", 0.4f);
    setUniform("DiffuseCool", 0.4f);
}

void Gooch::drawFrame()
{
    // The cycle call stands first in the condition so that it still advances when there is no
    // program.
    if (advanceColorCycle() && program_object) {
        setUniform("WarmColor", warm[0], warm[1], warm[2]);
        setUniform("CoolColor", cool[0], cool[1], cool[2]);
    }
    drawTeapot(16);
    // The outline needs the fixed pipeline, where glColor decides the colour; the surface program
    // would shade the lines.
    glUseProgram(0);
    // The outline: the back faces' edges drawn thick and black behind the surface.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    // The pushed groups cover the line width, colour, culling, polygon mode, blend function and
    // enables changed below. Another kind of state changed here needs its own bit, or it leaks
    // into later drawing.
    glLineWidth(4);
    glColor3f(0, 0, 0);
    // With front faces culled, the back faces' wide lines stick out past the silhouette, which is
    // what shows as the outline.
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    // Smoothed lines carry their edge coverage in alpha, so they need this blend to look soft.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    drawTeapot(16);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPopAttrib();
}

void Granite::setInitialUniforms()
{
    setUniform("LightPosition", 0, 0, 4);
    setUniform("Scale", 0.2f);
    setUniform("NoiseScale", 5.0f);
    setUniformInt("Noise", 0);
}

void Granite::drawFrame()
{
    bindTexture(0, noise_texture, true);
    drawTeapot(16);
    glBindTexture(GL_TEXTURE_3D, 0);
}

// All three axes share one range and step, so the offset starts at zero and moves along the
// diagonal.
VertexNoise::VertexNoise() : offset(make_parameter({ 0, 0, 0 }, { 0, 0, 0 }, { 100, 100, 100 }, { 0.1f, 0.1f, 0.1f })) { }

void VertexNoise::setInitialUniforms()
{
    setUniform("SurfaceColor", 0.2f, 0.8f, 0.4f);
    setUniform("LightPosition", 0, 0, 5);
    setUniform3("offset", offset);
    setUniform("scaleIn", 2.0f);
    setUniform("scaleOut", 0.1f);
}

void VertexNoise::drawFrame()
{
    AnimateParameter(&offset);
    if (program_object)
        setUniform3("offset", offset);
    // A coarser grid than the 16 used by the other teapots; no texture is bound because this class
    // makes none.
    drawTeapot(8);
}

void Wood1::setInitialUniforms()
{
    setUniform("GrainSizeRecip", 1.0f);
    setUniform("Scale", 1.0f);
    setUniform("LightPosition", 0, 0, 4);
    setUniform("DarkColor", 0.6f, 0.3f, 0.1f);
    setUniform("spread", 0.15f, 0.075f, 0);
}

void Wood2::setInitialUniforms()
{
    setUniform("LightPos", 0, 0, 4);
    setUniform("Scale", 2.0f);
    setUniform("LightWoodColor", 0.6f, 0.3f, 0.1f);
    setUniform("DarkWoodColor", 0.4f, 0.2f, 0.07f);
    setUniform("RingFreq", 4.0f);
    setUniform("NoiseScale", 0.5f, 0.1f, 0.1f);
    setUniform("Noisiness", 3.0f);
    setUniformInt("Noise", 0);
    setUniform("GrainThreshold", 0.5f);
    setUniform("LightGrains", 1.0f);
    setUniform("GrainScale", 27.0f);
}

void Wood2::drawFrame()
{
    bindTexture(0, noise_texture, true);
    drawTeapot(16);
    glBindTexture(GL_TEXTURE_3D, 0);
}

// Graininess starts at its upper limit of 0.3, while the period starts inside its range of 0.6 to
// 1.0.
WoodShader::WoodShader()
    : graininess(make_parameter({ 0.3f }, { 0.2f }, { 0.3f }, { 0.001f }))
    , period(make_parameter({ 0.9f }, { 0.6f }, { 1.0f }, { 0.001f }))
{
}

void WoodShader::setInitialUniforms()
{
    setUniform("seed", -0.16f, 6.21f);
    setUniform1("graininess", graininess);
    setUniform("linecount", 11.73f);
    setUniform1("lineperiod", period);
    setUniform("linethickness", 0.17f);
    setUniform("lininess", 0.06f);
    setUniformInt("Noise", 0);
    setUniform("LightPosition", 0, 0, 4);
}

void WoodShader::drawFrame()
{
    AnimateParameter(&graininess);
    AnimateParameter(&period);
    if (program_object) {
        setUniform1("graininess", graininess);
        setUniform1("lineperiod", period);
    }
    bindTexture(0, noise_texture, true);
    drawTeapot(16);
    glBindTexture(GL_TEXTURE_3D, 0);
}

// EmulateFFFS inherits these values and the quad below, differing in its class name and thus in
// the program loaded, so a change here alters both exhibits.
void EmulateFFVS::setInitialUniforms()
{
    setUniform("BrickColor", 0.7f, 0.1f, 0);
    setUniform("MortarColor", 0.85f, 0.86f, 0.84f);
    setUniform("LightPosition", 0, 1, 1);
    setUniform("BrickSize", 0.3f, 0.15f);
    setUniform("BrickPct", 0.9f, 0.85f);
}

void EmulateFFVS::drawFrame()
{
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glVertex3f(-0.5f, -0.5f, 0);
    glVertex3f(0.5f, -0.5f, 0);
    glVertex3f(0.5f, 0.5f, 0);
    glVertex3f(-0.5f, 0.5f, 0);
    glEnd();
}

void EarthOrbit::makeTextures()
{
    day_texture = makeImageTexture("EarthDay", true);
    night_texture = makeImageTexture("EarthNight", true);
    clouds_texture = makeImageTexture("EarthClouds", true);
}

void EarthOrbit::setInitialUniforms()
{
    setUniform("LightPosition", 3, 0, -3);
    setUniformInt("EarthDay", 0);
    setUniformInt("EarthNight", 1);
    setUniformInt("EarthCloudGloss", 2);
}

void EarthOrbit::drawFrame()
{
    // Units 0 to 2 match the sampler numbers above, unlike Earth, which uses 4 to 7.
    bindTexture(0, day_texture);
    bindTexture(1, night_texture);
    bindTexture(2, clouds_texture);
    glActiveTexture(GL_TEXTURE0);
    glPushMatrix();
    glRotatef(-90, 1, 0, 0);
    DrawExhibitSphere(0.5f, 30, 30);
    glPopMatrix();
    // Units 2 and 1 are cleared here; the base's draw then returns to unit 0 and clears that one.
    bindTexture(2, 0);
    bindTexture(1, 0);
}

// ---- the catalogue ----

namespace {

// Gives each class a plain function of one common signature, so the table can hold its address.
template <class T> std::unique_ptr<ShaderDemonstration> make() { return std::make_unique<T>(); }

struct Entry {
    const char* name;
    std::unique_ptr<ShaderDemonstration> (*make)();
};

// The position is the menu index, so reordering rows changes what a given index makes. Names are
// repeated as literals so the menu can list them without building an exhibit; each should equal
// what the class's name() returns.
const Entry kCatalogue[] = {
    { "Bumpmap", make<Bumpmap> },
    { "Cloud1", make<Cloud1> },
    { "Cloud2", make<Cloud2> },
    { "Earth", make<Earth> },
    { "EnvMap", make<EnvMap> },
    { "Eroded", make<Eroded> },
    { "Fire", make<Fire> },
    { "Gooch", make<Gooch> },
    { "Granite", make<Granite> },
    { "VertexNoise", make<VertexNoise> },
    { "Wood1", make<Wood1> },
    { "Wood2", make<Wood2> },
    { "Wood Shader", make<WoodShader> },
    { "EmulateFFVS", make<EmulateFFVS> },
    { "EmulateFFFS", make<EmulateFFFS> },
    { "EarthOrbit", make<EarthOrbit> },
};

} // namespace

// Derived from the table, so a new row is counted without further edits.
int ShaderDemonstrationCount() { return int(sizeof kCatalogue / sizeof kCatalogue[0]); }

std::unique_ptr<ShaderDemonstration> MakeShaderDemonstration(int index)
{
    if (index < 0 || index >= ShaderDemonstrationCount())
        return nullptr;
    return kCatalogue[index].make();
}

// The returned text is a string literal and must not be freed; an index out of range gives an
// empty string, not null.
const char* ShaderDemonstrationName(int index)
{
    return index >= 0 && index < ShaderDemonstrationCount() ? kCatalogue[index].name : "";
}
