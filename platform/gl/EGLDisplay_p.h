// The EGL side of the contexts: one display, one root context, the configurations Mesa
// offers. Private to platform/gl.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#define EGL_EGLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/gl/AGL.h"

#include <vector>

namespace lv::gl {

// One offer of the configurations: depth, stencil and samples of an 8-bit RGBA buffer.
struct Offer {
    int depth = 0;
    int stencil = 0;
    int samples = 0;
};

struct Display {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext root = EGL_NO_CONTEXT;
    AGLContext rootContext = nullptr;
    std::vector<Offer> offers;
    bool tried = false;
    bool ok = false;
};

// The display, started on first use (and only tried once).
Display& display();
// The root EGL context's current-making with no drawable.
bool make_current(EGLContext context);
void set_error(GLenum code);
GLenum take_error();
// The context current on this thread.
AGLContext& current();

}

struct AGLPixelFormatRec {
    int depth = 0;
    int stencil = 0;
    int samples = 0;
    bool doubleBuffer = false;
    bool offscreen = false;
    bool fullScreen = false;
    bool accelerated = true;
    AGLPixelFormatRec* next = nullptr;
};

struct AGLRendererInfoRec {
    GLint rendererID = kAGLRendererMesaID;
    AGLRendererInfoRec* next = nullptr;
};

struct AGLContextRec {
    EGLContext egl = EGL_NO_CONTEXT;
    AGLPixelFormatRec format;
    CGrafPtr port = nullptr;
    // The drawable: a texture-backed framebuffer, and a multisampled one drawn into first
    // when the format has samples.
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
    GLuint msFramebuffer = 0;
    GLuint msColour = 0;
    GLuint msDepthStencil = 0;
    bool drawableChanged = false;
    // An offscreen drawable's memory.
    void* offscreenBase = nullptr;
    int offscreenRowBytes = 0;
    // The last frame swapped, top row first.
    std::vector<UInt32> frame;
    int frameWidth = 0;
    int frameHeight = 0;
    GLint swapInterval = 0;
    GLint bufferRect[4] = { 0, 0, 0, 0 };
    bool bufferRectOn = false;
};
