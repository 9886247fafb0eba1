// OpenGL rendering contexts in the manner of the Mac's AGL, over Mesa through EGL. Every
// context shares its objects (textures, lists, programs) with one root context, and
// draws into a framebuffer object of its drawable's size instead of a window's back
// buffer: "swapping" flushes the drawing and reads the frame back as native 0xAARRGGBB
// words, which the views paint and offscreen drawables receive in their own memory.
// No display is needed; the same code runs on desktops and in tests.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"

// The GL's own scalar types, as the GL defines them.
typedef int GLint;
typedef unsigned int GLuint;
typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef int GLsizei;

typedef struct AGLContextRec* AGLContext;
typedef struct AGLPixelFormatRec* AGLPixelFormat;
typedef struct AGLRendererInfoRec* AGLRendererInfo;

// Pixel-format attributes: a list of these, each followed by its value where it takes one,
// ended by AGL_NONE.
enum : GLint {
    AGL_NONE = 0,
    AGL_BUFFER_SIZE = 2, // value
    AGL_LEVEL = 3,       // value
    AGL_RGBA = 4,
    AGL_DOUBLEBUFFER = 5,
    AGL_STEREO = 6,
    AGL_AUX_BUFFERS = 7, // value
    AGL_RED_SIZE = 8,    // value
    AGL_GREEN_SIZE = 9,  // value
    AGL_BLUE_SIZE = 10,  // value
    AGL_ALPHA_SIZE = 11, // value
    AGL_DEPTH_SIZE = 12, // value
    AGL_STENCIL_SIZE = 13, // value
    AGL_ACCUM_RED_SIZE = 14, AGL_ACCUM_GREEN_SIZE = 15, AGL_ACCUM_BLUE_SIZE = 16, AGL_ACCUM_ALPHA_SIZE = 17, // values
    AGL_PIXEL_SIZE = 50, // value
    AGL_MINIMUM_POLICY = 51,
    AGL_MAXIMUM_POLICY = 52,
    AGL_OFFSCREEN = 53,
    AGL_FULLSCREEN = 54,
    AGL_SAMPLE_BUFFERS_ARB = 55, // value
    AGL_SAMPLES_ARB = 56,        // value
    AGL_AUX_DEPTH_STENCIL = 57,
    AGL_COLOR_FLOAT = 58,
    AGL_MULTISAMPLE = 59,
    AGL_SUPERSAMPLE = 60,
    AGL_SAMPLE_ALPHA = 61,
    AGL_RENDERER_ID = 70, // value
    AGL_SINGLE_RENDERER = 71,
    AGL_NO_RECOVERY = 72,
    AGL_ACCELERATED = 73,
    AGL_CLOSEST_POLICY = 74,
    AGL_ROBUST = 75,
    AGL_BACKING_STORE = 76,
    AGL_MP_SAFE = 78,
    AGL_WINDOW = 80,
    AGL_MULTISCREEN = 81,
    AGL_VIRTUAL_SCREEN = 82,
    AGL_COMPLIANT = 83,
    AGL_PBUFFER = 90,
    AGL_REMOTE_PBUFFER = 91,
    AGL_NO_FIXED_SCREEN = 92, // ignored here: one virtual screen
};

// Renderer properties (aglDescribeRenderer).
enum : GLint {
    AGL_BUFFER_MODES = 100,
    AGL_MIN_LEVEL = 101,
    AGL_MAX_LEVEL = 102,
    AGL_COLOR_MODES = 103,
    AGL_ACCUM_MODES = 104,
    AGL_DEPTH_MODES = 105,
    AGL_STENCIL_MODES = 106,
    AGL_MAX_AUX_BUFFERS = 107,
    AGL_VIDEO_MEMORY = 120,
    AGL_TEXTURE_MEMORY = 121,
    AGL_RENDERER_COUNT = 128,
};

// Context options (aglSetInteger, aglEnable).
enum : GLint {
    AGL_SWAP_RECT = 200,
    AGL_BUFFER_RECT = 202,
    AGL_SWAP_LIMIT = 203,
    AGL_COLORMAP_TRACKING = 210,
    AGL_STATE_VALIDATION = 230,
    AGL_BUFFER_NAME = 231,
    AGL_ORDER_CONTEXT_TO_FRONT = 232,
    AGL_CONTEXT_SURFACE_ID = 233,
    AGL_CONTEXT_DISPLAY_ID = 234,
    AGL_SURFACE_ORDER = 235,
    AGL_SURFACE_OPACITY = 236,
    AGL_CLIP_REGION = 254,
    AGL_FS_CAPTURE_SINGLE = 255,
    AGL_SURFACE_BACKING_SIZE = 304,
    AGL_ENABLE_SURFACE_BACKING_SIZE = 305,
    AGL_SWAP_INTERVAL = 222,
};

// Depth-mode bits of AGL_DEPTH_MODES (and stencil modes).
enum : GLint {
    AGL_0_BIT = 0x00000001,
    AGL_8_BIT = 0x00000080,
    AGL_16_BIT = 0x00000400,
    AGL_24_BIT = 0x00000800,
    AGL_32_BIT = 0x00001000,
};

