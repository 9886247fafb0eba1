// Developer tests of GL drawing into an offscreen world: a context over the world's
// memory, two spinning test scenes and the captures that show them. The loops run in the
// "OpenGL Capture Test" window (the Developer menu), a frame at a time from a timer,
// until a click in it stops them.
#pragma once

#include "platform/gl/AGL.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/MacWindows.h"

// A context drawing into the pixels (row bytes, depth, width, height), sharing with
// `share`, current on return; null when any step fails.
AGLContext NewOffscreenGLContext(void* baseAddress, SInt32 rowBytes, SInt32 depth, SInt32 width, SInt32 height,
    AGLContext share);
// One frame: a quad of four colours turning by 0.01 radian a frame over grey 0.15.
void DrawSpinningQuadScene();
// The same quad textured with picture 11116 (nothing drawn without it).
void DrawSpinningTexturedQuadScene();
// The still quad (yellow, cyan, magenta and red corners over green) into the capture
// window; 0, or 1 when the world or the context cannot be made.
SInt32 RunStillQuadCapture();
// The spinning scenes, one frame a tick into the capture window until it is clicked;
// 0, or 1 when the world or the context cannot be made.
SInt32 RunSpinningQuadCaptureLoop();
SInt32 RunTexturedQuadCaptureLoop();

struct OffscreenSceneState {
    float angle = 0;         // the spinning quad's
    float texturedAngle = 0; // the textured quad's
    GLuint texture = 0;
    GWorldPtr world = nullptr;
    AGLContext context = nullptr;
    ControlRef pane = nullptr; // paints the world in the capture window, while it is open
    EventLoopTimerRef timer = nullptr;
    void (*scene)() = nullptr;
    SInt32 frames = 0;
};
extern OffscreenSceneState gOffscreenScenes;

namespace lv {
// Ends a running capture (the click's work): the timer, the context and the world go.
void stop_offscreen_capture();
// Draws the next frame of a running loop now (the timer's work; tests call it).
void step_offscreen_capture();
// The capture window while it is open; closing it ends a running capture.
WindowRef offscreen_capture_window();
}
