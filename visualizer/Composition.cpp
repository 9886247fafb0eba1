/*
 * Runs the built-in shader effects, each drawn as one quad into a texture the composition owns. An
 * effect is found by name in the effect table, either directly or through a descriptor file in the
 * bundle that also gives starting input values. The setters note real changes in m_changed,
 * needsRender reads it, and renderAtTime clears it once a frame is drawn. GL objects are made on
 * the first render and must be freed through releaseGL with their context current, because the
 * destructor makes no GL calls.
 */
#include "visualizer/Composition.h"

#include "platform/cf/CFDictionary.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFPropertyList.h"
#include "platform/cf/CFString.h"
#include "platform/files/Bundle.h"
#include "platform/files/FileSystem.h"
#include "platform/gl/GLSL.h"
#include "visualizer/CompositionEffects.h"
#include "visualizer/MediaSource.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// A descriptor is a few hundred bytes; anything much larger is not one of ours.
constexpr std::size_t kMaxDescriptorBytes = 64 * 1024;
constexpr const char* kFolder = "Compositions";

// A steady clock, so setting the system time cannot disturb when camera pictures fall due. Its
// zero point is arbitrary: use the result only against other values from here.
double seconds_now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string cf_text(CFTypeRef value)
{
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return {};
    // Text that needs more than 255 bytes of UTF-8 does not fit with its terminator and comes back
    // empty, not cut short.
    char text[256] = {};
    if (!CFStringGetCString(CFStringRef(value), text, sizeof text, kCFStringEncodingUTF8))
        return {};
    return text;
}

bool cf_number(CFTypeRef value, double* out)
{
    if (!value)
        return false;
    // Booleans have their own CF type and would fail the number test, so they are turned into 1 or
    // 0 first.
    if (CFGetTypeID(value) == CFBooleanGetTypeID()) {
        *out = CFBooleanGetValue(CFBooleanRef(value)) ? 1 : 0;
        return true;
    }
    return CFGetTypeID(value) == CFNumberGetTypeID() && CFNumberGetValue(CFNumberRef(value), kCFNumberDoubleType, out);
}

// The value returned is borrowed from the dictionary: do not release it, and do not use it after
// the dictionary is released. Anything that is not a dictionary, null included, gives null, so
// lookups can be chained without checks between them.
CFTypeRef dictionary_value(CFTypeRef dictionary, const char* key)
{
    if (!dictionary || CFGetTypeID(dictionary) != CFDictionaryGetTypeID())
        return nullptr;
    CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
    const void* value = k ? CFDictionaryGetValue(CFDictionaryRef(dictionary), k) : nullptr;
    if (k)
        CFRelease(k);
    return CFTypeRef(value);
}