// Error codes (aglGetError).
enum : GLenum {
    AGL_NO_ERROR = 0,
    AGL_BAD_ATTRIBUTE = 10000,
    AGL_BAD_PROPERTY = 10001,
    AGL_BAD_PIXELFMT = 10002,
    AGL_BAD_RENDINFO = 10003,
    AGL_BAD_CONTEXT = 10004,
    AGL_BAD_DRAWABLE = 10005,
    AGL_BAD_GDEV = 10006,
    AGL_BAD_STATE = 10007,
    AGL_BAD_VALUE = 10008,
    AGL_BAD_MATCH = 10009,
    AGL_BAD_ENUM = 10010,
    AGL_BAD_OFFSCREEN = 10011,
    AGL_BAD_FULLSCREEN = 10012,
    AGL_BAD_WINDOW = 10013,
    AGL_BAD_POINTER = 10014,
    AGL_BAD_MODULE = 10015,
    AGL_BAD_ALLOC = 10016,
    AGL_BAD_CONNECTION = 10017,
};

// The one renderer Mesa gives: the identifier of the Mac's generic accelerated renderer,
// which callers that ask for one by identifier look for.
constexpr GLint kAGLRendererMesaID = 0x00020400;

// Pixel formats: the nearest configuration Mesa offers to the attributes (more samples or
// depth than it has become the most it has); nil when EGL cannot start. A device list is
// accepted and ignored: every device is drawn by the same renderer.
AGLPixelFormat aglChoosePixelFormat(const GDHandle* devices, GLint deviceCount, const GLint* attributes);
void aglDestroyPixelFormat(AGLPixelFormat format);
GLboolean aglDescribePixelFormat(AGLPixelFormat format, GLint attribute, GLint* value);
AGLPixelFormat aglNextPixelFormat(AGLPixelFormat format);

// Renderer information, synthesised: one accelerated renderer for each device asked about
// (one for no device list).
AGLRendererInfo aglQueryRendererInfo(const GDHandle* devices, GLint deviceCount);
AGLRendererInfo aglNextRendererInfo(AGLRendererInfo info);
void aglDestroyRendererInfo(AGLRendererInfo info);
GLboolean aglDescribeRenderer(AGLRendererInfo info, GLint property, GLint* value);

// Contexts. Every context shares with the root context, whatever `share` says (a share
// context of another process-wide group does not exist here); nil with AGL_BAD_PIXELFMT for
// a nil format.
AGLContext aglCreateContext(AGLPixelFormat format, AGLContext share);
GLboolean aglDestroyContext(AGLContext context);
// Makes the context current on this thread (nil: none) and binds its drawable's
// framebuffer.
GLboolean aglSetCurrentContext(AGLContext context);
AGLContext aglGetCurrentContext();
GLboolean aglUpdateContext(AGLContext context);
// The drawable is a framebuffer of the port's size (nil: none); drawing stays in it until
// the port's owner takes the frame (lv::gl_frame_words).
GLboolean aglSetDrawable(AGLContext context, CGrafPtr port);
CGrafPtr aglGetDrawable(AGLContext context);
// A drawable over the caller's memory (top row first, 32 bits a pixel): every swap writes
// the frame into it.
GLboolean aglSetOffScreen(AGLContext context, GLsizei width, GLsizei height, GLsizei rowBytes, void* baseAddress);
// Flushes the drawing and reads the frame back (and into an offscreen drawable's memory).
void aglSwapBuffers(AGLContext context);
GLboolean aglSetInteger(AGLContext context, GLenum option, const GLint* value);
GLboolean aglGetInteger(AGLContext context, GLenum option, GLint* value);
GLboolean aglEnable(AGLContext context, GLenum option);
GLboolean aglDisable(AGLContext context, GLenum option);
GLboolean aglIsEnabled(AGLContext context, GLenum option);
// Binds the colour texture of the source context's drawable to `target` of the current
// context: what the source drew becomes a texture here. The internal format is the
// drawable's own.
GLboolean aglSurfaceTexture(AGLContext context, GLenum target, GLenum internalFormat, AGLContext surfaceContext);// Makes display lists base .. base + count - 1 draw characters first .. first + count - 1
// of the font (family number, style, size) as glBitmap images at the raster position,
// each moving the raster position by its advance. The context must be current.
GLboolean aglUseFont(AGLContext context, GLint fontID, Style face, GLint size, GLint first, GLint count, GLint base);

// The pending AGL error of this thread, cleared by the call.
GLenum aglGetError();
const char* aglErrorString(GLenum code);

namespace lv {

// True when OpenGL can be had: EGL started and the root context was made.
bool gl_available();
// The root context every other context shares with; nil without OpenGL.
AGLContext gl_root_context();
// The width and height of the context's drawable (0 and 0 without one).
void gl_drawable_size(AGLContext context, int* width, int* height);
// The last frame the context swapped: width × height words, top row first, 0xAARRGGBB;
// nil before the first swap.
const UInt32* gl_frame_words(AGLContext context, int* width, int* height);
// Reads the current context's drawable now, without a swap: `width` × `height` words from
// its bottom-left corner into `out` (rowWords apart), top row first when `topDown`, else in
// the order GL delivers them (bottom row first). False (and `out` untouched) on a GL error
// or without a current context.
bool gl_read_words(int width, int height, UInt32* out, int rowWords, bool topDown);
// The context's swaps stop writing into the offscreen memory it was given (whose owner is
// done with it); its framebuffers stay for the next memory of the same size.
void gl_forget_offscreen_memory(AGLContext context);
// The EGL implementation's vendor and version strings, for the checks against eglinfo.
const char* gl_egl_vendor();
const char* gl_egl_version();
// Ends EGL and the root context, so that the next use starts it afresh (the start-up
// benchmark). Every other context must have been destroyed first.
void gl_shutdown();

}
