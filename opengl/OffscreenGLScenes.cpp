/*
 * Runs small GL test scenes that draw into an offscreen world and shows the result in a window
 * pane. An animated run sets up the world and a context over its pixels, makes the window, then
 * steps the scene at once and again from a timer. A step draws, swaps the frame into the world and
 * asks the pane to redraw; the pane's handler copies the world to the window. Both sides share
 * gOffscreenScenes, and a click or the window's closing stops the run.
 */
#include "opengl/OffscreenGLScenes.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "foundation/ui/LoneWindow.h"
#include "opengl/PictureTextures.h"
#include "opengl/TextureSlots.h"
#include "palettes/PaletteServices.h"
#include "platform/files/Resources.h"
#include "platform/gl/OpenGL.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"

#include <cmath>

OffscreenSceneState gOffscreenScenes;

namespace {

constexpr SInt16 kCaptureSide = 512;
constexpr short kScenePictureID = 11116;

void tear_down()
{
    OffscreenSceneState& s = gOffscreenScenes;
    // The timer goes first so that no step meets a half-removed capture, and the context before
    // the world, because it draws into the world's pixels.
    if (s.timer)
        RemoveEventLoopTimer(s.timer);
    s.timer = nullptr;
    if (s.context) {
        if (aglGetCurrentContext() == s.context)
            aglSetCurrentContext(nullptr);
        lv::gl_forget_offscreen_memory(s.context);
        aglDestroyContext(s.context);
    }
    s.context = nullptr;
    if (s.world)
        DisposeGWorld(s.world);
    s.world = nullptr;
    s.scene = nullptr;
}

void reset_offscreen_scenes()
{
    tear_down();
    gOffscreenScenes = OffscreenSceneState {};
}

const lv::RegisterReset g_reset_offscreen_scenes("offscreen GL scenes", 875, reset_offscreen_scenes);

// The window is gone: a capture still running ends with it, as a click ends it.
void forget_window_parts()
{
    lv::stop_offscreen_capture();
    gOffscreenScenes.pane = nullptr;
}

constinit lv::LoneWindow g_window{ forget_window_parts };

OSStatus pane_handler(EventHandlerCallRef, EventRef event, void*)
{
    OffscreenSceneState& s = gOffscreenScenes;
    // The click stops the capture but leaves the world, so later draws still show the last frame.
    if (GetEventKind(event) == kEventControlClick) {
        lv::stop_offscreen_capture();
        return noErr;
    }
    const WindowRef window = g_window.window();
    if (!s.world || !window)
        return noErr;
    StSaveGWorld saved(GetWindowPort(window));
    // CopyBits tints its result by the port's colours; black on white copies the pixels as they
    // are.
    ForeColor(blackColor);
    BackColor(whiteColor);
    Rect r = { 0, 0, kCaptureSide, kCaptureSide };
    CopyBits(GetPortBitMapForCopyBits(s.world), GetPortBitMapForCopyBits(GetWindowPort(window)), &r, &r, srcCopy,
             nullptr);
    return noErr;
}

WindowRef build_window()
{
    const WindowRef window = lv::LoneWindow::make(
        kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute,
        Rect{ 80, 80, SInt16(80 + kCaptureSide), SInt16(80 + kCaptureSide) }, "OpenGL Capture Test");
    if (!window)
        return nullptr;
    OffscreenSceneState& s = gOffscreenScenes;
    s.pane = MakeWorkshopPane(window, nullptr, { 0, 0, kCaptureSide, kCaptureSide });
    static const EventTypeSpec kEvents[] = { { kEventClassControl, kEventControlDraw },
                                             { kEventClassControl, kEventControlClick } };
    if (s.pane)
        InstallControlEventHandler(s.pane, NewEventHandlerUPP(pane_handler), 2, kEvents, nullptr, nullptr);
    return window;
}

// The capture window, made on first use and brought to the front.
bool ensure_window() { return g_window.show(build_window) != nullptr; }

// The world and its context, as every capture starts.
bool set_up()
{
    OffscreenSceneState& s = gOffscreenScenes;
    // Ends a previous run first and clears its scene too, so the new scene has to be set after
    // set_up returns.
    tear_down();
    GDHandle device = GetMainDevice();
    const short depth = device ? short(GetPixDepth(device->gdPMap)) : 32;
    Rect r = { 0, 0, kCaptureSide, kCaptureSide };
    if (NewGWorld(&s.world, depth < 32 ? 32 : depth, &r, nullptr, nullptr, 0) != noErr || !s.world) {
        s.world = nullptr;
        return false;
    }
    PixMapHandle pm = GetGWorldPixMap(s.world);
    // Locked before the base address is taken, since the context keeps drawing to that address
    // while it lives.
    LockPixels(pm);
    // The mask drops the two high flag bits of a PixMap's row bytes; a row of 512 × 4 = 2048 bytes
    // passes through unchanged.
    s.context = NewOffscreenGLContext(GetPixBaseAddr(pm), SInt32(GetPixRowBytes(pm) & 0x3FFF), 32, kCaptureSide,
        kCaptureSide, nullptr);
    if (!s.context) {
        tear_down();
        return false;
    }
    return true;
}

void show_frame()
{
    OffscreenSceneState& s = gOffscreenScenes;
    if (s.context)
        aglSwapBuffers(s.context);
    ++s.frames;
    if (s.pane)
        HIViewSetNeedsDisplay(s.pane, true);
}

void timer_proc(EventLoopTimerRef, void*) { lv::step_offscreen_capture(); }

SInt32 run_loop(void (*scene)())
{
    if (!set_up())
        return 1;
    if (!ensure_window()) {
        tear_down();
        return 1;
    }
    gOffscreenScenes.scene = scene;
    // The first frame is drawn at once; the timer supplies the next after a thirtieth of a second.
    lv::step_offscreen_capture();
    InstallEventLoopTimer(GetCurrentEventLoop(), 1.0 / 30, 1.0 / 30, timer_proc, nullptr, &gOffscreenScenes.timer);
    return 0;
}

// With firstY equal to c, each corner is the one before turned by a quarter: s = 0 and c = 1 give
// (0, 1), (-1, 0), (0, -1), (1, 0). A firstY of 0.5 moves the first corner to (0, 0.5) and breaks
// the square. Colour and texture coordinate come before their vertex because glVertex takes the
// current ones.
void quad(float s, float c, bool textured, float firstY)
{
    glBegin(GL_POLYGON);
    glColor3f(1, 0, 0);
    if (textured)
        glTexCoord2f(0, 0);
    glVertex3f(s, firstY, 0);
    glColor3f(0, 1, 0);
    if (textured)
        glTexCoord2f(0, 1);
    glVertex3f(-c, s, 0);
    glColor3f(0, 0, 1);
    if (textured)
        glTexCoord2f(1, 1);
    glVertex3f(-s, -c, 0);
    glColor3f(0.7f, 0.7f, 0.7f);
    if (textured)
        glTexCoord2f(1, 0);
    glVertex3f(c, -s, 0);
    glEnd();
}

}

