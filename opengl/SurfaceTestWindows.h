// Developer tests of surface texturing: a small "Source Surface" window renders the
// distort preview into its own context, and a larger "Target" window textures a spinning
// cube with what the source drew (the source drawable's colour texture). The first pair
// is the Developer menu's "Surface Test Windows"; closing either window ends the pair.
#pragma once

#include "platform/gl/AGL.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

struct SurfaceTestPair {
    WindowRef source = nullptr;
    WindowRef target = nullptr;
    AGLContext sourceContext = nullptr;
    AGLContext targetContext = nullptr;
    ControlRef sourcePane = nullptr;
    ControlRef targetPane = nullptr;
    EventLoopTimerRef timer = nullptr;
    float angle[3] = {};
    float velocity[3] = { 0.5f, 1.0f, 0.2f };
    float acceleration[3] = { 0.003f, -0.005f, 0.004f };
    bool zq = false; // the second pair: its own texture, the tile settings applied
    SInt32 frames = 0;
};

struct SurfaceTestState {
    SurfaceTestPair pairs[2];
    bool solid = true;
    bool wireframe = false;
    bool rectangleTextures = false;
    GLuint zqTexture = 0;
};
extern SurfaceTestState gSurfaceTests;

// The first pair, sharing with `share`.
void CreateSurfaceTestWindows(AGLContext share);
// The second pair at the given bounds, sharing with the shared GL context; a window is
// made only when its out parameter is given.
void CreateZQSurfaceTestWindows(const Rect* sourceBounds, AGLContext* outSource, const Rect* targetBounds,
    AGLContext* outTarget);
// A context for the window's content (with perspective for the target), current on return.
AGLContext CreateTestWindowContext(Boolean perspective, WindowRef window, AGLContext share);
// One frame of one window of the pair.
void DrawSurfaceTest(WindowRef window, AGLContext context);
void DrawZQSurfaceTest(WindowRef window, AGLContext context);
// The cube's six faces (solid, textured over width × height) and, with the wireframe
// flag, their edges in cyan.
void DrawTexturedCube(float scale, float textureWidth, float textureHeight);
// Removes the pair's timer, destroys the target's then the source's context and closes
// both windows.
void DisposeSurfaceTestWindows();
void DisposeZQSurfaceTestWindows();
