// Two developer demonstrations of textured grids: a rubber sheet (a 32 × 32 mass-spring
// grid pinned at its border, pulled by the pointer) and a bulge mesh (a grid with a
// spherical bulge whose radius swings back and forth). The Developer menu's "Bulge
// Demonstration" window hosts the bulge (opengl/demos/DemoWindow.h).
#pragma once

#include "platform/gl/OpenGL.h"

#include <cstdint>
#include <vector>

struct RubberVertex {
    float x, y, z;
    float vx, vy, vz;
    float s, t;
    std::int32_t fixed;
};

struct RubberSpring {
    std::int32_t a, b;
    float rest;
};

constexpr int kRubberSide = 32;
constexpr int kRubberSpringCount = 1860;

struct BulgeRecord {
    float s0, t0, x0, y0, z0; // the strip's lower vertex
    float s1, t1, x1, y1, z1; // and its upper one
};

struct SheetDemoState {
    // Rubber sheet.
    std::vector<RubberVertex> vertices; // 32i + j: column i along x, row j along y
    std::vector<RubberSpring> springs;
    std::int32_t grabbed = -1;
    std::int32_t width = 0, height = 0; // the sheet's size in window units
    // Bulge mesh.
    float offset = -1.5f, radius = 1.5f, speed = 0.05f, direction = 1.0f;
    std::int32_t wireframe = 1;
    bool animate = false;
    std::int32_t polygonMode = 0;
    BulgeRecord mesh[33][33] {};
    GLuint texture = 0; // the texture the grids show (the host's)
};
extern SheetDemoState gSheetDemos;

// The rubber sheet over a window of width × height.
void rubber_init(std::int32_t width, std::int32_t height);
void rubber_step(std::int32_t x, std::int32_t y);
void rubber_grab(std::int32_t x, std::int32_t y, std::int32_t pressed);
std::int32_t rubber_nearest_vertex(std::int32_t x, std::int32_t y);
void rubber_display();

void bulge_build(std::int32_t columns, std::int32_t rows, float x0, float x1, float y0, float y1, float s0, float s1,
    float t0, float t1);
void bulge_draw(std::int32_t columns, std::int32_t rows);
void bulge_step();
void bulge_set_radius(float radius);
void bulge_faster();
void bulge_slower();
void bulge_toggle_wireframe();
void bulge_display();