CFTypeRef read_plist(const std::string& bytes)
{
    return lv::read_property_list(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

const Composition::Effect* effect_named(const std::string& name)
{
    for (const Composition::Effect& e : CompositionEffectTable())
        if (name == e.name)
            return &e;
    return nullptr;
}

GLuint compile(GLenum stage, const char* text)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "Composition: a shader did not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint build_program(const char* fragment)
{
    const GLuint v = compile(GL_VERTEX_SHADER, CompositionVertexShaderText());
    // The fragment shader is not compiled when the vertex shader failed, so only the vertex shader
    // can be left over to delete.
    const GLuint f = v ? compile(GL_FRAGMENT_SHADER, fragment) : 0;
    if (!v || !f) {
        if (v)
            glDeleteShader(v);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    // GL only flags attached shaders for deletion and frees them along with the program, so from
    // here the program is the one thing to clean up.
    glDeleteShader(v);
    glDeleteShader(f);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void set_linear_clamped()
{
    // Acts on whichever 2D texture is bound. GL's default minifying filter needs mipmaps, and none
    // are made here; without this line the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}

Composition::Composition(const Effect& effect) : m_effect(effect), m_name(effect.name)
{
    // m_values and m_images run parallel to the effect's inputs, and m_outputs to its outputs, so
    // one index serves port and value alike. Image inputs have a slot in m_values too, and number
    // inputs one in m_images, simply to keep the indexes equal.
    for (const CompositionPort& p : effect.inputs)
        m_values.push_back(p.defaultValue);
    m_images.resize(effect.inputs.size());
    for (const CompositionPort& p : effect.outputs)
        m_outputs.push_back(p.defaultValue);
}

// The GL objects went with releaseGL (the owner's context current); none is called here.
Composition::~Composition() = default;

const std::vector<std::string>& Composition::builtInCompositionNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Effect& e : CompositionEffectTable())
            list.emplace_back(e.name);
        return list;
    }();
    return names;
}

std::unique_ptr<Composition> Composition::compositionNamed(const std::string& name)
{
    const Effect* e = effect_named(name);
    return e ? std::unique_ptr<Composition>(new Composition(*e)) : nullptr;
}

std::string Composition::bundledCompositionPath(const std::string& name)
{
    const std::string folder = lv::bundle_directory();
    // A slash or a leading dot could lead out of the compositions folder or to a hidden file. The
    // empty test has to come before front(), which is undefined on an empty string.
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos || name.front() == '.')
        return {};
    const std::string path = lv::join_path(lv::join_path(folder, kFolder), name + ".qtz");
    return lv::path_is_file(path) ? path : std::string();
}

bool Composition::isBundledCompositionPath(const std::string& path)
{
    const std::string bundle = lv::bundle_directory();
    if (bundle.empty() || path.empty())
        return false;
    // Judged by where the path leads, links and ".." resolved.
    const std::string folder = lv::resolved_path(lv::join_path(bundle, kFolder));
    const std::string file = lv::resolved_path(path);
    // The parent must be the folder itself, so a file in a subfolder is turned down as well.
    return !folder.empty() && !file.empty() && lv::path_is_file(file) && lv::parent_path_of(file) == folder;
}

std::unique_ptr<Composition> Composition::compositionWithFile(const std::string& path)
{
    if (!isBundledCompositionPath(path)) {
        std::fprintf(stderr, "Composition \"%s\" refused: only the program's own compositions are shown\n",
                     path.c_str());
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A file that could not be opened leaves bytes empty and ends here together with a truly empty
    // one.
    if (bytes.empty() || bytes.size() > kMaxDescriptorBytes) {
        std::fprintf(stderr, "Composition \"%s\" could not be read\n", path.c_str());
        return nullptr;
    }
    CFTypeRef plist = read_plist(bytes);
    // A descriptor that does not parse needs no test of its own: the lookup gives null and the
    // effect name is then empty. The property list must live until the inputs are applied, as both
    // lookups borrow from it.
    std::unique_ptr<Composition> c = compositionNamed(cf_text(dictionary_value(plist, "Effect")));
    if (c)
        c->apply_inputs(dictionary_value(plist, "Inputs"));
    else
        std::fprintf(stderr, "Composition \"%s\" names no effect of ours\n", path.c_str());
    if (plist)
        CFRelease(plist);
    return c;
}

void Composition::apply_inputs(const void* dictionary)
{
    // Goes by the effect's ports, not the dictionary's keys, so unknown keys are ignored and a
    // missing or non-numeric one leaves the present value. Passing through setValueForInputKey
    // applies the range and rounding rules to stored values too.
    for (const CompositionPort& p : m_effect.inputs) {
        double value = 0;
        if (p.type != CompositionPortType::image
            && cf_number(dictionary_value(CFTypeRef(dictionary), p.name.c_str()), &value))
            (void)setValueForInputKey(p.name, value);
    }
}

const std::vector<CompositionPort>& Composition::inputPorts() const { return m_effect.inputs; }
const std::vector<CompositionPort>& Composition::outputPorts() const { return m_effect.outputs; }

const CompositionPort* Composition::inputPort(const std::string& key) const
{
    for (const CompositionPort& p : m_effect.inputs)
        if (p.name == key)
            return &p;
    return nullptr;
}

// Returns whether the key takes a number, not whether anything changed. NaN has to be refused: it
// would pass through the clamp, and since it never equals itself it would mark a change on every
// call.
bool Composition::setValueForInputKey(const std::string& key, double value)
{
    const CompositionPort* p = inputPort(key);
    if (!p || p->type == CompositionPortType::image || !std::isfinite(value))
        return false;
    // For a port that is not a plain number, with a range of 0 to 10, 12.7 is clamped to 10 and
    // 3.6 is rounded to 4.
    value = std::clamp(value, p->minimum, p->maximum);
    if (p->type != CompositionPortType::number)
        value = std::round(value);
    // inputPort returns a pointer into m_effect.inputs, so subtracting the start of that array
    // gives the port's index.
    double& stored = m_values[std::size_t(p - m_effect.inputs.data())];
    if (stored != value) {
        stored = value;
        m_changed = true;
    }
    return true;
}

double Composition::valueForInputKey(const std::string& key) const
{
    const CompositionPort* p = inputPort(key);
    return p ? m_values[std::size_t(p - m_effect.inputs.data())] : 0;
}

bool Composition::setImageForInputKey(const std::string& key, const CompositionImage& image)
{
    const CompositionPort* p = inputPort(key);
    if (!p || p->type != CompositionPortType::image)
        return false;
    CompositionImage& stored = m_images[std::size_t(p - m_effect.inputs.data())];
    // An image without a texture is stored as an empty one, so leftover sizes cannot count as a
    // change. The generation tells new contents under an unchanged texture name. The texture still
    // belongs to the caller; releaseGL does not delete it.
    const CompositionImage now = image.texture ? image : CompositionImage{};
    if (stored.texture != now.texture || stored.generation != now.generation || stored.width != now.width
        || stored.height != now.height) {
        stored = now;
        m_changed = true;
    }
    return true;
}

bool Composition::valueForOutputKey(const std::string& key, double* value) const
{
    // Image outputs are passed over as if unknown. A null `value` merely asks whether the output
    // exists.
    for (std::size_t i = 0; i < m_effect.outputs.size(); ++i)
        if (m_effect.outputs[i].name == key && m_effect.outputs[i].type != CompositionPortType::image) {
            if (value)
                *value = m_outputs[i];
            return true;
        }
    return false;
}

bool Composition::needsRender() const
{
    // The frame count makes the first frame due even with nothing changed. It also covers the
    // camera, which is not opened until that first render.
    if (m_changed || m_effect.animated || !m_framesRendered)
        return true;
    // The camera: each of its pictures is a new frame.
    return m_effect.camera && m_camera && m_camera->isNewImageAvailableForTime(seconds_now());
}

bool Composition::ensure_gl(int width, int height)
{
    // A failed build is remembered, so the shaders are not compiled and reported again on every
    // frame; releaseGL clears the flag.
    if (!m_program && !m_programFailed) {
        m_program = build_program(m_effect.fragment);
        m_programFailed = !m_program;
        if (m_programFailed)
            std::fprintf(stderr, "Composition %s: its shaders did not build; it shows nothing\n", m_name.c_str());
    }
    if (!m_program)
        return false;
    if (m_texture && m_framebuffer && width == m_width && height == m_height)
        return true;
    if (!m_texture)
        glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    set_linear_clamped();
    // Null data only reserves storage. The same texture name is kept through a resize, but its
    // contents are lost, so the caller has to draw afterwards.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!m_framebuffer)
        glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Zero sizes after a failure keep the early return above from matching, so the next call tries
    // the framebuffer again. The framebuffer is left bound here; renderAtTime puts the caller's
    // back.
    m_width = complete ? width : 0;
    m_height = complete ? height : 0;
    return complete;
}

void Composition::feed_camera()
{
    if (!m_effect.camera)
        return;
    if (!m_cameraTried) {
        // Opened on the first frame the effect draws, never before it is shown.
        m_cameraTried = true;
        m_camera = MediaSource::cameraSource();
    }
    // The camera runs on the steady clock, not on the time given to renderAtTime, which may start
    // anywhere or stand still.
    const double now = seconds_now();
    std::shared_ptr<const MediaFrame> frame;
    if (m_camera && m_camera->isNewImageAvailableForTime(now)) {
        frame = m_camera->copyImageForTime(now);
        // A device that gives no picture when it has one due was unplugged: the camera is
        // gone until the effect is made again.
        if (!frame)
            m_camera.reset();
    }
    const double connected = m_camera ? 1 : 0;
    for (std::size_t i = 0; i < m_effect.outputs.size(); ++i)
        if (m_effect.outputs[i].name == "CameraConnected")
            m_outputs[i] = connected;
    // With no new picture, or one whose words fall short of its size, the last uploaded texture
    // stays in use, even after the camera has gone.
    if (!frame || frame->width <= 0 || frame->height <= 0
        || frame->words.size() < std::size_t(frame->width) * std::size_t(frame->height))
        return;
    if (!m_cameraTexture)
        glGenTextures(1, &m_cameraTexture);
    glBindTexture(GL_TEXTURE_2D, m_cameraTexture);
    set_linear_clamped();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A picture of the same size reuses the texture's storage. The remembered size starts at zero
    // after releaseGL, so the first picture always takes the other branch and allocates.
    if (frame->width == m_cameraWidth && frame->height == m_cameraHeight)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frame->width, frame->height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        frame->words.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame->width, frame->height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     frame->words.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    m_cameraWidth = frame->width;
    m_cameraHeight = frame->height;
}

bool Composition::renderAtTime(double seconds, int width, int height)
{
    if (width < 16 || height < 16 || width > 4096 || height > 4096 || !std::isfinite(seconds))
        return false;
    // The caller's bindings are read before feed_camera and ensure_gl, because ensure_gl may bind
    // its own framebuffer even when it fails.
    GLint drawFramebuffer = 0, readFramebuffer = 0, program = 0, activeTexture = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Comes before the shaders are checked, so the CameraConnected output is kept up to date even
    // if they do not build.
    feed_camera();
    const bool ready = ensure_gl(width, height);
    if (ready) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glViewport(0, 0, width, height);
        // Covers the depth, blend and culling switches turned off next; the program, framebuffers,
        // viewport and active unit are put back by hand below.
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(m_program);
        glUniform1f(glGetUniformLocation(m_program, "Time"), GLfloat(seconds));
        int unit = 0;
        // Gives each image the next texture unit and three uniforms built from its name: for
        // "Camera" these are Camera, HasCamera and CameraSize. A uniform the shader lacks has
        // location -1, which GL ignores, so effects need not declare them all.
        auto bind_image = [&](const std::string& name, std::uint32_t texture, int w, int h) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniform1i(glGetUniformLocation(m_program, name.c_str()), unit);
            glUniform1f(glGetUniformLocation(m_program, ("Has" + name).c_str()), texture ? 1.0f : 0.0f);
            glUniform2f(glGetUniformLocation(m_program, (name + "Size").c_str()), GLfloat(w), GLfloat(h));
            ++unit;
        };
        for (std::size_t i = 0; i < m_effect.inputs.size(); ++i) {
            const CompositionPort& p = m_effect.inputs[i];
            if (p.type == CompositionPortType::image)
                bind_image(p.name, m_images[i].texture, m_images[i].width, m_images[i].height);
            else
                glUniform1f(glGetUniformLocation(m_program, p.name.c_str()), GLfloat(m_values[i]));
        }
        if (m_effect.camera)
            bind_image("Camera", m_cameraTexture, m_cameraWidth, m_cameraHeight);
        glBegin(GL_QUADS);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
        // Unbinds each unit used, so the caller does not find this effect's images still bound
        // there.
        for (int u = 0; u < unit; ++u) {
            glActiveTexture(GLenum(GL_TEXTURE0 + u));
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glPopAttrib();
        // Cleared only after drawing: when ensure_gl fails, needsRender goes on asking for a
        // frame.
        m_changed = false;
        ++m_framesRendered;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    glUseProgram(GLuint(program));
    glActiveTexture(GLenum(activeTexture));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return ready;
}

void Composition::releaseGL()
{
    // Needs the context that made these objects to be current. Input values and the open camera
    // are kept, so the composition can carry on in another context.
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
    for (std::uint32_t* t : { &m_texture, &m_cameraTexture })
        if (*t)
            glDeleteTextures(1, t);
    if (m_program)
        glDeleteProgram(m_program);
    m_framebuffer = m_texture = m_cameraTexture = m_program = 0;
    // A new context may accept shaders the last one refused, so the build is tried once more.
    m_programFailed = false;
    m_width = m_height = m_cameraWidth = m_cameraHeight = 0;
    // The next frame is drawn afresh in whatever context comes next.
    m_framesRendered = 0;
    m_changed = true;
}

std::string Composition::inputValuesAsPropertyList() const
{
    CFMutableDictionaryRef d =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    if (!d)
        return {};
    for (std::size_t i = 0; i < m_effect.inputs.size(); ++i) {
        // Images are left out because a texture name means nothing once saved.
        if (m_effect.inputs[i].type == CompositionPortType::image)
            continue;
        CFStringRef key = CFStringCreateWithCString(nullptr, m_effect.inputs[i].name.c_str(), kCFStringEncodingUTF8);
        CFNumberRef value = CFNumberCreate(nullptr, kCFNumberDoubleType, &m_values[i]);
        if (key && value)
            CFDictionarySetValue(d, key, value);
        // The dictionary's callbacks retain key and value, so the references made here are given
        // up in every case, including when only one of the two could be created.
        if (key)
            CFRelease(key);
        if (value)
            CFRelease(value);
    }
    std::string xml;
    if (!lv::write_property_list(d, kCFPropertyListXMLFormat_v1_0, xml))
        xml.clear();
    CFRelease(d);
    return xml;
}

void Composition::setInputValuesFromPropertyList(const std::string& xml)
{
    // Empty or oversized text leaves all inputs as they were. Unlike a descriptor file, the inputs
    // are the top-level dictionary here, matching what inputValuesAsPropertyList writes.
    if (xml.empty() || xml.size() > kMaxDescriptorBytes)
        return;
    CFTypeRef plist = read_plist(xml);
    apply_inputs(plist);
    if (plist)
        CFRelease(plist);
}
