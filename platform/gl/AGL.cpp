/*
 * Carries out the AGL calls on EGL with no window surface: a context draws into framebuffer
 * objects of its own, backed by a texture. display() opens EGL once and makes a root context with
 * which the others share their objects. Setting a drawable records its size and marks it changed;
 * the framebuffers are built once the context is current. aglSwapBuffers reads the picture back
 * into the context's frame, which gl_frame_words hands out, and copies it to offscreen memory if
 * there is some. The current context and the last error are kept per thread.
 */
#include "platform/gl/EGLDisplay_p.h"

#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

namespace lv::gl {

namespace {

thread_local GLenum t_error = AGL_NO_ERROR;
// Mirrors EGL's own current context, which is also per thread; aglSetCurrentContext keeps the two
// in step.
thread_local AGLContext t_current = nullptr;

EGLDisplay open_display()
{
    // Surfaceless first: it needs no device node and no display server. The device
    // platform is the fallback for EGL builds without it.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Both platforms are opened through this one entry point, so without it there is nothing to
    // fall back on.
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr))
        return d;
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (!queryDevices)
        return EGL_NO_DISPLAY;
    // At most eight devices are considered, and the first that initialises is taken.
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    if (!queryDevices(8, devices, &count))
        return EGL_NO_DISPLAY;
    for (EGLint i = 0; i < count; ++i) {
        d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr))
            return d;
    }
    return EGL_NO_DISPLAY;
}

// Gathers the distinct depth, stencil and sample combinations among the configs that have 8-bit
// RGBA and support desktop OpenGL. Other configs are passed over because the colour buffer has
// that one layout.
std::vector<Offer> list_offers(EGLDisplay d)
{
    EGLint count = 0;
    // With a null array EGL only reports how many configs there are; the second call fetches them.
    eglGetConfigs(d, nullptr, 0, &count);
    std::vector<EGLConfig> configs(size_t(std::max(count, 0)));
    if (count > 0)
        eglGetConfigs(d, configs.data(), count, &count);
    // Many configs differ only in attributes not read here; the set folds them into one entry and
    // keeps the entries sorted.
    std::set<std::tuple<int, int, int>> seen;
    for (EGLConfig c : configs) {
        EGLint r = 0, g = 0, b = 0, a = 0, depth = 0, stencil = 0, samples = 0, renderable = 0;
        eglGetConfigAttrib(d, c, EGL_RED_SIZE, &r);
        eglGetConfigAttrib(d, c, EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(d, c, EGL_BLUE_SIZE, &b);
        eglGetConfigAttrib(d, c, EGL_ALPHA_SIZE, &a);
        eglGetConfigAttrib(d, c, EGL_DEPTH_SIZE, &depth);
        eglGetConfigAttrib(d, c, EGL_STENCIL_SIZE, &stencil);
        eglGetConfigAttrib(d, c, EGL_SAMPLES, &samples);
        eglGetConfigAttrib(d, c, EGL_RENDERABLE_TYPE, &renderable);
        if (r == 8 && g == 8 && b == 8 && a == 8 && (renderable & EGL_OPENGL_BIT))
            seen.insert({ depth, stencil, samples });
    }
    std::vector<Offer> offers;
    for (const auto& [depth, stencil, samples] : seen)
        offers.push_back({ depth, stencil, samples });
    if (offers.empty()) // a driver that lists nothing still draws into our own framebuffers
        offers = { { 0, 0, 0 }, { 16, 0, 0 }, { 24, 0, 0 }, { 24, 8, 0 }, { 32, 0, 0 } };
    return offers;
}

}

Display& display()
{
    static Display state;
    // A failed attempt is remembered too, so later calls return the same failed state without
    // trying again; gl_shutdown clears the flag.
    if (state.tried)
        return state;
    state.tried = true;
    state.display = open_display();
    // The API is bound before any context is created, because eglCreateContext makes a context for
    // the API bound at that time.
    if (state.display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API))
        return state;
    // A configless context of the compatibility profile: the program draws in immediate
    // mode, with display lists, feedback and evaluators.
    state.root = eglCreateContext(state.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (state.root == EGL_NO_CONTEXT)
        return state;
    state.offers = list_offers(state.display);
    state.ok = true;
    // The wrapper lets the root be passed around as an AGLContext. It belongs to the display
    // state: aglDestroyContext refuses it and gl_shutdown deletes it.
    auto* root = new AGLContextRec;
    root->egl = state.root;
    state.rootContext = root;
    return state;
}

