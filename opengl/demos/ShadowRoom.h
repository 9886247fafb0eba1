// The shadowed room: a sphere and a cone that cast planar shadows on the floor and two
// walls of a room through the stencil buffer, lit by a light the pointer moves (in x and y,
// or in depth with Shift held). The Developer menu's "Shadowed Room" window hosts it
// (opengl/demos/DemoWindow.h).
#pragma once

#include "platform/gl/OpenGLDemos.h"

#include <cstdint>

struct ShadowRoomState {
    float light[4] = { 50, 50, -60, 1 };
    std::int32_t dragMode = 0; // 0: the pointer moves the light in x and y, 1: in z
    // The unnormalised planes through the first three corners of each surface's quad:
    // floor (y = -500), left wall (x = -500), back wall (z = -600).
    float planes[3][4] = { { 0, 594000, 0, 297000000 }, { 594000, 0, 0, 297000000 }, { 0, 0, 1000000, 600000000 } };
    float matrices[3][16]{}; // each plane's shadow matrix for the light
    // The size the light drag is measured against: the host's window. Left at 0 (no host)
    // a drag changes nothing.
    std::int32_t width = 0, height = 0;
    // The eight display lists, reserved together from the context's share group: list n
    // of the scene is listBase + n - 1.
    GLuint listBase = 0;
    bool redisplay = false; // a drag asked for the scene to be drawn again
};
extern ShadowRoomState gShadowRoom;

enum ShadowPlane { kShadowFloor = 0, kShadowLeftWall = 1, kShadowBackWall = 2 };
// The scene's lists by their number in the scene (1 to 8).
enum ShadowList : int {
    kSphereList = 1,
    kConeList = 2,
    kLightMarkerList = 3,
    kLeftWallList = 4,
    kFloorList = 5,
    kRightWallAndCeilingList = 6,
    kCastersList = 7,
    kBackWallList = 8,
};

// GL state, planes, shadow matrices and display lists (a context current).
void shadow_init();
// Frees the display lists (the same context current).
void shadow_free();
void shadow_reshape(std::int32_t width, std::int32_t height);
void redraw_normal();
void redraw_shadow_black();
void redraw_shadowed();
// Draws the receiver with the casters' shadow on it; false when GL reported an error (the
// frame is then left half drawn, and the error printed with its stage).
bool draw_shadowed(int receiver, int caster, const float matrix[16]);
void draw_shadowed_unchecked(int receiver, int caster, const float matrix[16]);
void shadow_mouse(std::int32_t button, std::int32_t state, std::int32_t x, std::int32_t y, bool shift);
void shadow_motion(std::int32_t x, std::int32_t y);
// Recomputes the three shadow matrices for the current light.
void shadow_update_matrices();