// The memory stays the caller's and must outlive the context. On success the new context is
// current; on failure the format and context are released and the answer is nil.
AGLContext NewOffscreenGLContext(void* base, SInt32 rowBytes, SInt32 depth, SInt32 width, SInt32 height,
    AGLContext share)
{
    const GLint attributes[] = { AGL_RGBA, AGL_PIXEL_SIZE, depth, AGL_OFFSCREEN, AGL_NONE };
    AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
    if (!format)
        return nullptr;
    AGLContext context = aglCreateContext(format, share);
    aglDestroyPixelFormat(format);
    if (!context)
        return nullptr;
    if (!aglSetOffScreen(context, width, height, rowBytes, base) || !aglSetCurrentContext(context)) {
        aglDestroyContext(context);
        return nullptr;
    }
    return context;
}

void DrawSpinningQuadScene()
{
    float& a = gOffscreenScenes.angle;
    // In radians: at 30 steps a second a full turn takes about 21 seconds.
    a += 0.01f;
    const float s = std::sin(a), c = std::cos(a);
    glClearColor(0.15f, 0.15f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    quad(s, c, false, c);
}

void DrawSpinningTexturedQuadScene()
{
    OffscreenSceneState& st = gOffscreenScenes;
    if (!st.texture)
        glGenTextures(1, &st.texture);
    glBindTexture(GL_TEXTURE_2D, st.texture);
    SetTextureWrapFromMirror();
    PicHandle picture = GetPicture(kScenePictureID);
    // Without the picture the step draws nothing and the angle does not advance.
    if (!picture)
        return;
    UploadPictureTexture(picture);
    ReleaseResource(Handle(picture));
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, st.texture);
    float& a = st.texturedAngle;
    a += 0.01f;
    const float s = std::sin(a), c = std::cos(a);
    glClearColor(0.15f, 0.15f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    quad(s, c, true, c * 0.5f);
    glDisable(GL_TEXTURE_2D);
}

SInt32 RunStillQuadCapture()
{
    if (!set_up())
        return 1;
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_POLYGON);
    glColor3f(1, 1, 0);
    glVertex3f(0.8f, 0.8f, 0);
    glColor3f(0, 1, 1);
    glVertex3f(0.8f, -0.8f, 0);
    glColor3f(1, 0, 1);
    glVertex3f(-0.8f, -0.8f, 0);
    glColor3f(1, 0, 0);
    glVertex3f(-0.8f, 0.8f, 0);
    glEnd();
    glFinish();
    // The swap writes the frame into the world before the context goes.
    aglSwapBuffers(gOffscreenScenes.context);
    // A still needs no further frames, so the context goes here; the world stays for the pane to
    // draw from.
    lv::gl_forget_offscreen_memory(gOffscreenScenes.context);
    aglSetCurrentContext(nullptr);
    aglDestroyContext(gOffscreenScenes.context);
    gOffscreenScenes.context = nullptr;
    if (!ensure_window())
        return 1;
    HIViewSetNeedsDisplay(gOffscreenScenes.pane, true);
    return 0;
}

SInt32 RunSpinningQuadCaptureLoop() { return run_loop(DrawSpinningQuadScene); }

SInt32 RunTexturedQuadCaptureLoop() { return run_loop(DrawSpinningTexturedQuadScene); }

namespace lv {

// Releases the timer and context but, unlike tear_down, keeps the world for the pane. Handles are
// cleared as they go, so a repeated call finds nothing to release.
void stop_offscreen_capture()
{
    OffscreenSceneState& s = gOffscreenScenes;
    if (s.timer)
        RemoveEventLoopTimer(s.timer);
    s.timer = nullptr;
    if (s.context) {
        if (aglGetCurrentContext() == s.context)
            aglSetCurrentContext(nullptr);
        lv::gl_forget_offscreen_memory(s.context);
        aglDestroyContext(s.context);
        s.context = nullptr;
    }
    s.scene = nullptr;
}

WindowRef offscreen_capture_window() { return g_window.window(); }

void step_offscreen_capture()
{
    OffscreenSceneState& s = gOffscreenScenes;
    // A stopped capture has no scene or context, so a late call returns here. The context is made
    // current again because other GL code may have run since the last step.
    if (!s.scene || !s.context || !aglSetCurrentContext(s.context))
        return;
    s.scene();
    show_frame();
}

}