// Switches EGL alone and leaves current() as it was; aglSetCurrentContext records the change. No
// surfaces are given, since drawing goes to framebuffer objects.
bool make_current(EGLContext context)
{
    Display& d = display();
    if (!d.ok)
        return false;
    return eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
}

void set_error(GLenum code) { t_error = code; }

// Reading the code resets it, so an error is reported once. Only the latest is held, as set_error
// overwrites.
GLenum take_error()
{
    const GLenum e = t_error;
    t_error = AGL_NO_ERROR;
    return e;
}

AGLContext& current() { return t_current; }

}

using namespace lv::gl;

namespace {

// The nearest offer: the stencil asked for when one has it, then the depth nearest
// (the deeper of two equally near), then the samples nearest (the more of two).
Offer nearest_offer(const std::vector<Offer>& offers, int depth, int stencil, int samples)
{
    // When no offer has enough stencil, the stencil rank is 0 for all of them and depth decides
    // first.
    const bool stencilMet = std::any_of(offers.begin(), offers.end(), [&](const Offer& o) { return o.stencil >= stencil; });
    const Offer* best = nullptr;
    auto key = [&](const Offer& o) {
        const int s = stencilMet ? (o.stencil >= stencil ? 0 : 1) : 0;
        // Tuples compare field by field, smallest first. For depth 20, offers of 16 and 24 are
        // both 4 away, and -24 < -16 picks 24. For depth 32 with stencil 8, an offer of 24/8 beats
        // 32/0 because the stencil rank comes before depth.
        return std::tuple(s, std::abs(o.depth - depth), -o.depth, std::abs(o.samples - samples), -o.samples,
            o.stencil - stencil);
    };
    for (const Offer& o : offers)
        if (!best || key(o) < key(*best))
            best = &o;
    return best ? *best : Offer {};
}

// Must run with c current: framebuffer objects are not shared between contexts, so their names
// mean something only in their own. The names are zeroed afterwards, so a second call deletes
// nothing.
void delete_drawable(AGLContextRec* c)
{
    if (c->framebuffer)
        glDeleteFramebuffers(1, &c->framebuffer);
    if (c->msFramebuffer)
        glDeleteFramebuffers(1, &c->msFramebuffer);
    if (c->colour)
        glDeleteTextures(1, &c->colour);
    GLuint buffers[] = { c->depthStencil, c->msColour, c->msDepthStencil };
    for (GLuint b : buffers)
        if (b)
            glDeleteRenderbuffers(1, &b);
    c->framebuffer = c->msFramebuffer = c->colour = c->depthStencil = c->msColour = c->msDepthStencil = 0;
}

// Any stencil forces the packed 24 + 8 format whatever the depth: depth 16 with stencil 8 gives
// GL_DEPTH24_STENCIL8. Without stencil, the smallest format that holds the depth is used.
GLenum depth_format(int depth, int stencil)
{
    if (stencil > 0)
        return GL_DEPTH24_STENCIL8;
    return depth <= 16 ? GL_DEPTH_COMPONENT16 : depth <= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT32;
}

// Makes the drawable's framebuffers in the (current) context; binds the one drawn into.
bool build_drawable(AGLContextRec* c)
{
    delete_drawable(c);
    c->drawableChanged = false;
    // A drawable without area has no framebuffer, and that counts as success; aglSwapBuffers
    // answers AGL_BAD_DRAWABLE for it.
    if (c->width <= 0 || c->height <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    const AGLPixelFormatRec& f = c->format;
    // The attachment point has to agree with depth_format, which returns a packed format exactly
    // when there is stencil.
    const GLenum attach = f.stencil > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    glGenTextures(1, &c->colour);
    // A rebuild can come in the middle of the program's drawing, so its texture binding is saved
    // here and put back once the texture is set up.
    GLint oldTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
    glBindTexture(GL_TEXTURE_2D, c->colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c->width, c->height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    // The texture has one level only. GL's default minifying filter expects mipmaps, and the
    // texture would then be incomplete when aglSurfaceTexture lends it to another context.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, GLuint(oldTexture));
    glGenFramebuffers(1, &c->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, c->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c->colour, 0);
    // With multisampling, depth and stencil belong to the multisampled framebuffer; this one then
    // only receives resolved colour.
    if (f.samples == 0 && f.depth > 0) {
        glGenRenderbuffers(1, &c->depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, c->depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, depth_format(f.depth, f.stencil), c->width, c->height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attach, GL_RENDERBUFFER, c->depthStencil);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The multisampled framebuffer is made second and stays bound, so drawing goes into it and
    // reaches the texture through resolve.
    if (ok && f.samples > 0) {
        glGenFramebuffers(1, &c->msFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, c->msFramebuffer);
        glGenRenderbuffers(1, &c->msColour);
        glBindRenderbuffer(GL_RENDERBUFFER, c->msColour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, f.samples, GL_RGBA8, c->width, c->height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->msColour);
        if (f.depth > 0) {
            glGenRenderbuffers(1, &c->msDepthStencil);
            glBindRenderbuffer(GL_RENDERBUFFER, c->msDepthStencil);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, f.samples, depth_format(f.depth, f.stencil), c->width,
                c->height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attach, GL_RENDERBUFFER, c->msDepthStencil);
        }
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // A half-built set is released at once, so c->framebuffer is nonzero only for a complete
    // drawable.
    if (!ok) {
        delete_drawable(c);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    // The viewport is set to the whole new drawable, replacing the one the program had.
    glViewport(0, 0, c->width, c->height);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

// Copies the multisampled drawing into the texture-backed framebuffer.
void resolve(AGLContextRec* c)
{
    if (!c->msFramebuffer)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, c->msFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c->framebuffer);
    // Both rectangles are the same size, as GL requires when resolving samples. Only colour is
    // copied, since the target may have no depth buffer.
    glBlitFramebuffer(0, 0, c->width, c->height, 0, 0, c->width, c->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the multisampled framebuffer for reading and drawing again, so the program's next
    // drawing lands there.
    glBindFramebuffer(GL_FRAMEBUFFER, c->msFramebuffer);
}

// Keeps the current context across a call that needs another one current.
struct CurrentKeeper {
    // Left writable on purpose of use: aglDestroyContext clears it when the saved context is the
    // one going away.
    AGLContext saved = lv::gl::current();
    ~CurrentKeeper()
    {
        if (lv::gl::current() != saved)
            aglSetCurrentContext(saved);
    }
};

}

// Picks the offer nearest to the attributes instead of insisting on them, so with EGL open the
// caller gets a format whatever sizes it asks for. The caller frees it with aglDestroyPixelFormat.
AGLPixelFormat aglChoosePixelFormat(const GDHandle*, GLint, const GLint* attributes)
{
    Display& d = display();
    if (!d.ok) {
        set_error(AGL_BAD_MODULE);
        return nullptr;
    }
    int depth = 0, stencil = 0, samples = 0, sampleBuffers = 0;
    auto* f = new AGLPixelFormatRec;
    for (const GLint* a = attributes; a && *a != AGL_NONE; ++a) {
        switch (*a) {
        case AGL_DEPTH_SIZE: depth = *++a; break;
        case AGL_STENCIL_SIZE: stencil = *++a; break;
        case AGL_SAMPLES_ARB: samples = *++a; break;
        case AGL_SAMPLE_BUFFERS_ARB: sampleBuffers = *++a; break;
        // These flags are only recorded for aglDescribePixelFormat; they have no part in choosing
        // the offer.
        case AGL_DOUBLEBUFFER: f->doubleBuffer = true; break;
        case AGL_OFFSCREEN: f->offscreen = true; break;
        case AGL_FULLSCREEN: f->fullScreen = true; break;
        case AGL_BUFFER_SIZE: case AGL_LEVEL: case AGL_AUX_BUFFERS: case AGL_RED_SIZE: case AGL_GREEN_SIZE:
        case AGL_BLUE_SIZE: case AGL_ALPHA_SIZE: case AGL_ACCUM_RED_SIZE: case AGL_ACCUM_GREEN_SIZE:
        case AGL_ACCUM_BLUE_SIZE: case AGL_ACCUM_ALPHA_SIZE: case AGL_PIXEL_SIZE: case AGL_RENDERER_ID:
        case AGL_VIRTUAL_SCREEN:
            ++a; // a value we need not honour: the colour buffer is always 8-bit RGBA
            break;
        default: break;
        }
        if (!*a)
            break;
    }
    // Sample buffers without a count get 4 samples, and a count without sample buffers turns them
    // on: a lone AGL_SAMPLES_ARB of 8 asks for 8.
    if (sampleBuffers > 0 && samples == 0)
        samples = 4;
    if (sampleBuffers == 0 && samples > 0)
        sampleBuffers = 1;
    const Offer o = nearest_offer(d.offers, depth, stencil, sampleBuffers > 0 ? samples : 0);
    // The format holds what was found, not what was asked, so aglDescribePixelFormat reports the
    // sizes the drawable is built with.
    f->depth = o.depth;
    f->stencil = o.stencil;
    f->samples = o.samples;
    return f;
}

// A context copies its format, so the format may be destroyed as soon as the context exists.
void aglDestroyPixelFormat(AGLPixelFormat format) { delete format; }

AGLPixelFormat aglNextPixelFormat(AGLPixelFormat format) { return format ? format->next : nullptr; }

GLboolean aglDescribePixelFormat(AGLPixelFormat f, GLint attribute, GLint* value)
{
    if (!f || !value) {
        set_error(AGL_BAD_PIXELFMT);
        return GL_FALSE;
    }
    switch (attribute) {
    case AGL_DEPTH_SIZE: *value = f->depth; break;
    case AGL_STENCIL_SIZE: *value = f->stencil; break;
    case AGL_SAMPLES_ARB: *value = f->samples; break;
    case AGL_SAMPLE_BUFFERS_ARB: *value = f->samples > 0 ? 1 : 0; break;
    case AGL_DOUBLEBUFFER: *value = f->doubleBuffer; break;
    case AGL_RGBA: *value = 1; break;
    case AGL_ACCELERATED: *value = 1; break;
    case AGL_RED_SIZE: case AGL_GREEN_SIZE: case AGL_BLUE_SIZE: case AGL_ALPHA_SIZE: *value = 8; break;
    case AGL_BUFFER_SIZE: case AGL_PIXEL_SIZE: *value = 32; break;
    case AGL_RENDERER_ID: *value = kAGLRendererMesaID; break;
    case AGL_OFFSCREEN: *value = f->offscreen; break;
    case AGL_FULLSCREEN: *value = f->fullScreen; break;
    case AGL_WINDOW: case AGL_COMPLIANT: case AGL_MP_SAFE: *value = 1; break;
    // An unknown attribute reads as 0 and still succeeds, unlike an unknown property in
    // aglDescribeRenderer.
    default: *value = 0; break;
    }
    return GL_TRUE;
}

AGLRendererInfo aglQueryRendererInfo(const GDHandle* devices, GLint deviceCount)
{
    if (!display().ok) {
        set_error(AGL_BAD_MODULE);
        return nullptr;
    }
    // One record for each device listed, or a single one when there is no list.
    const int n = devices && deviceCount > 0 ? deviceCount : 1;
    AGLRendererInfoRec* first = nullptr;
    // Points at the pointer to fill next, so the first record needs no special case and the list
    // keeps its order.
    AGLRendererInfoRec** link = &first;
    for (int i = 0; i < n; ++i) {
        *link = new AGLRendererInfoRec;
        link = &(*link)->next;
    }
    return first;
}

AGLRendererInfo aglNextRendererInfo(AGLRendererInfo info) { return info ? info->next : nullptr; }

// Frees the whole chain from info onwards, so it takes the head that aglQueryRendererInfo
// returned.
void aglDestroyRendererInfo(AGLRendererInfo info)
{
    while (info) {
        AGLRendererInfo next = info->next;
        delete info;
        info = next;
    }
}

GLboolean aglDescribeRenderer(AGLRendererInfo info, GLint property, GLint* value)
{
    if (!info || !value) {
        set_error(AGL_BAD_RENDINFO);
        return GL_FALSE;
    }
    switch (property) {
    case AGL_RENDERER_ID: *value = info->rendererID; break;
    case AGL_ACCELERATED: case AGL_FULLSCREEN: case AGL_WINDOW: case AGL_OFFSCREEN: case AGL_COMPLIANT:
    case AGL_MP_SAFE: case AGL_ROBUST: case AGL_BACKING_STORE: *value = 1; break;
    // Mesa draws in system memory: report a generous, fixed amount.
    case AGL_VIDEO_MEMORY: case AGL_TEXTURE_MEMORY: *value = 512 * 1024 * 1024; break;
    case AGL_DEPTH_MODES: *value = AGL_0_BIT | AGL_16_BIT | AGL_24_BIT | AGL_32_BIT; break;
    case AGL_STENCIL_MODES: *value = AGL_0_BIT | AGL_8_BIT; break;
    case AGL_COLOR_MODES: *value = 0x00000100; break; // 8-bit ARGB
    case AGL_BUFFER_MODES: *value = 0x3; break;       // single and double buffered
    case AGL_MIN_LEVEL: case AGL_MAX_LEVEL: case AGL_MAX_AUX_BUFFERS: *value = 0; break;
    case AGL_RENDERER_COUNT: *value = 1; break;
    default:
        set_error(AGL_BAD_PROPERTY);
        return GL_FALSE;
    }
    return GL_TRUE;
}

// The share argument is ignored: every context shares with the root, and so textures and display
// lists are common to all. aglSurfaceTexture depends on this.
AGLContext aglCreateContext(AGLPixelFormat format, AGLContext)
{
    Display& d = display();
    if (!format) {
        set_error(AGL_BAD_PIXELFMT);
        return nullptr;
    }
    if (!d.ok) {
        set_error(AGL_BAD_MODULE);
        return nullptr;
    }
    EGLContext e = eglCreateContext(d.display, EGL_NO_CONFIG_KHR, d.root, nullptr);
    if (e == EGL_NO_CONTEXT) {
        set_error(AGL_BAD_ALLOC);
        return nullptr;
    }
    auto* c = new AGLContextRec;
    c->egl = e;
    c->format = *format;
    // The copy must not point into the caller's format list, which may be destroyed before the
    // context.
    c->format.next = nullptr;
    return c;
}

GLboolean aglDestroyContext(AGLContext c)
{
    // The root is refused because new contexts are created sharing with it and the display state
    // owns it.
    if (!c || c == display().rootContext) {
        set_error(AGL_BAD_CONTEXT);
        return GL_FALSE;
    }
    {
        // The framebuffers can only be deleted with c current, so c is switched in for this block
        // and the former context returns at its end.
        CurrentKeeper keep;
        if (aglSetCurrentContext(c))
            delete_drawable(c);
        // Without this the keeper would hold on to a context about to be deleted; with null it
        // leaves none current.
        if (keep.saved == c)
            keep.saved = nullptr;
    }
    // Still true only if switching back failed and left c current.
    if (current() == c)
        aglSetCurrentContext(nullptr);
    eglDestroyContext(display().display, c->egl);
    delete c;
    return GL_TRUE;
}

GLboolean aglSetCurrentContext(AGLContext c)
{
    Display& d = display();
    if (!c) {
        if (d.ok)
            eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        current() = nullptr;
        return GL_TRUE;
    }
    if (!make_current(c->egl)) {
        set_error(AGL_BAD_CONTEXT);
        return GL_FALSE;
    }
    // Recorded before the build, so c remains current even when its framebuffers cannot be made
    // and the call returns GL_FALSE.
    current() = c;
    // This is where a size set while the context was not current takes effect.
    if (c->drawableChanged && !build_drawable(c)) {
        set_error(AGL_BAD_ALLOC);
        return GL_FALSE;
    }
    // Each call binds the context's own drawing framebuffer again, even if the program had bound
    // another.
    if (c->framebuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, c->msFramebuffer ? c->msFramebuffer : c->framebuffer);
    return GL_TRUE;
}

AGLContext aglGetCurrentContext() { return current(); }

GLboolean aglUpdateContext(AGLContext c)
{
    if (!c) {
        set_error(AGL_BAD_CONTEXT);
        return GL_FALSE;
    }
    // Only a change of size matters: a port that moved from 0..640 to 10..650 is still 640 wide
    // and keeps its framebuffers. Offscreen contexts have no port and keep the size they were
    // given.
    if (c->port) {
        Rect r;
        GetPortBounds(c->port, &r);
        if (r.right - r.left != c->width || r.bottom - r.top != c->height) {
            c->width = std::max(0, r.right - r.left);
            c->height = std::max(0, r.bottom - r.top);
            c->drawableChanged = true;
        }
    }
    // Building needs the context current; otherwise the mark stays set until aglSetCurrentContext
    // sees it.
    if (c->drawableChanged && current() == c && !build_drawable(c)) {
        set_error(AGL_BAD_ALLOC);
        return GL_FALSE;
    }
    return GL_TRUE;
}

GLboolean aglSetDrawable(AGLContext c, CGrafPtr port)
{
    if (!c) {
        set_error(AGL_BAD_CONTEXT);
        return GL_FALSE;
    }
    c->port = port;
    // A context draws for a port or for offscreen memory, not both; from here on aglSwapBuffers
    // copies to no memory.
    c->offscreenBase = nullptr;
    int w = 0, h = 0;
    if (port) {
        Rect r;
        GetPortBounds(port, &r);
        w = std::max(0, r.right - r.left);
        h = std::max(0, r.bottom - r.top);
    }
    // A null port leaves 0 by 0, for which build_drawable releases the framebuffers and makes
    // none.
    c->width = w;
    c->height = h;
    c->drawableChanged = true;
    return current() == c ? aglUpdateContext(c) : GL_TRUE;
}

CGrafPtr aglGetDrawable(AGLContext c) { return c ? c->port : nullptr; }

GLboolean aglSetOffScreen(AGLContext c, GLsizei width, GLsizei height, GLsizei rowBytes, void* base)
{
    if (!c) {
        set_error(AGL_BAD_CONTEXT);
        return GL_FALSE;
    }
    // Pixels take 4 bytes, so a row 100 wide needs a rowBytes of at least 400; more is allowed as
    // padding.
    if (width <= 0 || height <= 0 || rowBytes < width * 4 || !base) {
        set_error(AGL_BAD_OFFSCREEN);
        return GL_FALSE;
    }
    c->port = nullptr;
    // The memory stays the caller's and is written at each swap, so it has to outlive the last one
    // or be dropped with gl_forget_offscreen_memory.
    c->offscreenBase = base;
    c->offscreenRowBytes = rowBytes;
    // New memory of the same size keeps the framebuffers.
    if (width != c->width || height != c->height || !c->framebuffer) {
        c->width = width;
        c->height = height;
        c->drawableChanged = true;
    }
    return current() == c ? aglUpdateContext(c) : GL_TRUE;
}

void aglSwapBuffers(AGLContext c)
{
    if (!c || !c->framebuffer) {
        set_error(c ? AGL_BAD_DRAWABLE : AGL_BAD_CONTEXT);
        return;
    }
    // Whichever way the function returns, the context that was current before is current again.
    CurrentKeeper keep;
    if (current() != c && !aglSetCurrentContext(c))
        return;
    // Must come before the read: glReadPixels cannot read a multisampled framebuffer, so the
    // texture-backed one is filled and read.
    resolve(c);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, c->framebuffer);
    c->frame.resize(size_t(c->width) * size_t(c->height));
    c->frameWidth = c->width;
    c->frameHeight = c->height;
    // Rows are read tightly packed; a row length set by the program would put them at other
    // offsets in the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // GL's rows run bottom up: read them so that the frame's first row is the top one.
    std::vector<UInt32> bottomUp(c->frame.size());
    glReadPixels(0, 0, c->width, c->height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
    // At height 480, frame row 0 comes from GL row 479.
    for (int y = 0; y < c->height; ++y)
        std::memcpy(&c->frame[size_t(y) * size_t(c->width)], &bottomUp[size_t(c->height - 1 - y) * size_t(c->width)],
            size_t(c->width) * 4);
    // Reading changed the read binding, so the framebuffer drawn into is bound again for both
    // uses.
    glBindFramebuffer(GL_FRAMEBUFFER, c->msFramebuffer ? c->msFramebuffer : c->framebuffer);
    // Rows are spaced by the caller's row bytes, and the padding after each is not written.
    if (c->offscreenBase)
        for (int y = 0; y < c->height; ++y)
            std::memcpy(static_cast<char*>(c->offscreenBase) + size_t(y) * size_t(c->offscreenRowBytes),
                &c->frame[size_t(y) * size_t(c->width)], size_t(c->width) * 4);
}

GLboolean aglSetInteger(AGLContext c, GLenum option, const GLint* value)
{
    if (!c) {
        set_error(AGL_BAD_CONTEXT);
        return GL_FALSE;
    }
    // Other options are accepted without effect. AGL_BUFFER_RECT reads four integers from value.
    // aglSwapBuffers consults neither setting.
    if (option == GLenum(AGL_SWAP_INTERVAL) && value)
        c->swapInterval = *value;
    else if (option == GLenum(AGL_BUFFER_RECT) && value)
        std::copy(value, value + 4, c->bufferRect);
    return GL_TRUE;
}

GLboolean aglGetInteger(AGLContext c, GLenum option, GLint* value)
{
    if (!c || !value) {
        set_error(AGL_BAD_CONTEXT);
        return GL_FALSE;
    }
    // AGL_BUFFER_RECT writes four integers, so value needs room for them; the other options write
    // one.
    if (option == GLenum(AGL_SWAP_INTERVAL))
        *value = c->swapInterval;
    else if (option == GLenum(AGL_BUFFER_RECT))
        std::copy(c->bufferRect, c->bufferRect + 4, value);
    else
        *value = 0;
    return GL_TRUE;
}

GLboolean aglEnable(AGLContext c, GLenum option)
{
    if (!c)
        return GL_FALSE;
    if (option == GLenum(AGL_BUFFER_RECT))
        c->bufferRectOn = true;
    return GL_TRUE;
}

GLboolean aglDisable(AGLContext c, GLenum option)
{
    if (!c)
        return GL_FALSE;
    if (option == GLenum(AGL_BUFFER_RECT))
        c->bufferRectOn = false;
    return GL_TRUE;
}

// AGL_BUFFER_RECT is the one option with a state; for the rest this is false even after aglEnable
// accepted them.
GLboolean aglIsEnabled(AGLContext c, GLenum option)
{
    return c && option == GLenum(AGL_BUFFER_RECT) && c->bufferRectOn;
}

GLboolean aglSurfaceTexture(AGLContext c, GLenum target, GLenum, AGLContext source)
{
    // The texture is bound in the current context, so c must be that context.
    if (!c || !source || current() != c) {
        set_error(AGL_BAD_CONTEXT);
        return GL_FALSE;
    }
    // The source must have been current since it got its drawable, as its texture is made only
    // then.
    if (!source->colour) {
        set_error(AGL_BAD_DRAWABLE);
        return GL_FALSE;
    }
    // The source's drawing must be complete before another context samples it.
    {
        CurrentKeeper keep;
        // Resolving brings multisampled drawing into the texture, and glFinish waits until it is
        // done.
        if (aglSetCurrentContext(source)) {
            resolve(source);
            glFinish();
        }
    }
    // Runs after the keeper has made c current again. The name is read only now, because switching
    // to the source may have rebuilt its texture.
    glBindTexture(target, source->colour);
    return GL_TRUE;
}

GLenum aglGetError() { return take_error(); }

// The texts are literals, so the caller frees nothing.
const char* aglErrorString(GLenum code)
{
    switch (code) {
    case AGL_NO_ERROR: return "no error";
    case AGL_BAD_ATTRIBUTE: return "invalid pixel format attribute";
    case AGL_BAD_PROPERTY: return "invalid renderer property";
    case AGL_BAD_PIXELFMT: return "invalid pixel format";
    case AGL_BAD_RENDINFO: return "invalid renderer info";
    case AGL_BAD_CONTEXT: return "invalid context";
    case AGL_BAD_DRAWABLE: return "invalid drawable";
    case AGL_BAD_GDEV: return "invalid graphics device";
    case AGL_BAD_STATE: return "invalid context state";
    case AGL_BAD_VALUE: return "invalid numerical value";
    case AGL_BAD_MATCH: return "invalid share context";
    case AGL_BAD_ENUM: return "invalid enumerant";
    case AGL_BAD_OFFSCREEN: return "invalid offscreen drawable";
    case AGL_BAD_FULLSCREEN: return "invalid fullscreen drawable";
    case AGL_BAD_WINDOW: return "invalid window";
    case AGL_BAD_POINTER: return "invalid pointer";
    case AGL_BAD_MODULE: return "invalid code module";
    case AGL_BAD_ALLOC: return "memory allocation failure";
    case AGL_BAD_CONNECTION: return "invalid CoreGraphics connection";
    default: return "unknown error";
    }
}

namespace lv {

// The first call opens EGL, like any other that goes through display().
bool gl_available() { return gl::display().ok; }

AGLContext gl_root_context() { return gl::display().rootContext; }

// Gives the recorded size, which is ahead of the framebuffers while a change waits for the context
// to become current.
void gl_drawable_size(AGLContext c, int* width, int* height)
{
    if (width)
        *width = c ? c->width : 0;
    if (height)
        *height = c ? c->height : 0;
}

// The frame is the one from the last swap and has its own size, since the drawable may have been
// resized meanwhile. The pointer holds until the next swap or the end of the context.
const UInt32* gl_frame_words(AGLContext c, int* width, int* height)
{
    const bool has = c && !c->frame.empty();
    if (width)
        *width = has ? c->frameWidth : 0;
    if (height)
        *height = has ? c->frameHeight : 0;
    return has ? c->frame.data() : nullptr;
}

bool gl_read_words(int width, int height, UInt32* out, int rowWords, bool topDown)
{
    AGLContext c = gl::current();
    // rowWords counts 32-bit words, not bytes, and must cover at least one row.
    if (!c || !out || width <= 0 || height <= 0 || rowWords < width)
        return false;
    // Errors left by earlier calls are dropped, so that the check after the read concerns this
    // read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (c->msFramebuffer) {
        resolve(c);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, c->framebuffer);
    }
    // Reading goes through a buffer, so out is left untouched when GL reports an error.
    std::vector<UInt32> words(size_t(width) * size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, words.data());
    const bool failed = glGetError() != GL_NO_ERROR;
    if (c->msFramebuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, c->msFramebuffer);
    if (failed)
        return false;
    // With topDown and a height of 3, out's rows 0, 1, 2 come from GL rows 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(out + size_t(y) * size_t(rowWords), &words[size_t(topDown ? height - 1 - y : y) * size_t(width)],
            size_t(width) * 4);
    return true;
}

// For a caller about to release the memory given to aglSetOffScreen. Later swaps still fill the
// context's frame.
void gl_forget_offscreen_memory(AGLContext c)
{
    if (c)
        c->offscreenBase = nullptr;
}

const char* gl_egl_vendor()
{
    // The string belongs to EGL; without a working display the answer is an empty string, not
    // null.
    const gl::Display& d = gl::display();
    const char* s = d.ok ? eglQueryString(d.display, EGL_VENDOR) : nullptr;
    return s ? s : "";
}

const char* gl_egl_version()
{
    const gl::Display& d = gl::display();
    const char* s = d.ok ? eglQueryString(d.display, EGL_VERSION) : nullptr;
    return s ? s : "";
}

}

// Contexts from aglCreateContext are not freed here. They have to be destroyed earlier, while the
// display that aglDestroyContext needs is still open.
void lv::gl_shutdown()
{
    gl::Display& d = gl::display();
    if (d.ok) {
        // EGL puts off destroying a context that is current, so it is released first.
        eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(d.display, d.root);
        eglTerminate(d.display);
    }
    delete d.rootContext;
    gl::current() = nullptr;
    // The fresh state also clears tried, so a later display() opens EGL anew.
    d = gl::Display {};
}
